// Opening a long plain-text script from the main window right after start-up, while the prompt
// window has never been shown and its script control is still at its narrow design width: the
// script lays out many million pixels tall there, and the program must still finish loading and
// come back to its event loop.
#include "ScriptTestSupport.h"

#include "document/ScriptLoad.h"

#include <QAbstractTextDocumentLayout>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSemaphore>
#include <QTextDocument>
#include <QTimer>

using scripttest::DialogAnswers;
using testsupport::ProgramFixture;

namespace {

// Numbered lines of words, as a speech broken into short lines is written.
QByteArray numberedLines(int lines, const QStringList& words, int minWords, int maxWords)
{
    QByteArray text;
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int i = 0; i < lines; ++i) {
        text += QByteArray::number(i).rightJustified(5, '0');
        const int count = minWords + int(next() % unsigned(maxWords - minWords + 1));
        for (int w = 0; w < count; ++w)
            text += ' ' + words[int(next() % unsigned(words.size()))].toLatin1();
        text += '\n';
    }
    return text;
}

// True when the event loop runs timers again within the time a responsive program needs.
bool eventLoopResponds()
{
    bool ticked = false;
    QTimer::singleShot(20, [&ticked] { ticked = true; });
    return QTest::qWaitFor([&ticked] { return ticked; }, 5000);
}

QProgressDialog* shownLoadProgress()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("scriptLoadProgress") && window->isVisible())
            return qobject_cast<QProgressDialog*>(window);
    }
    return nullptr;
}

// The buttons and menu items an Open sets, as they stand.
struct OpenCommands {
    bool showPrompt, mnuShowPrompt, mnuClearPrompt, scroll, top, end;
    QString scrollCaption;
    static OpenCommands now()
    {
        frmMain& m = frmMain::instance();
        frmPrompt& p = frmPrompt::instance();
        return {m.cmdPrompt().isEnabled(), m.mnuShowPrompt().isEnabled(), m.mnuClearPrompt().isEnabled(),
                p.cmdScroll().isEnabled(), p.cmdTop().isEnabled(),        p.cmdEnd().isEnabled(),
                p.cmdScroll().text()};
    }
    bool operator==(const OpenCommands&) const = default;
};

} // namespace

class tst_OpenLongScript : public QObject {
    Q_OBJECT
private slots:
    void opensAndStaysResponsive_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QStringList alphabet = {QStringLiteral("alpha"),  QStringLiteral("charlie"),  QStringLiteral("delta"),
                                      QStringLiteral("golf"),   QStringLiteral("hotel"),    QStringLiteral("india"),
                                      QStringLiteral("juliet"), QStringLiteral("kilo"),     QStringLiteral("lima"),
                                      QStringLiteral("mike"),   QStringLiteral("november"), QStringLiteral("oscar"),
                                      QStringLiteral("papa"),   QStringLiteral("foxtrot")};
        const QStringList shortWords = {QStringLiteral("a"),  QStringLiteral("to"), QStringLiteral("I"),
                                        QStringLiteral("we"), QStringLiteral("on"), QStringLiteral("it")};
        const QStringList longWords = {QStringLiteral("extraordinary"), QStringLiteral("presentation"),
                                       QStringLiteral("international"), QStringLiteral("responsibility")};

