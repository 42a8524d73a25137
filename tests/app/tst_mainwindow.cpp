/*
 * Checks the main window and the prompt window it creates: layout and enabled states at start,
 * preferences taken over on loading, the two windows taking turns on screen, and both being
 * unloaded at the end. Each test makes its own ProgramFixture before it touches the windows, which
 * are reached through instance(). Loading happens in Show(), so a preference has to be stored
 * before that call to have an effect.
 */
#include "TestSupport.h"

#include <QMenuBar>

using Module1::AppState;
using testsupport::ProgramFixture;

class tst_MainWindow : public QObject {
    Q_OBJECT
private slots:
    void startUpLayoutAndEnabledStates()
    {
        ProgramFixture fx;
        frmMain& m = frmMain::instance();
        m.Show();
        QCOMPARE(m.form().windowTitle(), QStringLiteral("Lectavo 2.0"));
        auto* window = qobject_cast<QMainWindow*>(&m.form());
        // The cast gives null if the form is not a QMainWindow, and the pointer is used from the
        // next line on.
        QVERIFY(window);
        QCOMPARE(window->centralWidget()->size(), QSize(645, 226));
        QCOMPARE(m.Picture1().geometry(), QRect(8, 0, 545, 219));

        struct Row {
            QPushButton* button;
            const char* caption;
            int top;
            bool enabled;
        };
        // The order of the rows counts, since the tab order check below compares neighbours: seven
        // buttons give six comparisons. Tops are 32 apart and buttons 25 high, which leaves a gap
        // of 7.
        const Row rows[] = {
            {&m.cmdOpen(), "Open File", 0, true},       {&m.cmdPrompt(), "Show Prompt", 32, false},
            {&m.cmdNew(), "New File", 64, true},        {&m.cmdSave(), "Save File", 96, false},
            {&m.cmdDemo(), "Demonstration", 128, true}, {&m.cmdSetup(), "Setup", 160, true},
            {&m.cmdExit(), "Exit", 192, true},
        };
        for (const Row& r : rows) {
            QCOMPARE(r.button->text(), QString::fromLatin1(r.caption));
            QCOMPARE(r.button->geometry(), QRect(560, r.top, 81, 25));
            QCOMPARE(r.button->isEnabled(), r.enabled);
        }
        // Tab order runs down the column.
        for (std::size_t i = 0; i + 1 < std::size(rows); ++i)
            QCOMPARE(rows[i].button->nextInFocusChain(), rows[i + 1].button);

        struct MenuRow {
            QAction* action;
            const char* caption;
            QKeySequence shortcut;
            bool enabled;
        };
        // Save starts enabled in the menu although the Save File button starts disabled. An empty
        // QKeySequence means that the action must have no shortcut.
        const MenuRow menus[] = {
            {&m.mnuNew(), "&New...", QKeySequence(QStringLiteral("Ctrl+N")), true},
            {&m.mnuOpen(), "&Open...", QKeySequence(QStringLiteral("Ctrl+O")), true},
            {&m.mnuSave(), "&Save...", QKeySequence(QStringLiteral("Ctrl+S")), true},
            {&m.mnuExit(), "E&xit", QKeySequence(), true},
            {&m.mnuShowPrompt(), "Show &Prompt", QKeySequence(), false},
            {&m.mnuClearPrompt(), "&Clear Prompt", QKeySequence(), false},
            {&m.mnuDemo(), "Demonstration...", QKeySequence(), true},
            {&m.mnuAbout(), "About Lectavo 2.0", QKeySequence(), true},
        };
        for (const MenuRow& r : menus) {
            // text() keeps the & that marks the mnemonic, so the captions in the table carry it
            // too.
            QCOMPARE(r.action->text(), QString::fromLatin1(r.caption));
            QCOMPARE(r.action->shortcut(), r.shortcut);
            QCOMPARE(r.action->isEnabled(), r.enabled);
        }
        QStringList titles;
        for (QAction* a : window->menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"&File", "&Prompt", "&Help"}));
    }

    void loadingReadsPreferencesAndCreatesHiddenPrompt()
    {
        ProgramFixture fx;
        // Preferences are stored as text, numbers and truth values alike.
        fx.storePreference(QStringLiteral("ScrollSpeed"), QStringLiteral("-20"));
        fx.storePreference(QStringLiteral("ReaderPos"), QStringLiteral("False"));
        frmMain::instance().Show();
        QVERIFY(frmPrompt::instance().isLoaded());
        // Loaded and visible are separate states: showing the main window creates the prompt but
        // leaves it hidden.
        QVERIFY(!frmPrompt::instance().isVisible());
        // The one stored speed shows up in three places: -20 on the slider, -1 as the step and 31
        // as the timer's interval.
        QCOMPARE(frmPrompt::instance().Slider().value(), -20);
        QCOMPARE(AppState.ScrollStep, std::int16_t(-1));
        QCOMPARE(frmPrompt::instance().Timer().Interval(), 31);
        QCOMPARE(AppState.ReaderCueOn, false);
    }

    void showPromptTakesTurnsWithMain()
    {
        ProgramFixture fx;
        frmMain& m = frmMain::instance();
        m.Show();
        // The button starts disabled, and a disabled button ignores the click below.
        m.cmdPrompt().setEnabled(true); // as New, Open or the demonstration leave it
        QTest::mouseClick(&m.cmdPrompt(), Qt::LeftButton);
        QVERIFY(!m.form().isVisible());
        QVERIFY(frmPrompt::instance().isVisible());
        // Save File starts disabled and must be enabled once the prompt has been shown.
        QVERIFY(m.cmdSave().isEnabled());
        // The prompt shows the cue and colour that AppState holds.
        QCOMPARE(frmPrompt::instance().RichTextBox1().BackColor(), 4194304);
        QVERIFY(frmPrompt::instance().readerCue().isVisible());
        // Closing the prompt brings the main window back and also writes the speed to the
        // preferences, as the last check shows.
        frmPrompt::instance().cmdClose_Click();
        QVERIFY(m.form().isVisible());
        QVERIFY(!frmPrompt::instance().isVisible());
        // Nothing in this test sets a speed, so "10" is the one the prompt started with.
        QCOMPARE(fx.storedPreference(QStringLiteral("ScrollSpeed")), QStringLiteral("10"));
    }

    void exitUnloadsBothWindows()
    {
        ProgramFixture fx;
        frmMain& m = frmMain::instance();
        m.Show();
        // Gives the program unsaved text, so that a question about saving would have a reason to
        // appear.
        frmPrompt::instance().RichTextBox1().setPlainText(QStringLiteral("unsaved words"));
        m.Exit();
        QVERIFY(!m.isLoaded());
        QVERIFY(!frmPrompt::instance().isLoaded());
        QVERIFY(fx.messages.empty()); // nothing asked
    }

    void closeBoxActsAsExit()
    {
        ProgramFixture fx;
        frmMain& m = frmMain::instance();
        m.Show();
        // Goes through the window's own close event and not through Exit(), yet must unload the
        // hidden prompt as well.
        m.form().close();
        QVERIFY(!m.isLoaded());
        QVERIFY(!frmPrompt::instance().isLoaded());
    }

    void everyWindowCarriesTheIcon()
    {
        ProgramFixture fx;
        frmMain::instance().Show();
        QVERIFY(!frmMain::instance().form().windowIcon().isNull());
        QVERIFY(!frmPrompt::instance().form().windowIcon().isNull());
        // value(0) gives an invalid size when the icon offers none, so the comparison fails
        // instead of reading past an empty list.
        QCOMPARE(frmMain::instance().form().windowIcon().availableSizes().value(0), QSize(32, 32));
    }
};

// Runs the private slots in the order they are declared, under a QApplication that the widgets
// need.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
