#include "prompt/frmPrompt.h"

#include "app/Artwork.h"
#include "prefs/AppState.h"
#include "prompt/Display.h"
#include "prompt/PromptForm.h"
#include "prompt/PromptLayout.h"
#include "prompt/ReadingArea.h"
#include "prompt/Rig.h"
#include "platform/Keys.h"

#include "platform/Screen.h"
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>

using Module1::AppState;

namespace {

struct ToolbarButton {
    QPushButton PromptForm::*button;
    const char* caption;
};

// Top to bottom, as the toolbar reads (the order of prompt::buttonTops); tab order follows it.
const ToolbarButton toolbarButtons[] = {
    {&PromptForm::cmdScroll, "Start Scroll"}, {&PromptForm::cmdHide, "Hide"},
    {&PromptForm::cmdTop, "Top"},             {&PromptForm::cmdEnd, "End"},
    {&PromptForm::cmdAll, "Select All"},      {&PromptForm::cmdSetup, "Setup"},
    {&PromptForm::cmdOpen, "Open New"},       {&PromptForm::cmdSave, "Save File"},
    {&PromptForm::cmdClose, "Close"},
};
static_assert(std::size(toolbarButtons) == prompt::toolbarButtonCount);

// Puts the buttons, the slider and its labels in their toolbar columns, leaving visibility alone.
void placeToolbarColumns(PromptForm& f, const prompt::PromptLayout& l)
{
    for (std::size_t i = 0; i < std::size(toolbarButtons); ++i)
        (f.*(toolbarButtons[i].button)).setGeometry(l.buttons[i]);
    f.Slider.setGeometry(l.slider);
    f.lblReverse.setGeometry(l.lblReverse);
    f.lblForward.setGeometry(l.lblForward);
}

} // namespace

PromptForm::PromptForm(frmPrompt& owner)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), lblReverse(this), Slider(this), lblForward(this),
      cmdScroll(this), cmdHide(this), cmdTop(this), cmdEnd(this), cmdAll(this), cmdSetup(this), cmdOpen(this),
      cmdSave(this), cmdClose(this), RichTextBox1(this), cueBackground(this), readerCue(this), Timer(this),
      Timer1(this), TimerFocus(this), m_owner(owner)
{
    setWindowTitle(QStringLiteral("Lectavo 2.0 Main Prompt"));
    setWindowIcon(artwork::icon());
    setObjectName(QStringLiteral("frmPrompt"));

    lblReverse.setText(QStringLiteral("Reverse"));
    Slider.setRange(-53, 53);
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
    QWidget* order[] = {&cmdScroll, &cmdHide, &cmdTop, &cmdEnd, &cmdAll, &cmdSetup, &cmdOpen, &cmdSave, &cmdClose, &Slider, &RichTextBox1};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    // Key preview: the window sees every key before the control that has the focus.
    qApp->installEventFilter(this);
}

PromptForm::~PromptForm() { qApp->removeEventFilter(this); }

bool PromptForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        m_owner.Form_Activate();
    return QWidget::event(event);
}

bool PromptForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // A key that a control leaves unused travels up to its parents; act on it only once, where it
    // first arrives: at the focused control, or at the window itself when nothing has the focus.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    QWidget* focus = QApplication::focusWidget();
    const bool firstReceiver = focus && focus->window() == this ? widget == focus : widget == this;
    if (!firstReceiver)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    m_owner.Form_KeyDown(platform::virtualKeyCode(*key), platform::shiftMask(key->modifiers()));
    return false;   // never consumed: the control has its usual effect as well
}

void PromptForm::closeEvent(QCloseEvent* event)
{
    // The window has no border; a close request from the desktop (Alt+F4) closes the prompt as
    // the Close button does, and the window object stays loaded for the next showing.
    event->ignore();
    m_owner.cmdClose_Click();
}

frmPrompt& frmPrompt::instance()
{
    static frmPrompt* prompt = new frmPrompt;   // lives for the whole run
    return *prompt;
}

void frmPrompt::Load()
{
    if (m_form)
        return;
    m_form = std::make_unique<PromptForm>(*this);
    wireEvents();
    Form_Load();
}

void frmPrompt::Unload()
{
    if (!m_form)
        return;
    m_form->Timer.setEnabled(false);
    m_form->Timer1.setEnabled(false);
    m_form->TimerFocus.setEnabled(false);
    m_form.reset();
}

void frmPrompt::Show()
{
    Load();
    // Full-screen on the chosen screen; the primary when that one is not there. A maximised
    // window fills the screen it stands on, so it is placed there before it is maximised again.
    const Qt::WindowStates state = m_form->windowState();
    m_form->setWindowState(state & ~Qt::WindowMaximized);
    if (QScreen* screen = platform::promptScreen())
        m_form->setScreen(screen);
    m_form->setGeometry(platform::promptScreenGeometry());
    m_form->setWindowState(state | Qt::WindowMaximized);
    platform::bringToFront(*m_form);
}

