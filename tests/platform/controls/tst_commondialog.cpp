#include "platform/AppError.h"
#include "platform/CommonDialog.h"

#include <QTest>

using platform::CommonDialog;

class tst_CommonDialog : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { CommonDialog::setAnswererForTesting({}); }

    void qtFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
        QTest::newRow("open") << QStringLiteral("RTF Files|*.rtf|Text Files|*.txt")
                              << QStringLiteral("RTF Files (*.rtf);;Text Files (*.txt)");
        QTest::newRow("save") << QStringLiteral("RTF Files|*.rtf") << QStringLiteral("RTF Files (*.rtf)");
        QTest::newRow("several patterns") << QStringLiteral("Scripts|*.rtf;*.txt") << QStringLiteral("Scripts (*.rtf *.txt)");
        QTest::newRow("description without a pattern is dropped")
            << QStringLiteral("RTF Files|*.rtf|Orphan") << QStringLiteral("RTF Files (*.rtf)");
        QTest::newRow("empty pattern shows everything") << QStringLiteral("All|") << QStringLiteral("All (*)");
        QTest::newRow("empty description") << QStringLiteral("|*.rtf") << QStringLiteral("*.rtf (*.rtf)");
        QTest::newRow("empty") << QString() << QString();
    }
    void qtFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, qt);
        QCOMPARE(CommonDialog::qtFilter(filter), qt);
    }

    void answersAndCancel()
    {
        CommonDialog dialog;
        dialog.Filter = QStringLiteral("RTF Files|*.rtf");
        dialog.FileName = QStringLiteral("/scripts/news.rtf");
        CommonDialog::Mode askedMode = CommonDialog::Mode::Open;
        QString askedFilter, askedName;
        std::optional<QString> answer = QStringLiteral("/scripts/other.rtf");
        CommonDialog::setAnswererForTesting([&](CommonDialog::Mode mode, const QString& filter, const QString& name) {
            askedMode = mode;
            askedFilter = filter;
            askedName = name;
            return answer;
        });
        dialog.ShowSave();
        QCOMPARE(askedMode, CommonDialog::Mode::Save);
        QCOMPARE(askedFilter, QStringLiteral("RTF Files|*.rtf"));
        QCOMPARE(askedName, QStringLiteral("/scripts/news.rtf"));
        QCOMPARE(dialog.FileName, QStringLiteral("/scripts/other.rtf"));

        // Cancelled without CancelError: the name stays.
        answer.reset();
        dialog.ShowOpen();
        QCOMPARE(askedMode, CommonDialog::Mode::Open);
        QCOMPARE(dialog.FileName, QStringLiteral("/scripts/other.rtf"));

        dialog.CancelError = true;
        try {
            dialog.ShowOpen();
            QFAIL("cancel should be reported");
        } catch (const platform::AppError& e) {
            QCOMPARE(e.number, 32755);
        }
        QCOMPARE(dialog.FileName, QStringLiteral("/scripts/other.rtf"));
    }
};

QTEST_MAIN(tst_CommonDialog)
#include "tst_commondialog.moc"
