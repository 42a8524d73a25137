#include "prompt/frmPrompt.h"

#include "platform/InputHold.h"
#include "platform/Keys.h"
#include "prompt/Actions.h"
#include "prompt/Display.h"
#include "prompt/MarkerEntry.h"
#include "prompt/PromptForm.h"
#include "prompt/PromptLayout.h"
#include "prompt/ReadingArea.h"
#include "prompt/Rig.h"
#include "state/AppState.h"
#include "state/Preferences.h"
#include "widgets/Artwork.h"
#include "widgets/FormLifetime.h"

#include "platform/Screen.h"
#include "platform/TaskBar.h"
#include "platform/WindowStates.h"
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>

using Module1::AppState;

namespace {

struct ToolbarButton {
    QPushButton PromptForm::*button;
    const char* caption;
};

// Top to bottom, as the toolbar reads (the order of prompt::buttonTops); tab order follows it.
const ToolbarButton toolbarButtons[] = {
    {&PromptForm::cmdScroll, "Start Scroll"},
    {&PromptForm::cmdHide, "Hide"},
    {&PromptForm::cmdTop, "Top"},
    {&PromptForm::cmdEnd, "End"},
    {&PromptForm::cmdAll, "Select All"},
    {&PromptForm::cmdSetup, "Setup"},
    {&PromptForm::cmdOpen, "Open New"},
    {&PromptForm::cmdSave, "Save File"},
    {&PromptForm::cmdClose, "Close"},
};
static_assert(std::size(toolbarButtons) == prompt::toolbarButtonCount);

// Puts the buttons, the slider and its labels in their toolbar columns, leaving visibility alone.
void placeToolbarColumns(PromptForm& f, const prompt::PromptLayout& l)
{
    for (std::size_t i = 0; i < std::size(toolbarButtons); ++i)
        (f.*(toolbarButtons[i].button)).setGeometry(l.buttons[i]);
    f.sliderPlace.setGeometry(l.slider);
    f.lblReverse.setGeometry(l.lblReverse);
    f.lblForward.setGeometry(l.lblForward);
}

} // namespace

PromptForm::PromptForm(frmPrompt& owner)
    : QWidget(nullptr, platform::outOfTaskBarWindowType() | Qt::FramelessWindowHint), lblReverse(this), Slider(this),
      lblForward(this), cmdScroll(this), cmdHide(this), cmdTop(this), cmdEnd(this), cmdAll(this), cmdSetup(this), cmdOpen(this),
      cmdSave(this), cmdClose(this), RichTextBox1(this), cueBackground(this), readerCue(this), Timer(this), Timer1(this),
      TimerFocus(this), sliderPlace(Slider, RichTextBox1), m_owner(owner)
{
    setWindowTitle(QStringLiteral("Lectavo 2.0 Main Prompt"));
    setWindowIcon(artwork::icon());
    setObjectName(QStringLiteral("frmPrompt"));

    lblReverse.setText(QStringLiteral("Reverse"));
    Slider.setRange(prefs::scrollSpeedMinimum, prefs::scrollSpeedMaximum);
    Slider.setAccessibleName(QStringLiteral("Scroll speed"));
    lblForward.setText(QStringLiteral("Forward"));
    for (const auto& b : toolbarButtons) {
        QPushButton& button = this->*(b.button);
        button.setText(QString::fromLatin1(b.caption));
        button.setAutoDefault(false);
    }
    // Design-time places; loading moves the columns to the right edge of the screen.
    placeToolbarColumns(*this, prompt::promptLayout({QSize(0, 0)}));

    RichTextBox1.setGeometry(0, 0, 100, 100);
    RichTextBox1.setAccessibleName(QStringLiteral("Script"));

    cueBackground.setGeometry(0, 0, prompt::cueStripWidth, 100);
    cueBackground.setBorderWidth(0);
    cueBackground.setFillColor(QColor(0x80, 0x80, 0xFF));
    cueBackground.setVisible(false);
    readerCue.setGeometry(QRect(QPoint(0, 0), prompt::cueMarkerSize));
    readerCue.setFillColor(Qt::red);
    readerCue.setBorderWidth(2);
    readerCue.setAccessibleName(QStringLiteral("Reader cue"));
    // The strip lies beneath the script, which it touches by one pixel: a widget stacked over the
    // script would stop the view from scrolling by blitting, and every tick would repaint it whole.
    cueBackground.lower();
    readerCue.raise();

    Timer.setInterval(10);
    Timer1.setInterval(1);
    TimerFocus.setInterval(50);

    // Focus order: the buttons top to bottom, then the slider, then the script.
    QWidget* order[] = {&cmdScroll, &cmdHide, &cmdTop,   &cmdEnd, &cmdAll,      &cmdSetup,
                        &cmdOpen,   &cmdSave, &cmdClose, &Slider, &RichTextBox1};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    // Key preview: the window sees every key before the control that has the focus.
    qApp->installEventFilter(this);
    m_lastFocusWindow = QGuiApplication::focusWindow();
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &PromptForm::focusWindowChanged);
}