void frmPrompt::Hide()
{
    if (m_form)
        m_form->hide();
}

bool frmPrompt::isVisible() const { return m_form && m_form->isVisible(); }

QWidget& frmPrompt::form()
{
    Load();
    return *m_form;
}

#define LECTAVO_CONTROL(Type, name) \
    Type& frmPrompt::name()         \
    {                               \
        Load();                     \
        return m_form->name;        \
    }
LECTAVO_CONTROL(QLabel, lblReverse)
LECTAVO_CONTROL(platform::Slider, Slider)
LECTAVO_CONTROL(QLabel, lblForward)
LECTAVO_CONTROL(QPushButton, cmdScroll)
LECTAVO_CONTROL(QPushButton, cmdHide)
LECTAVO_CONTROL(QPushButton, cmdTop)
LECTAVO_CONTROL(QPushButton, cmdEnd)
LECTAVO_CONTROL(QPushButton, cmdAll)
LECTAVO_CONTROL(QPushButton, cmdSetup)
LECTAVO_CONTROL(QPushButton, cmdOpen)
LECTAVO_CONTROL(QPushButton, cmdSave)
LECTAVO_CONTROL(QPushButton, cmdClose)
LECTAVO_CONTROL(platform::RichTextBox, RichTextBox1)
LECTAVO_CONTROL(platform::Shape, readerCue)
LECTAVO_CONTROL(platform::Shape, cueBackground)
LECTAVO_CONTROL(platform::Timer, Timer)
LECTAVO_CONTROL(platform::Timer, Timer1)
LECTAVO_CONTROL(platform::Timer, TimerFocus)
#undef LECTAVO_CONTROL

void frmPrompt::wireEvents()
{
    PromptForm& f = *m_form;
    connect(&f.Slider, &platform::Slider::Change, this, &frmPrompt::Slider_Change);
    connect(&f.Slider, &platform::Slider::Scroll, this, &frmPrompt::Slider_Scroll);
    connect(&f.cmdScroll, &QPushButton::clicked, this, &frmPrompt::cmdScroll_Click);
    connect(&f.cmdHide, &QPushButton::clicked, this, &frmPrompt::cmdHide_Click);
    connect(&f.cmdTop, &QPushButton::clicked, this, &frmPrompt::cmdTop_Click);
    connect(&f.cmdEnd, &QPushButton::clicked, this, &frmPrompt::cmdEnd_Click);
    connect(&f.cmdAll, &QPushButton::clicked, this, &frmPrompt::cmdAll_Click);
    connect(&f.cmdSetup, &QPushButton::clicked, this, &frmPrompt::cmdSetup_Click);
    connect(&f.cmdOpen, &QPushButton::clicked, this, &frmPrompt::cmdOpen_Click);
    connect(&f.cmdSave, &QPushButton::clicked, this, &frmPrompt::cmdSave_Click);
    connect(&f.cmdClose, &QPushButton::clicked, this, &frmPrompt::cmdClose_Click);
    connect(&f.Timer, &platform::Timer::Tick, this, &frmPrompt::Timer_Timer);
    connect(&f.Timer1, &platform::Timer::Tick, this, &frmPrompt::Timer1_Timer);
    connect(&f.TimerFocus, &platform::Timer::Tick, this, &frmPrompt::TimerFocus_Timer);
    connect(&f.RichTextBox1, &platform::RichTextBox::MouseDown, this, &frmPrompt::RichTextBox1_MouseDown);
    connect(&f.RichTextBox1, &platform::RichTextBox::MouseUp, this, &frmPrompt::RichTextBox1_MouseUp);
    connect(&f.RichTextBox1, &platform::RichTextBox::SelChange, this, &frmPrompt::RichTextBox1_SelChange);
    // A screen taken away under the prompt: it moves to the chosen screen or the primary, lays
    // itself out again and the run goes on.
    platform::whenScreenRemoved(&f, [this] {
        if (isVisible())
            Module1::PlacePromptWindow();
    });
}

void frmPrompt::Form_Load()
{
    Module1::ReadScreenSize();
    AppState.ScrollInfo.cbSize = 28;
    AppState.ScrollInfo.fMask = 23;
    ScrollPoint.x = 0;

    PromptForm& f = *m_form;
    f.setWindowState(Qt::WindowMaximized);
    f.setGeometry(0, 0, AppState.ScreenWidth, AppState.ScreenHeight);
    const int W = f.width();
    const int H = f.height();

    // Loading sets the heights and the toolbar columns; the script's left and width, the marker's
    // top and all visibility wait for the display settings applied before every showing.
    const prompt::PromptLayout l = prompt::promptLayout({QSize(W, H)});
    f.RichTextBox1.resize(f.RichTextBox1.width(), l.script.height());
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
    if (AppState.MirrorOn)
        Module1::LayOutReadingArea();
}

void frmPrompt::cmdHide_Click() { Module1::SetToolbarHidden(true); }

frmPrompt::~frmPrompt() = default;
