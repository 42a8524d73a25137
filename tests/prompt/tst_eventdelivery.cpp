// Event delivery in the prompt window with real modal dialogs, real focus changes and real wheel
// events: what the hand-called handlers of the other tests cannot see.
#include "PaintCounter.h"
#include "ScriptFixture.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <utility>

using Module1::AppState;
using testsupport::ProgramFixture;

namespace {

frmPrompt& thePrompt() { return frmPrompt::instance(); }

// Closes every modal dialog that opens, counting them, until it is destroyed. Given a file, it
// chooses that file in the first file dialog instead of cancelling it.
class ModalCloser : public QObject {
public:
    explicit ModalCloser(QString choose = {}) : m_choose(std::move(choose))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (modal == m_last) {
                // A dialog that did not close on its answer is closed after a while, so that the
                // test fails on what it checks instead of hanging in the dialog.
                if (++m_ticksOpen > 100)
                    modal->close();
                return;
            }
            m_last = modal;
            m_ticksOpen = 0;
            ++opened;
            if (auto* files = qobject_cast<QFileDialog*>(modal); files && !m_choose.isEmpty()) {
                // Chosen in its own folder, as the operator would: the dialog opens wherever it was
                // last, and a name from another folder depends on what it has read of that one.
                const QFileInfo chosen(std::exchange(m_choose, QString()));
                files->setDirectory(chosen.absolutePath());
                // The dialog leaves the file name box alone while that box has the keyboard, which
                // depends on whether the window system has activated the dialog yet.
                if (QWidget* focused = files->focusWidget())
                    focused->clearFocus();
                files->selectFile(chosen.fileName());
                static_cast<QDialog*>(files)->accept(); // public on the base: as the Open button does
            } else if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        m_timer.start(10);
    }
    int opened = 0;

private:
    QTimer m_timer;
    QPointer<QWidget> m_last;
    int m_ticksOpen = 0;
    QString m_choose;
};

// One notch of the wheel over a widget, as the window system delivers it: to the widget under
// the pointer. Positive notches turn the wheel away from the user.
void turnWheel(QWidget* under, int notches)
{
    const QPointF at = QPointF(under->rect().center());
    QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &wheel);
}

} // namespace