        QFile fixture(QStringLiteral(LECTAVO_SHARED_FIXTURES "/numbered-speech-5000-lines.txt"));
        if (fixture.open(QIODevice::ReadOnly))
            QTest::newRow("numbered speech, 5000 lines") << fixture.readAll();
        else
            qWarning("the shared fixture numbered-speech-5000-lines.txt is absent; the generated files still run");
        QTest::newRow("5000 lines of 3 to 12 words") << numberedLines(5000, alphabet, 3, 12);
        QTest::newRow("12000 lines of 1 to 4 words") << numberedLines(12000, alphabet, 1, 4);
        QTest::newRow("30000 lines of short words") << numberedLines(30000, shortWords, 2, 6);
        QTest::newRow("4000 lines of long words") << numberedLines(4000, longWords, 4, 9);
        QTest::newRow("1300 lines of 40 to 60 words") << numberedLines(1300, alphabet, 40, 60);
        // Past a megabyte, laid out at the hidden control's design width, the script used to
        // outgrow what the layout can finish.
        QTest::newRow("25000 lines of 3 to 12 words, 1.4 MB") << numberedLines(25000, alphabet, 3, 12);
    }
    void opensAndStaysResponsive()
    {
        QFETCH(QByteArray, bytes);
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain& m = frmMain::instance();
        m.Show();
        QVERIFY(!frmPrompt::instance().isVisible());
        dialog.choose(scripttest::writeFile(fx.dir, QStringLiteral("speech.txt"), bytes));
        QTest::mouseClick(&m.cmdOpen(), Qt::LeftButton);
        QVERIFY(fx.messages.empty());

        platform::RichTextBox& box = frmPrompt::instance().RichTextBox1();
        QVERIFY(box.Text().endsWith(QStringLiteral("\n__END__")));
        QVERIFY(eventLoopResponds());
        // The scroll range is the whole laid-out script, at whatever width the control has.
        const int contentHeight = qRound(box.document()->documentLayout()->documentSize().height());
        QCOMPARE(box.verticalScrollInfo().nMax, std::max(contentHeight, box.viewport()->height()) - 1);

        // The operator can go on: Show Prompt brings the script up at its working width.
        QTest::mouseClick(&m.cmdPrompt(), Qt::LeftButton);
        QVERIFY(frmPrompt::instance().isVisible());
        QVERIFY(box.width() > 500);
        QVERIFY(eventLoopResponds());
        QVERIFY(box.Text().endsWith(QStringLiteral("\n__END__")));
    }

    // A load the operator waits for: the program keeps answering (its timers run, it repaints),
    // the wait cursor and then a progress dialog say what is going on, the operator's clicks on
    // the program's windows wait for the load instead of starting another operation, and Cancel
    // leaves the script, its file name and the buttons as they were, with no message.
    void aLongLoadAnswersAndCancelChangesNothing_data()
    {
        QTest::addColumn<bool>("fromPrompt");
        QTest::newRow("main Open, prompt never shown") << false;
        QTest::newRow("prompt Open, prompt shown") << true;
    }
    void aLongLoadAnswersAndCancelChangesNothing()
    {
        QFETCH(bool, fromPrompt);
        ProgramFixture fx;
        DialogAnswers dialog;
        frmMain& m = frmMain::instance();
        frmPrompt& p = frmPrompt::instance();
        m.Show();
        dialog.choose(scripttest::writeFile(fx.dir, QStringLiteral("earlier.rtf"), scripttest::sampleRtf));
        QTest::mouseClick(&m.cmdOpen(), Qt::LeftButton);
        if (fromPrompt)
            QTest::mouseClick(&m.cmdPrompt(), Qt::LeftButton);
        const scripttest::ScriptSnapshot before = scripttest::ScriptSnapshot::take();
        const OpenCommands commandsBefore = OpenCommands::now();
        QVERIFY(before.text.startsWith(scripttest::sampleText));

        // The load stops before its layout until the test has seen what it wants to see.
        QSemaphore reachedLayout;
        QSemaphore goOn;
        platform::setScriptLoadObserverForTesting([&](platform::ScriptLoadStage stage) {
            if (stage != platform::ScriptLoadStage::LayingOut)
                return;
            reachedLayout.release();
            goOn.acquire();
        });
        const auto letGo = qScopeGuard([&] {
            goOn.release(2);
            platform::setScriptLoadObserverForTesting({});
        });

        int ticks = 0;
        QTimer ticking;
        QObject::connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
        ticking.start(10);
        bool dialogSeen = false;
        int titleRoom = 0;
        bool waitCursorShown = false;
        int ticksBeforeDialog = 0;
        std::size_t questionsWhileLoading = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // Cancel while the load is laying the script out, its longest part.
            QProgressDialog* progress = shownLoadProgress();
            if (!progress || dialogSeen || reachedLayout.available() == 0)
                return;
            dialogSeen = true;
            ticksBeforeDialog = ticks;
            // Room for the whole title beside a title bar's icon and buttons, whatever the label.
            titleRoom = progress->width() - progress->fontMetrics().horizontalAdvance(progress->windowTitle());
            waitCursorShown = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
            // A second Open clicked now asks nothing: the click waits out the load.
            questionsWhileLoading = dialog.questions.size();
            QTest::mouseClick(fromPrompt ? &p.cmdOpen() : &m.cmdOpen(), Qt::LeftButton);
            questionsWhileLoading = dialog.questions.size() - questionsWhileLoading;
            QPushButton* cancel = progress->findChild<QPushButton*>();
            QVERIFY(cancel);
            QTest::mouseClick(cancel, Qt::LeftButton);
            goOn.release();
        });
        watch.start(20);

        dialog.choose(
            scripttest::writeFile(fx.dir, QStringLiteral("long.txt"), numberedLines(20000, {QStringLiteral("words")}, 3, 9)));
        QTest::mouseClick(fromPrompt ? &p.cmdOpen() : &m.cmdOpen(), Qt::LeftButton);
        watch.stop();
        ticking.stop();

        QVERIFY(reachedLayout.tryAcquire());
        QVERIFY2(dialogSeen, "no progress dialog while the load waited");
        // The dialog waits half a second: a 10 ms timer ran all that time.
        QVERIFY2(ticksBeforeDialog >= 10, qPrintable(QString::number(ticksBeforeDialog)));
        QVERIFY(waitCursorShown);
        QVERIFY2(titleRoom >= 180, qPrintable(QString::number(titleRoom)));
        QCOMPARE(questionsWhileLoading, std::size_t(0));
        QVERIFY(!shownLoadProgress());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(fx.messages.empty());
        QVERIFY(scripttest::ScriptSnapshot::take() == before);
        QVERIFY(OpenCommands::now() == commandsBefore);
        QCOMPARE(p.CommonDialog1.FileName, fx.dir.filePath(QStringLiteral("long.txt")));
    }
};

QTEST_MAIN(tst_OpenLongScript)
#include "tst_openlongscript.moc"
