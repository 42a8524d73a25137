/*
 * Tests CommonDialog's text helpers directly and its dialogs in two ways. Two tests install an
 * answerer that stands in for the dialog: it gets the mode, filter and name, and its reply, or the
 * lack of one, decides what becomes of FileName. The folder test drives the real QFileDialog from
 * a timer, while an inotify watch records which files are opened. The answerer is set through a
 * static function, so cleanup has to clear it between tests.
 */
#include "document/AppError.h"
#include "platform/CommonDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::CommonDialog;

Q_DECLARE_METATYPE(platform::CommonDialog::Mode)

class tst_CommonDialog : public QObject {
    Q_OBJECT
private slots:
    // Runs after each data row, even a failed one. The answerers below capture a test's locals by
    // reference, so one left installed would reach into variables that are gone.
    void cleanup() { CommonDialog::setAnswererForTesting({}); }

    // The filter is a run of description|pattern pairs. Semicolons between patterns become spaces,
    // and the finished entries are joined by two semicolons.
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
        // Captured by reference: resetting it further down turns the same answerer into one that
        // cancels.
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

    // An extension counts only in the last part of the path, and only when something stands before
    // its dot: "/s/.notes" still gains ".rtf", while "/s/talk.txt.bak" stays as typed.
    void withDefaultExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << QStringLiteral("/s/talk") << QStringLiteral("/s/talk.rtf");
        QTest::newRow("an extension of its own") << QStringLiteral("/s/talk.TXT") << QStringLiteral("/s/talk.TXT");
        QTest::newRow("a dot only in the folder")
            << QStringLiteral("/s/shows.d/monday") << QStringLiteral("/s/shows.d/monday.rtf");
        QTest::newRow("a leading dot is no extension") << QStringLiteral("/s/.notes") << QStringLiteral("/s/.notes.rtf");
        QTest::newRow("two extensions") << QStringLiteral("/s/talk.txt.bak") << QStringLiteral("/s/talk.txt.bak");
        // The backslash must count as a folder separator too; otherwise ".b\talk" would pass for
        // an extension and nothing would be added.
        QTest::newRow("Windows folder with a dot") << QStringLiteral("C:\\a.b\\talk") << QStringLiteral("C:\\a.b\\talk.rtf");
    }
    void withDefaultExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QCOMPARE(CommonDialog::withDefaultExtension(typed, QStringLiteral("rtf")), saved);
        // Open takes the name as chosen, and so does a Save with no default extension.
        CommonDialog dialog;
        CommonDialog::setAnswererForTesting(
            [&](CommonDialog::Mode, const QString&, const QString&) { return std::optional(typed); });
        // With "/s/talk" typed, Open keeps it, Save with "rtf" makes "/s/talk.rtf", and Save with
        // the extension cleared keeps it again.
        dialog.DefaultExt = QStringLiteral("rtf");
        dialog.ShowOpen();
        QCOMPARE(dialog.FileName, typed);
        dialog.ShowSave();
        QCOMPARE(dialog.FileName, saved);
        dialog.DefaultExt.clear();
        dialog.ShowSave();
        QCOMPARE(dialog.FileName, typed);
    }

    // The real dialog lists a folder from names and kinds alone: it opens none of its files, so a
    // file whose reading never ends (/proc/kmsg, a FIFO, a device) cannot hang it.
    void browsingAFolderOpensNoFile_data()
    {
        QTest::addColumn<CommonDialog::Mode>("mode");
        QTest::newRow("Open") << CommonDialog::Mode::Open;
        QTest::newRow("Save") << CommonDialog::Mode::Save;
    }
    void browsingAFolderOpensNoFile()
    {
        QFETCH(CommonDialog::Mode, mode);
        QTemporaryDir dir;
        // Names that tell nothing of the content, so that only the content could tell a type.
        for (const char* name : {"notes", "script.unknown", "README"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\\rtf1\\ansi Words}\n%PDF-1.4\n");
        }
        // Opening a FIFO to read blocks until a writer comes, so a dialog that tried would hang
        // here.
        QVERIFY(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0666) == 0);
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        const auto closeWatch = qScopeGuard([&] { ::close(watch); });
        // Added after the files are written, so the test's own opening of them is not counted.
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_OPEN | IN_ACCESS) >= 0);

        // The dialog shows the folder in its detailed view, with icons and types, for a while: time
        // for it to open a file to learn its type, were it to (nothing happening has no moment).
        int listed = -1;
        QTimer poll;
        poll.setInterval(50);
        // The Show call does not return while the dialog is up, so the test reaches it from a
        // timer that fires in the dialog's own event loop.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped first, because qWait runs the event loop and would let the timer enter this
            // handler again.
            poll.stop();
            dialog->setViewMode(QFileDialog::Detail);
            QTest::qWait(1500);
            if (auto* model = dialog->findChild<QFileSystemModel*>())
                listed = model->rowCount(model->index(dir.path()));
            // Cancels the dialog so that the Show call returns; CancelError is not set, so nothing
            // is thrown.
            dialog->reject();
        });
        poll.start();
        CommonDialog dialog;
        dialog.FileName = dir.filePath(QStringLiteral("notes"));
        if (mode == CommonDialog::Mode::Open)
            dialog.ShowOpen();
        else
            dialog.ShowSave();
        // Guards against an empty pass: had the folder never been listed, no file would have been
        // opened either. The three regular files must show; the pipe need not.
        QVERIFY2(listed >= 3, qPrintable(QStringLiteral("the dialog listed %1 entries").arg(listed)));

        QStringList opened;
        alignas(inotify_event) char buffer[4096];
        // One read may return several events. Once the queue is empty the non-blocking read
        // returns -1, which ends the loop.
        for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // Events on the folder itself, such as opening it to list it, carry no name and
                // are allowed.
                if (event->len > 0)
                    opened << QString::fromLocal8Bit(event->name);
                at += sizeof(inotify_event) + event->len;
            }
        }
        opened.removeDuplicates();
        QCOMPARE(opened, QStringList());
    }
};

QTEST_MAIN(tst_CommonDialog)
#include "tst_commondialog.moc"