PromptForm::~PromptForm() { qApp->removeEventFilter(this); }

bool PromptForm::event(QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        emit m_owner.VisibilityChanged(event->type() == QEvent::Show);
    if (event->type() == QEvent::Show) {
        m_activationPending = true;
        m_activatedByShowing = false;
        m_listedInTaskBar = false; // each showing starts out of the task bar (frmPrompt::Show)
    } else if (event->type() == QEvent::Hide) {
        // A hidden window loses the state with its other states; the next activation asks again.
        m_keptAbove = false;
    }
    return QWidget::event(event);
}

void PromptForm::listInTaskBar(bool listed)
{
    if (m_listedInTaskBar == listed)
        return;
    m_listedInTaskBar = listed;
    platform::setListedInTaskBar(*this, listed);
}

void PromptForm::focusWindowChanged(QWindow* now)
{
    // The window activates when it is shown and when another window of the program gives way to
    // it, not each time the operator comes back from another program. The program has lost the
    // focus to another one when its window that had it is still on screen; a dialog that closes
    // is gone by the time the focus moves on.
    if (!now) {
        m_focusLeftProgram = m_lastFocusWindow && m_lastFocusWindow->isVisible();
        m_lastFocusWindow = nullptr;
        keepAbovePanels(false);
        // Desktops leave a window kept out of the task bar out of their window switcher too: while
        // the operator is in another program, the task bar and Alt+Tab lead back to the prompt.
        if (m_focusLeftProgram && isVisible())
            listInTaskBar(true);
        return;
    }
    const bool fromOwnWindow = !m_focusLeftProgram;
    m_focusLeftProgram = false;
    m_lastFocusWindow = now;
    keepAbovePanels(now == windowHandle());
    if (now != windowHandle()) {
        // The keyboard went to another window of the program first: coming back from it is an
        // activation of its own.
        m_activatedByShowing = false;
        return;
    }
    listInTaskBar(false);
    if (m_activatedByShowing) {
        m_activatedByShowing = false;
        return;
    }
    if (!(m_activationPending || fromOwnWindow))
        return;
    m_activationPending = false;
    m_owner.Form_Activate();
}

void PromptForm::activateOnShowing()
{
    if (!m_activationPending)
        return;
    m_activationPending = false;
    m_activatedByShowing = true;
    m_owner.Form_Activate();
}

void PromptForm::keepAbovePanels(bool active)
{
    // A window manager may stack a panel set to stay on top (tint2's panel_layer = top under
    // xfwm4) above a full-screen window even while that window has the keyboard. The prompt asks
    // to stand above as well while it is the active window, and gives the place up as soon as
    // another window, its own dialogs included, takes the keyboard.
    if (m_keptAbove == active || (active && !isVisible()))
        return;
    m_keptAbove = active;
    platform::keepAboveOthers(*this, active);
}

