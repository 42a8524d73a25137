/*
 * Checks that the desktop calls of the platform layer can be replaced for a test and put back. The
 * screen size takes a fixed value, while message boxes, beeps and opened URLs go to lambdas that
 * record them in locals, which are compared once the lambdas are removed.
 */
#include "platform/Screen.h"
#include "platform/Shell.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

class tst_Desktop : public QObject {
    Q_OBJECT
private slots:
    void screenSizeSeam()
    {
        const QSize real = QGuiApplication::primaryScreen()->geometry().size();
        QCOMPARE(platform::screenSize(), real);
        platform::setScreenSizeForTesting(QSize(1024, 768));
        QCOMPARE(platform::screenSize(), QSize(1024, 768));
        // QSize() is an invalid size, -1 by -1, and ends the override, so the primary screen's
        // size is reported again.
        platform::setScreenSizeForTesting(QSize());
        QCOMPARE(platform::screenSize(), real);
    }

    void shellSeamsTakeTheCalls()
    {
        std::vector<platform::MessageBoxCall> boxes;
        int beeps = 0;
        QStringList opened;
        platform::setMessageBoxForTesting([&](const platform::MessageBoxCall& call) { boxes.push_back(call); });
        platform::setBeepForTesting([&] { ++beeps; });
        platform::setShellOpenForTesting([&](const QString& url) {
            opened << url;
            // The answer differs by scheme so that both results are seen to come back through
            // shellOpen.
            return url.startsWith(QStringLiteral("mailto:"));
        });
        platform::messageBox(QStringLiteral("Cannot open /x.rtf: no such file."), platform::MessageIcon::Stop,
                             QStringLiteral("Error"));
        platform::beep();
        platform::beep();
        QVERIFY(platform::shellOpen(QStringLiteral("mailto:support@example.org")));
        QVERIFY(!platform::shellOpen(QStringLiteral("https://example.org")));
        // The lambdas refer to locals of this function, so one left installed would later write to
        // dead variables.
        platform::setMessageBoxForTesting({});
        platform::setBeepForTesting({});
        platform::setShellOpenForTesting({});

        QCOMPARE(boxes.size(), size_t(1));
        QCOMPARE(boxes[0].text, QStringLiteral("Cannot open /x.rtf: no such file."));
        QCOMPARE(boxes[0].icon, platform::MessageIcon::Stop);
        QCOMPARE(boxes[0].title, QStringLiteral("Error"));
        QCOMPARE(beeps, 2);
        QCOMPARE(opened, (QStringList{QStringLiteral("mailto:support@example.org"), QStringLiteral("https://example.org")}));
    }
};

QTEST_MAIN(tst_Desktop)
#include "tst_desktop.moc"
