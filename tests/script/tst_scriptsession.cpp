// The script's owner on a rich-text control of its own, with no window around it: each session
// holds its own file record and recovery copies, in a folder of the test's.
#include "platform/CommonDialog.h"
#include "platform/RichTextBox.h"
#include "platform/Shell.h"
#include "script/ScriptFile.h"
#include "script/ScriptSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <memory>
#include <vector>

namespace {

using Mode = platform::CommonDialog::Mode;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file %s", qPrintable(path));
    return path;
}

// A script control and its dialog, owned by a session keeping its copies in `folder`.
struct Owned {
    explicit Owned(const QString& folder) : session({[this]() -> platform::RichTextBox& { return box; }, dialog}, folder)
    {
        session.watch(box);
    }
    QList<script::RecoveryStore::Copy> copies() { return session.recovery().store().copies(); }
    // An edit of the operator's: a copy follows a moment after it.
    void edit(const QString& words) { box.insertPlainText(words); }

    platform::RichTextBox box;
    platform::CommonDialog dialog;
    script::ScriptSession session;
};

// Long enough for the copy that follows an edit.
constexpr int copyWaitMs = script::RecoveryKeeper::keepDelayMs * 3;

} // namespace

Q_DECLARE_METATYPE(script::WriteStep)

class tst_ScriptSession : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::vector<platform::MessageBoxCall> m_messages;
    std::vector<platform::MessageBoxCall> m_questions;
    std::vector<QString> m_answers; // what the file dialog chooses, in turn; none left: Cancel

    QString recoveryFolder() const { return m_dir.filePath(QStringLiteral("recovery")); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_messages.clear();
        m_questions.clear();
        m_answers.clear();
        platform::setMessageBoxForTesting([this](const platform::MessageBoxCall& call) { m_messages.push_back(call); });
        // Every question is answered No, the default button.
        platform::setQuestionForTesting([this](const platform::MessageBoxCall& call) {
            m_questions.push_back(call);
            return false;
        });
        platform::CommonDialog::setAnswererForTesting([this](Mode, const QString&, const QString& shown) {
            if (m_answers.empty())
                return std::optional<QString>();
            QString answer = m_answers.front();
            m_answers.erase(m_answers.begin());
            return std::optional<QString>(answer.isEmpty() ? shown : answer);
        });
    }
    void cleanup()
    {
        script::setWriteFailureForTesting(script::WriteStep::Write, 0);
        platform::setMessageBoxForTesting({});
        platform::setQuestionForTesting({});
        platform::CommonDialog::setAnswererForTesting({});
        QDir(recoveryFolder()).removeRecursively();
    }

    // A save that fails at any step leaves the script's own file as it was, tells the operator,
    // and keeps the recovery copy: the changes are still nowhere else. The next save that works
    // removes the copy.
    void aFailedSaveKeepsTheOldFileAndTheCopy_data()
    {
        QTest::addColumn<script::WriteStep>("step");
        QTest::newRow("writing") << script::WriteStep::Write;
        QTest::newRow("flushing") << script::WriteStep::Flush;
        QTest::newRow("syncing") << script::WriteStep::Sync;
    }
    void aFailedSaveKeepsTheOldFileAndTheCopy()
    {
        QFETCH(script::WriteStep, step);
        Owned owned(recoveryFolder());
        const QByteArray old = "{\\rtf1\\ansi The talk as it was\\par }";
        const QString talk = writeFile(m_dir.filePath(QStringLiteral("talk.rtf")), old);
        QVERIFY(owned.session.openFile(talk));
        QCOMPARE(owned.box.FileName(), talk);
        owned.edit(QStringLiteral("New words "));
        QTRY_COMPARE_WITH_TIMEOUT(owned.copies().size(), 1, copyWaitMs);

        script::setWriteFailureForTesting(step, ENOSPC);
        m_answers.push_back(QString()); // the proposed name: the script's own file
        owned.session.save(nullptr);
        QCOMPARE(m_messages.size(), std::size_t(1));
        QCOMPARE(m_messages[0].title, QStringLiteral("Error"));
        QVERIFY2(m_messages[0].text.contains(QStringLiteral("No space left on device")), qPrintable(m_messages[0].text));
        QVERIFY(m_questions.empty());
        QCOMPARE(readFile(talk), old);
        QCOMPARE(owned.copies().size(), 1);

        script::setWriteFailureForTesting(step, 0);
        m_answers.push_back(QString());
        owned.session.save(nullptr);
        QCOMPARE(m_messages.size(), std::size_t(1));
        QVERIFY(readFile(talk).contains("New words"));
        QCOMPARE(owned.copies().size(), 0);
    }

    // Unsaved changes outlive the session that made them: a later one (the next run) finds the
    // copy, tells it by its first words, and brings it back as an unsaved script with no file.
    void aCopyIsWrittenAndOfferedToTheNextSession()
    {
        {
            Owned first(recoveryFolder());
            first.dialog.FileName = QStringLiteral("/somewhere/else.rtf");
            first.edit(QStringLiteral("Words nobody saved"));
            QTRY_COMPARE_WITH_TIMEOUT(first.copies().size(), 1, copyWaitMs);
        }
        Owned next(recoveryFolder());
        const QList<script::RecoveryStore::Copy> offered = next.copies();
        QCOMPARE(offered.size(), 1);
        QCOMPARE(next.session.recovery().store().firstWords(offered.front()), QStringLiteral("Words nobody saved"));

        next.dialog.FileName = QStringLiteral("/somewhere/else.rtf");
        QVERIFY(next.session.recover(offered.front().path));
        QCOMPARE(next.box.Text(), QStringLiteral("Words nobody saved"));
        QCOMPARE(next.box.FileName(), QString());
        QCOMPARE(next.dialog.FileName, QString());
        QVERIFY(m_messages.empty());
        // Recovered, it goes on in its own copy: replacing it unchanged writes no second one.
        next.session.startNew();
        QCOMPARE(next.copies().size(), 1);
    }

    // New File after a change keeps the script that goes in one copy, however often New follows;
    // the new script is empty and belongs to no file.
    void newAfterAChangeKeepsOneCopy()
    {
        Owned owned(recoveryFolder());
        const QString talk = writeFile(m_dir.filePath(QStringLiteral("talk.txt")), "Loaded words");
        QVERIFY(owned.session.openFile(talk));
        owned.edit(QStringLiteral("Typed "));
        owned.session.startNew();
        owned.session.startNew();
        QCOMPARE(owned.copies().size(), 1);
        const QByteArray kept = readFile(owned.copies().front().path);
        QVERIFY(kept.contains("Typed") && kept.contains("Loaded words"));
        QCOMPARE(owned.box.Text(), QString());
        QCOMPARE(owned.box.FileName(), QString());
        QCOMPARE(owned.dialog.FileName, QString());
        QCOMPARE(owned.session.ownFiles().saveTargetOf(talk), script::SaveTarget::OtherFile);
    }

    // The files a script belongs to are its own session's: another session's script replacing
    // that file is asked first (and answered No here), the script's own save is not.
    void eachSessionKnowsItsOwnFiles()
    {
        Owned opener(recoveryFolder());
        Owned other(m_dir.filePath(QStringLiteral("other-recovery")));
        const QByteArray old = "{\\rtf1\\ansi Opened\\par }";
        const QString talk = writeFile(m_dir.filePath(QStringLiteral("talk.rtf")), old);
        QVERIFY(opener.session.openFile(talk));
        QCOMPARE(opener.session.ownFiles().saveTargetOf(talk), script::SaveTarget::OwnFile);
        QCOMPARE(other.session.ownFiles().saveTargetOf(talk), script::SaveTarget::OtherFile);

        other.edit(QStringLiteral("Another script"));
        m_answers.push_back(talk);
        other.session.save(nullptr);
        QCOMPARE(m_questions.size(), std::size_t(1));
        QCOMPARE(m_questions[0].text, QStringLiteral("talk.rtf already exists. Replace it?"));
        QCOMPARE(readFile(talk), old);

        opener.edit(QStringLiteral("Changed "));
        m_answers.push_back(QString());
        opener.session.save(nullptr);
        QCOMPARE(m_questions.size(), std::size_t(1));
        QVERIFY(readFile(talk).contains("Changed"));
        QDir(m_dir.filePath(QStringLiteral("other-recovery"))).removeRecursively();
    }
};

QTEST_MAIN(tst_ScriptSession)
#include "tst_scriptsession.moc"
