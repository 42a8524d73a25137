/*
 * Shows message boxes through platform::messageBox and checks their content and how they close.
 * Each row supplies a text and an icon; the helper runs the call and returns what it read from the
 * box, which is then compared with the row. Several rows hold tags or an entity, which Qt would
 * turn into formatting if the box allowed rich text.
 */
#include "MessageBoxReader.h"
#include "platform/Shell.h"

#include <QTest>

using testsupport::readMessageBoxOf;
using testsupport::ShownMessageBox;

class tst_MessageBox : public QObject {
    Q_OBJECT
private slots:
    // The text is shown exactly as written: a file name may hold anything that looks like markup.
    void showsTheTextAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<platform::MessageIcon>("icon");
        QTest::addColumn<QMessageBox::Icon>("shownIcon");
        QTest::newRow("bold tags in a file name") << QStringLiteral("Cannot open /home/ann/<b>talk</b>.rtf: no such file.")
                                                  << platform::MessageIcon::Stop << QMessageBox::Critical;
        QTest::newRow("a line break tag") << QStringLiteral("Cannot save /s/one<br>two.rtf: Permission denied.")
                                          << platform::MessageIcon::Stop << QMessageBox::Critical;
        QTest::newRow("an entity") << QStringLiteral("Cannot open /s/Tom &amp; Jerry.rtf: no such file.")
                                   << platform::MessageIcon::Stop << QMessageBox::Critical;
        QTest::newRow("a whole HTML page, no icon")
            << QStringLiteral("<html><body><h1>Big</h1></body></html>") << platform::MessageIcon::None << QMessageBox::NoIcon;
        QTest::newRow("an ordinary sentence")
            << QStringLiteral("Cannot open /s/talk.rtf: no such file.") << platform::MessageIcon::Stop << QMessageBox::Critical;
    }
    void showsTheTextAsWritten()
    {
        QFETCH(QString, text);
        QFETCH(platform::MessageIcon, icon);
        QFETCH(QMessageBox::Icon, shownIcon);
        const ShownMessageBox seen = readMessageBoxOf([&] { platform::messageBox(text, icon, QStringLiteral("Error")); });
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, text);
        // Comparing the text is not enough: QMessageBox::text() returns the raw string whatever
        // the format, yet under the default Qt::AutoText the bold tags would vanish on screen.
        QCOMPARE(seen.format, Qt::PlainText);
        QCOMPARE(seen.title, QStringLiteral("Error"));
        QCOMPARE(seen.icon, shownIcon);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(seen.closedByReturn);
        // A modal box left open would block input to the application's other windows.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
};

QTEST_MAIN(tst_MessageBox)
#include "tst_messagebox.moc"