bool PromptForm::eventFilter(QObject* watched, QEvent* event)
{
    // Held input (a script is loading) reaches the prompt when the hold ends, and is acted on then.
    if (platform::operatorInputHeld())
        return false;
    if (event->type() == QEvent::Wheel)
        return wheelToFocus(watched, static_cast<QWheelEvent*>(event));
    if (event->type() != QEvent::KeyPress)
        return false;
    // A key that a control leaves unused travels up to its parents; act on it only once, where it
    // first arrives: at the focused control, or at the window itself when nothing has the focus.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    if (widget->window() != this)
        return keyInAnotherWindow(widget, static_cast<QKeyEvent*>(event));
    QWidget* focus = QApplication::focusWidget();
    // A key that opened a modal dialog comes up to the window once the dialog has closed, when the
    // focus may not be back yet: it has had its one action at the control already.
    const bool firstReceiver =
        focus && focus->window() == this ? widget == focus : widget == this && !isPreviewed(static_cast<QKeyEvent*>(event));
    if (!firstReceiver)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+M switches the mirror: held down, it switches once, not back and forth with each repeat.
    if (key->isAutoRepeat() && key->key() == Qt::Key_M && key->modifiers() == Qt::ControlModifier)
        return false;
    // A story's number or name typed to go to it: only where the script has markers.
    const bool usedUp = prompt::MarkerEntry::instance().keyPressed(*key) ||
                        m_owner.Form_KeyDown(platform::virtualKeyCode(*key), platform::shiftMask(key->modifiers()));
    // The rest of this key's way up follows at once; a later key may reuse the same address, so
    // the mark is cleared as soon as the event loop turns.
    m_previewedKey = {event, key->timestamp(), key->key()};
    QMetaObject::invokeMethod(
        this, [this] { m_previewedKey = {}; }, Qt::QueuedConnection);
    // Never consumed, so the control has its usual effect as well; only clicker keys are used up.
    return usedUp || arrowToSlider(focus, key);
}

bool PromptForm::isPreviewed(const QKeyEvent* key) const
{
    return key == m_previewedKey.event && key->timestamp() == m_previewedKey.timestamp && key->key() == m_previewedKey.key;
}