class tst_EventDelivery : public QObject {
    Q_OBJECT
private slots:
    void aKeyThatOpensADialogActsOnce_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("chooseScript");
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << false;
        QTest::newRow("Ctrl+O") << int(Qt::Key_O) << false;
        // Loading the chosen script watches the program's input while it runs: that must not hand
        // the key that asked for it to the prompt a second time.
        QTest::newRow("Ctrl+O, a script chosen") << int(Qt::Key_O) << true;
    }
    void aKeyThatOpensADialogActsOnce()
    {
        QFETCH(int, key);
        QFETCH(bool, chooseScript);
        ProgramFixture fx;
        showPromptWith(paragraphs(30));
        frmPrompt& p = thePrompt();
        p.Slider().setFocus();
        QString script;
        if (chooseScript) {
            script = fx.dir.filePath(QStringLiteral("chosen.txt"));
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("A script chosen in the Open dialog.\n") > 0);
        }
        ModalCloser closer(script);
        // The chosen script is drawn where the old one was: paints from before the new script is
        // in show the old one.
        PaintCounter counter(*p.RichTextBox1().viewport());
        connect(&p.RichTextBox1(), &platform::RichTextBox::SelChange, &counter, [&counter] { counter.paints = 0; });
        QTest::keyClick(&p.Slider(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(closer.opened, 1);
        if (chooseScript) {
            QVERIFY(p.RichTextBox1().Text().startsWith(QStringLiteral("A script chosen")));
            QVERIFY(QTest::qWaitFor([&] { return counter.paints > 0; }, 2000));
        }
        // Nothing more opens once the key has gone by.
        QVERIFY(!QTest::qWaitFor([&] { return closer.opened > 1; }, 300));
    }

    void theWheelTurnsTheFocusedControl_data()
    {
        QTest::addColumn<bool>("scriptFocused");
        QTest::addColumn<int>("notches");
        QTest::addColumn<bool>("otherWindowActive"); // a dialog that has just closed, another program
        QTest::newRow("slider focused, towards the user") << false << -3 << false;
        QTest::newRow("slider focused, away from the user") << false << 2 << false;
        QTest::newRow("script focused") << true << -3 << false;
        QTest::newRow("slider focused, another window active") << false << -3 << true;
        QTest::newRow("script focused, another window active") << true << -3 << true;
    }
    void theWheelTurnsTheFocusedControl()
    {
        QFETCH(bool, scriptFocused);
        QFETCH(int, notches);
        QFETCH(bool, otherWindowActive);
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        frmPrompt& p = thePrompt();
        Module1::SetToolbarHidden(true); // the slider stands off the screen
        p.Slider().setValue(10);
        if (scriptFocused)
            p.RichTextBox1().setFocus();
        // The wheel reaches the window under the pointer whether it is active or not.
        QWidget other;
        if (otherWindowActive) {
            other.show();
            other.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &other);
        }
        QWidget* viewport = p.RichTextBox1().viewport();
        const int scrolledBefore = p.RichTextBox1().scrollPos().y();
        turnWheel(viewport, notches);
        if (scriptFocused) {
            QCOMPARE(p.Slider().value(), 10);
            QVERIFY(p.RichTextBox1().scrollPos().y() > scrolledBefore);
        } else {
            // A turn towards the user moves the slider down, towards forward.
            QCOMPARE(p.Slider().value(), 10 - notches);
            QCOMPARE(p.RichTextBox1().scrollPos().y(), scrolledBefore);
        }
    }

    void theReshownSliderStandsAboveTheScript()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(300));
        frmPrompt& p = thePrompt();
        Module1::SetToolbarHidden(true);
        p.cmdClose_Click();
        QVERIFY(!p.isVisible());
        frmMain::instance().ShowPrompt();
        QTRY_COMPARE(p.sliderGeometry().x(), AppState.ScreenWidth - 64);
        // Above the script, which with the toolbar hidden reaches over the slider's place: the
        // slider is what shows and takes a click there.
        QVERIFY(p.RichTextBox1().geometry().intersects(p.sliderGeometry()));
        QVERIFY(p.Slider().isVisible());
        QCOMPARE(p.form().childAt(p.sliderGeometry().center()), &p.Slider());
    }

    // Coming back from another program is no activation: with the toolbar hidden the slider stays
    // off the screen. A window of the program giving way to the prompt does activate it.
    void comingBackFromAnotherProgramDoesNotActivate()
    {
        ProgramFixture fx;
        showPromptWith(paragraphs(100));
        frmPrompt& p = thePrompt();
        QTRY_COMPARE(QGuiApplication::focusWindow(), p.form().windowHandle());
        Module1::SetToolbarHidden(true);
        const int parked = p.sliderGeometry().x();
        QVERIFY(parked >= AppState.ScreenWidth);

        // What the desktop reports when the operator switches to another program, and back.
        emit qApp->focusWindowChanged(nullptr);
        emit qApp->focusWindowChanged(p.form().windowHandle());
        QCOMPARE(p.sliderGeometry().x(), parked);

        QWidget ownWindow;
        ownWindow.show();
        ownWindow.activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), ownWindow.windowHandle());
        ownWindow.hide();
        p.form().activateWindow();
        QTRY_COMPARE(p.sliderGeometry().x(), AppState.ScreenWidth - 64);
    }

    // Under X the window manager activates the shown prompt when it gets to it, after the
    // demonstration has hidden the toolbar: that activation is the showing's own, done already,
    // and the slider stays off the screen with the rest of the toolbar.
    void theDemonstrationsToolbarStaysHiddenWhenTheDesktopActivatesLate()
    {
        ProgramFixture fx;
        frmMain::instance().Show();
        frmMain::instance().LoadDemonstration();
        frmPrompt& p = thePrompt();
        QVERIFY(AppState.ToolbarHidden);
        QVERIFY(p.sliderGeometry().x() >= AppState.ScreenWidth);
        emit qApp->focusWindowChanged(nullptr); // the main window has gone
        emit qApp->focusWindowChanged(p.form().windowHandle());
        QVERIFY(p.sliderGeometry().x() >= AppState.ScreenWidth);
        // A later return from another window of the program is an activation again.
        QWidget ownWindow;
        ownWindow.show();
        ownWindow.activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), ownWindow.windowHandle());
        ownWindow.hide();
        p.form().activateWindow();
        QTRY_COMPARE(p.sliderGeometry().x(), AppState.ScreenWidth - 64);
    }

    void theFocusReturnsToTheSliderAfterEditSelectedText_data()
    {
        QTest::addColumn<QString>("closedBy");
        QTest::newRow("OK") << QStringLiteral("OK");
        QTest::newRow("Cancel") << QStringLiteral("Cancel");
        QTest::newRow("close box") << QStringLiteral("close box");
    }
    void theFocusReturnsToTheSliderAfterEditSelectedText()
    {
        QFETCH(QString, closedBy);
        ProgramFixture fx;
        showPromptWith(paragraphs(30));
        frmPrompt& p = thePrompt();
        p.cmdAll_Click();
        QVERIFY(p.RichTextBox1().hasFocus());
        frmFont::setShownHookForTesting([closedBy] {
            if (closedBy == "OK")
                frmFont::instance().cmdOK().click();
            else if (closedBy == "Cancel")
                frmFont::instance().cmdCancel().click();
            else
                frmFont::instance().form().close();
        });
        // The press opens the modal dialog, which takes the release: the script never sees it.
        QTest::mousePress(p.RichTextBox1().viewport(), Qt::RightButton, {}, QPoint(30, 10));
        frmFont::setShownHookForTesting({});
        QVERIFY(!frmFont::instance().isLoaded());
        QTRY_COMPARE(p.form().focusWidget(), &p.Slider());
        QTest::mouseRelease(p.RichTextBox1().viewport(), Qt::RightButton, {}, QPoint(30, 10));
    }
};

QTEST_MAIN(tst_EventDelivery)
#include "tst_eventdelivery.moc"