bool PromptForm::arrowToSlider(QWidget* focus, const QKeyEvent* key)
{
    // Up and Down are the speed's keys (the slider's own steps). A toolbar button with the focus
    // would only pass the focus on with them; they step the slider instead, so that an operator
    // who tabbed onto a button still steers the speed, and following gives way at once.
    const bool arrow = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
    if (!arrow || key->modifiers() != Qt::NoModifier || !qobject_cast<QPushButton*>(focus) || focus->window() != this)
        return false;
    QKeyEvent step(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(&Slider, &step);
    return true;
}

void frmPrompt::takeKeysFrom(QWidget& window)
{
    if (!m_keyWindows.contains(&window))
        m_keyWindows.append(&window);
}

bool frmPrompt::takesKeysFrom(const QWidget* window) const
{
    return std::any_of(m_keyWindows.begin(), m_keyWindows.end(), [window](const QPointer<QWidget>& w) { return w == window; });
}

bool PromptForm::keyInAnotherWindow(QWidget* widget, const QKeyEvent* key)
{
    // While the prompt is shown, its keys act from the program's windows that stand beside it
    // (the Operator View): a click there must not leave the presenter's clicker dead. Not while a
    // dialog is up, and not while the operator types into an entry of that window.
    QWidget* window = widget->window();
    if (!isVisible() || !m_owner.takesKeysFrom(window) || QApplication::activeModalWidget())
        return false;
    QWidget* focus = QApplication::focusWidget();
    const bool firstReceiver = focus && focus->window() == window ? widget == focus : widget == window;
    if (!firstReceiver || (focus && focus->testAttribute(Qt::WA_InputMethodEnabled)))
        return false;
    if (key->isAutoRepeat() && key->key() == Qt::Key_M && key->modifiers() == Qt::ControlModifier)
        return false;
    return m_owner.Form_KeyDown(platform::virtualKeyCode(*key), platform::shiftMask(key->modifiers()));
}

bool PromptForm::wheelToFocus(QObject* watched, QWheelEvent* event)
{
    // The wheel turns the control that has the keyboard focus, not the one under the pointer: the
    // speed slider while prompting, even when the hidden toolbar has put it off the screen; the
    // script once the operator has clicked into it. The window's own focus widget is asked, not
    // the application's: while another window is active (a dialog that has just closed, another
    // program) the application has none, and the wheel would turn the script instead.
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* focus = focusWidget();
    if (!widget || widget->window() != this || !focus)
        return false;
    // The control the wheel turns over: the widget itself, or the control that holds it when it
    // takes no focus of its own (the script's view belongs to the script; the slider standing in
    // that view does not).
    const QWidget* over = widget;
    while (over != focus && over->focusPolicy() == Qt::NoFocus && !over->isWindow() && over->parentWidget())
        over = over->parentWidget();
    if (over == focus)
        return false;
    const QPointF inside = QPointF(focus->rect().center());
    QWheelEvent redirected(inside, focus->mapToGlobal(inside), event->pixelDelta(), event->angleDelta(), event->buttons(),
                           event->modifiers(), event->phase(), event->inverted(), event->source());
    QCoreApplication::sendEvent(focus, &redirected);
    return true;
}

void PromptForm::closeEvent(QCloseEvent* event)
{
    // The window has no border; a close request from the desktop (Alt+F4) closes the prompt as
    // the Close button does, and the window object stays loaded for the next showing.
    event->ignore();
    m_owner.cmdClose_Click();
}

frmPrompt::frmPrompt()
    : m_engine({[this]() -> platform::RichTextBox& { return RichTextBox1(); }, [this]() -> platform::Slider& { return Slider(); },
                [this]() -> platform::Timer& { return Timer(); }, [this]() -> platform::Timer& { return Timer1(); },
                [this]() -> QPushButton& { return cmdScroll(); }}),
      m_script({[this]() -> platform::RichTextBox& { return RichTextBox1(); }, CommonDialog1})
{}

frmPrompt& frmPrompt::instance()
{
    static frmPrompt* prompt = new frmPrompt; // lives for the whole run
    return *prompt;
}

void frmPrompt::Load()
{
    if (m_form)
        return;
    m_form = std::make_unique<PromptForm>(*this);
    wireEvents();
    Form_Load();
    m_script.watch(m_form->RichTextBox1);
}

void frmPrompt::Unload()
{
    if (!m_form)
        return;
    m_form->Timer.setEnabled(false);
    m_form->Timer1.setEnabled(false);
    m_form->TimerFocus.setEnabled(false);
    widgets::unloadForm(m_form, *this);
}

void frmPrompt::Show()
{
    Load();
    platform::keepOutOfTaskBar(*m_form);
    // Full screen on the chosen screen; the primary when that one is not there.
    Module1::PlaceOnPromptScreen(*m_form);
    platform::bringToFront(*m_form);
    // Showing is activation, whenever the window manager gets to it: what the caller does next
    // (the demonstration then hides the toolbar) comes after the activation's layout.
    m_form->activateOnShowing();
    emit Shown();
}

void frmPrompt::Hide()
{
    emit Hiding();
    if (m_form)
        m_form->hide();
}

bool frmPrompt::isVisible() const { return m_form && m_form->isVisible(); }

QWidget& frmPrompt::form()
{
    Load();
    return *m_form;
}

QLabel& frmPrompt::lblReverse() { return Load(), m_form->lblReverse; }
platform::Slider& frmPrompt::Slider() { return Load(), m_form->Slider; }
QRect frmPrompt::sliderGeometry() { return Load(), m_form->sliderPlace.geometry(); }
void frmPrompt::moveSlider(QPoint inWindow) { Load(), m_form->sliderPlace.move(inWindow); }
QLabel& frmPrompt::lblForward() { return Load(), m_form->lblForward; }
QPushButton& frmPrompt::cmdScroll() { return Load(), m_form->cmdScroll; }
QPushButton& frmPrompt::cmdHide() { return Load(), m_form->cmdHide; }
QPushButton& frmPrompt::cmdTop() { return Load(), m_form->cmdTop; }
QPushButton& frmPrompt::cmdEnd() { return Load(), m_form->cmdEnd; }
QPushButton& frmPrompt::cmdAll() { return Load(), m_form->cmdAll; }
QPushButton& frmPrompt::cmdSetup() { return Load(), m_form->cmdSetup; }
QPushButton& frmPrompt::cmdOpen() { return Load(), m_form->cmdOpen; }
QPushButton& frmPrompt::cmdSave() { return Load(), m_form->cmdSave; }
QPushButton& frmPrompt::cmdClose() { return Load(), m_form->cmdClose; }
platform::RichTextBox& frmPrompt::RichTextBox1() { return Load(), m_form->RichTextBox1; }
platform::Shape& frmPrompt::readerCue() { return Load(), m_form->readerCue; }
platform::Shape& frmPrompt::cueBackground() { return Load(), m_form->cueBackground; }
platform::Timer& frmPrompt::Timer() { return Load(), m_form->Timer; }
platform::Timer& frmPrompt::Timer1() { return Load(), m_form->Timer1; }
platform::Timer& frmPrompt::TimerFocus() { return Load(), m_form->TimerFocus; }

void frmPrompt::wireEvents()
{
    PromptForm& f = *m_form;
    connect(&f.Slider, &platform::Slider::Change, this, &frmPrompt::Slider_Change);
    connect(&f.Slider, &platform::Slider::Scroll, this, &frmPrompt::Slider_Scroll);
    // The toolbar's buttons invoke the same actions as the keys.
    const auto button = [this](QPushButton& b, const char* action, prompt::ActionParameters parameters = {}) {
        connect(&b, &QPushButton::clicked, this, [action, parameters] {
            prompt::Actions::instance().invoke(QString::fromLatin1(action), prompt::ActionSource::Toolbar, parameters);
        });
    };
    button(f.cmdScroll, "scroll");
    button(f.cmdHide, "toolbar", prompt::ActionParameters::toolbarHidden(true));
    button(f.cmdTop, "top");
    button(f.cmdEnd, "end");
    button(f.cmdAll, "selectAll");
    button(f.cmdSetup, "setup");
    button(f.cmdOpen, "open");
    button(f.cmdSave, "save");
    button(f.cmdClose, "close");
    connect(&f.Timer, &platform::Timer::Tick, this, &frmPrompt::Timer_Timer);
    connect(&f.Timer1, &platform::Timer::Tick, this, &frmPrompt::Timer1_Timer);
    connect(&f.TimerFocus, &platform::Timer::Tick, this, &frmPrompt::TimerFocus_Timer);
    connect(&f.RichTextBox1, &platform::RichTextBox::MouseDown, this, &frmPrompt::RichTextBox1_MouseDown);
    connect(&f.RichTextBox1, &platform::RichTextBox::MouseUp, this, &frmPrompt::RichTextBox1_MouseUp);
    connect(&f.RichTextBox1, &platform::RichTextBox::SelChange, this, &frmPrompt::RichTextBox1_SelChange);
    connect(&f.RichTextBox1, &platform::RichTextBox::FileDropped, this, &frmPrompt::RichTextBox1_FileDropped);
    // A screen taken away under the prompt: it moves to the chosen screen or the primary, lays
    // itself out again and the run goes on.
    platform::whenScreenRemoved(&f, [this] {
        if (isVisible())
            Module1::PlacePromptWindow();
    });
    m_engine.watch();
    // Those who watch the window's widgets (the timing, the markers) follow the new ones.
    emit Loaded();
}

void frmPrompt::Form_Load()
{
    Module1::ReadScreenSize();
    AppState.ScrollInfo.cbSize = 28;
    AppState.ScrollInfo.fMask = 23;
    ScrollPoint.x = 0;

    PromptForm& f = *m_form;
    // Full screen in the desktop's sense, over any panel: a maximised window stops at the panel,
    // while the script is laid out to the whole screen height.
    f.setGeometry(0, 0, AppState.ScreenWidth, AppState.ScreenHeight);
    f.setWindowState(Qt::WindowFullScreen);
    const int W = f.width();
    const int H = f.height();

    // Loading sets the heights and the toolbar columns; the script's left, the marker's top and
    // all visibility wait for the display settings applied before every showing. The script takes
    // the width those settings will give it now, so that a script opened before the window is
    // first shown is laid out once, at the width it is shown at.
    const prompt::PromptLayout l = prompt::promptLayout({QSize(W, H)});
    const prompt::PromptLayout shown =
        prompt::promptLayout({QSize(W, H), AppState.ToolbarHidden, AppState.ReaderCueOn, AppState.CueHeight, AppState.MirrorOn});
    f.RichTextBox1.resize(shown.script.width(), l.script.height());
    f.readerCue.move(l.readerCue.x(), f.readerCue.y());
    f.cueBackground.setGeometry(l.cueBackground);
    placeToolbarColumns(f, l);
    if (AppState.MirrorOn)
        Module1::LayOutReadingArea();
}

void frmPrompt::Form_Activate()
{
    Module1::ReadScreenSize();
    PromptForm& f = *m_form;
    // Activation re-reads the screen for the heights and the toolbar columns only: with the
    // toolbar hidden the slider comes back on screen while the buttons stay hidden.
    const prompt::PromptLayout l = prompt::promptLayout({QSize(AppState.ScreenWidth, AppState.ScreenHeight)});
    f.RichTextBox1.resize(f.RichTextBox1.width(), l.script.height());
    f.cueBackground.resize(f.cueBackground.width(), l.cueBackground.height());
    placeToolbarColumns(f, l);
    // With the toolbar hidden the script reaches past the screen's right edge, over the place the
    // slider comes back to: the slider stands above it, to be seen and used.
    f.sliderPlace.raise();
    if (AppState.MirrorOn)
        Module1::LayOutReadingArea();
}

void frmPrompt::cmdHide_Click() { Module1::SetToolbarHidden(true); }

// The scroll engine's handlers under the window's names.
void frmPrompt::ApplySpeed() { m_engine.applySpeed(); }
void frmPrompt::Timer_Timer() { m_engine.tick(); }
void frmPrompt::Timer1_Timer() { m_engine.secondTick(); }
void frmPrompt::cmdScroll_Click() { m_engine.startStop(); }
void frmPrompt::cmdEnd_Click() { m_engine.toEnd(); }
void frmPrompt::sendScrollPoint() { m_engine.sendPoint(); }
void frmPrompt::readScrollPoint() { m_engine.readPoint(); }
void frmPrompt::stopScrollDirectly() { m_engine.stop(); }
void frmPrompt::jumpTo(std::int32_t position) { m_engine.jumpTo(position); }

void frmPrompt::cmdTop_Click()
{
    m_engine.toTop();
    emit SentToTop();
}

// A speed set by hand (keys, wheel, a drag, the remote) ends following: the operator wins.
void frmPrompt::Slider_Change()
{
    prompt::Actions::instance().noteOperatorTookOver();
    m_engine.applySpeed();
}
void frmPrompt::Slider_Scroll()
{
    prompt::Actions::instance().noteOperatorTookOver();
    m_engine.applySpeed();
}

void frmPrompt::cmdClose_Click()
{
    m_engine.stop();
    prefs::writeScrollSpeed(Slider().value());
    Hide();
    emit Closed();
}

frmPrompt::~frmPrompt() = default;
