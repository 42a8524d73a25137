#include "operator/frmOperator.h"

#include "operator/OperatorCanvas.h"
#include "operator/StoryList.h"
#include "platform/Activation.h"
#include "platform/Screen.h"
#include "prompt/Actions.h"
#include "prompt/PromptMarkers.h"
#include "prompt/PromptTiming.h"
#include "prompt/PromptView.h"
#include "prompt/ScrollEngine.h"
#include "prompt/Timing.h"
#include "state/Preferences.h"
#include "widgets/Artwork.h"
#include "widgets/FormLifetime.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

const QString none = QStringLiteral("–");

QString secondsText(const std::optional<double>& seconds) { return seconds ? prompt::durationText(*seconds) : none; }

// How far a fitted speed ends from the time asked for, as the operator would say it.
QString fitText(const prompt::SpeedFit& fit)
{
    const double off = std::abs(fit.error);
    if (off < 0.05)
        return QStringLiteral("Speed %1 ends on time").arg(fit.sliderValue);
    const QString amount = off < 60 ? QStringLiteral("%1 s").arg(off, 0, 'f', 1) : prompt::durationText(off);
    return QStringLiteral("Speed %1 ends %2 %3")
        .arg(fit.sliderValue)
        .arg(amount, fit.error > 0 ? QStringLiteral("late") : QStringLiteral("early"));
}

} // namespace

// The window's widgets while it is loaded.
class OperatorForm : public QWidget {
public:
    explicit OperatorForm(frmOperator& owner) : QWidget(nullptr, Qt::Window), m_owner(owner)
    {
        setObjectName(QStringLiteral("frmOperator"));
        setWindowTitle(QStringLiteral("Operator View"));
        setWindowIcon(artwork::icon());
        // Showing the view leaves the keyboard with the prompt, where the talent's keys work.
        setAttribute(Qt::WA_ShowWithoutActivating);

        auto* figures = new QHBoxLayout;
        for (QLabel* label : {&lblState, &lblSpeed, &lblElapsed, &lblLeft, &lblWordsPerMinute, &lblTotal}) {
            label->setParent(this);
            figures->addWidget(label);
        }
        figures->addStretch();
        QFont large = lblLeft.font();
        large.setPointSizeF(large.pointSizeF() * 1.6);
        large.setBold(true);
        for (QLabel* label : {&lblElapsed, &lblLeft, &lblWordsPerMinute})
            label->setFont(large);
        // The rest of the line and the fit result are read at a glance from the operator's
        // chair too: larger than a dialog's small print.
        QFont readable = lblState.font();
        readable.setPointSizeF(readable.pointSizeF() * 1.3);
        for (QLabel* label : {&lblState, &lblSpeed, &lblTotal, &lblFit})
            label->setFont(readable);

        auto* fit = new QHBoxLayout;
        lblFitTo.setText(QStringLiteral("Fit to"));
        txtFit.setPlaceholderText(QStringLiteral("m:ss"));
        txtFit.setMaximumWidth(90);
        txtFit.setAccessibleName(QStringLiteral("Duration to fit"));
        lblFitTo.setBuddy(&txtFit);
        cmdFit.setText(QStringLiteral("Fit"));
        for (QWidget* w : std::initializer_list<QWidget*>{&lblFitTo, &txtFit, &cmdFit, &lblFit}) {
            w->setParent(this);
            fit->addWidget(w);
        }
        fit->addStretch();

        canvas.setParent(this);
        canvas.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

        auto* run = new QHBoxLayout;
        const std::pair<QPushButton*, const char*> buttons[] = {
            {&cmdScroll, "Start Scroll"}, {&cmdSlower, "Slower"}, {&cmdFaster, "Faster"}, {&cmdTop, "Top"}, {&cmdEnd, "End"}};
        for (const auto& [button, caption] : buttons) {
            button->setParent(this);
            button->setText(QString::fromLatin1(caption));
            button->setAutoDefault(false);
            run->addWidget(button);
        }
        run->addStretch();

        // The running order stands beside the script; without markers there is none to show.
        stories.setParent(this);
        stories.setVisible(false);
        stories.setMaximumWidth(320);
        auto* script = new QHBoxLayout;
        script->addWidget(&canvas, 1);
        script->addWidget(&stories);

        auto* column = new QVBoxLayout(this);
        column->addLayout(figures);
        column->addLayout(fit);
        column->addLayout(script, 1);
        column->addLayout(run);
    }

    QLabel lblState, lblSpeed, lblElapsed, lblLeft, lblWordsPerMinute, lblTotal;
    QLabel lblFitTo;
    QLineEdit txtFit;
    QPushButton cmdFit;
    QLabel lblFit;
    OperatorCanvas canvas;
    StoryList stories;
    QPushButton cmdScroll, cmdSlower, cmdFaster, cmdTop, cmdEnd;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        m_owner.Form_QueryUnload();
    }

private:
    frmOperator& m_owner;
};

frmOperator& frmOperator::instance()
{
    static frmOperator* view = new frmOperator; // lives for the whole run
    return *view;
}

frmOperator::frmOperator()
{
    m_frame.setSingleShot(true);
    m_frame.setTimerType(Qt::PreciseTimer);
    connect(&m_frame, &QTimer::timeout, this, &frmOperator::Refresh);
    prompt::PromptTiming& timing = prompt::PromptTiming::instance();
    connect(&timing, &prompt::PromptTiming::Changed, this, &frmOperator::scheduleRefresh);
    connect(&timing, &prompt::PromptTiming::LayoutChanged, this, [this](const QRectF& rect) {
        if (isVisible())
            m_form->canvas.layoutChanged(rect);
    });
    // A screen connected gives the view a place; one taken away may leave it none. The prompt
    // settles on its screen first.
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::screenAdded, this, &frmOperator::followScreens, Qt::QueuedConnection);
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, &frmOperator::followScreens, Qt::QueuedConnection);
    }
}

frmOperator::~frmOperator() = default;

void frmOperator::watch(prompt::PromptView& prompt)
{
    if (m_prompt == &prompt)
        return;
    m_prompt = &prompt;
    connect(&prompt, &prompt::PromptView::VisibilityChanged, this, &frmOperator::promptShown);
    if (m_form)
        m_form->canvas.watch(prompt);
}

bool frmOperator::promptShows() const { return m_prompt && m_prompt->isVisible(); }

void frmOperator::Load()
{
    if (m_form)
        return;
    m_form = std::make_unique<OperatorForm>(*this);
    m_placed = false;
    if (m_prompt)
        m_form->canvas.watch(*m_prompt);
    wireEvents();
}

void frmOperator::Unload()
{
    m_frame.stop();
    widgets::unloadForm(m_form, *this);
}

void frmOperator::Show()
{
    Load();
    // Never under the full-screen prompt, where nobody would see it: on a screen the prompt does
    // not fill, or not at all until one is connected (followScreens).
    QScreen* screen = freeScreen();
    if (!screen) {
        Hide();
        return;
    }
    if (!m_placed || m_form->screen() == promptFills())
        placeOn(*screen);
    m_form->show();
    Refresh();
}

QScreen* frmOperator::promptFills()
{
    const frmOperator& view = instance();
    return view.promptShows() ? view.m_prompt->form().screen() : platform::promptScreen();
}

QScreen* frmOperator::freeScreen()
{
    QScreen* prompt = promptFills();
    QScreen* own = operatorScreen() ? operatorScreen()() : nullptr;
    if (own && own != prompt)
        return own;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary && primary != prompt)
        return primary;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != prompt)
            return screen;
    }
    return nullptr;
}

bool frmOperator::hasScreen() { return freeScreen() != nullptr; }

void frmOperator::followScreens()
{
    emit ScreensChanged();
    if (!Wanted() || !promptShows())
        return;
    if (freeScreen())
        Show();
    else
        Hide();
}

void frmOperator::giveKeyboardBack()
{
    // The presenter's keys and clicker act on the prompt; the view keeps the keyboard only while
    // the operator types a duration into it.
    if (m_form)
        m_form->txtFit.clearFocus();
    if (promptShows() && isVisible())
        platform::activate(m_prompt->form());
}

bool frmOperator::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_form)
        return false;
    if (event->type() == QEvent::MouseButtonRelease && watched != &m_form->txtFit) {
        // After the click has done its work (a button's action runs on this release).
        QMetaObject::invokeMethod(this, &frmOperator::giveKeyboardBack, Qt::QueuedConnection);
    } else if (event->type() == QEvent::KeyPress && watched == &m_form->txtFit &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        giveKeyboardBack();
        return true;
    }
    return false;
}

void frmOperator::Hide()
{
    m_frame.stop();
    if (m_form)
        m_form->hide();
}

bool frmOperator::isVisible() const { return m_form && m_form->isVisible(); }

QWidget& frmOperator::form() { return Load(), *m_form; }
QLabel& frmOperator::lblState() { return Load(), m_form->lblState; }
QLabel& frmOperator::lblSpeed() { return Load(), m_form->lblSpeed; }
QLabel& frmOperator::lblElapsed() { return Load(), m_form->lblElapsed; }
QLabel& frmOperator::lblLeft() { return Load(), m_form->lblLeft; }
QLabel& frmOperator::lblWordsPerMinute() { return Load(), m_form->lblWordsPerMinute; }
QLabel& frmOperator::lblTotal() { return Load(), m_form->lblTotal; }
QLineEdit& frmOperator::txtFit() { return Load(), m_form->txtFit; }
QPushButton& frmOperator::cmdFit() { return Load(), m_form->cmdFit; }
QLabel& frmOperator::lblFit() { return Load(), m_form->lblFit; }
OperatorCanvas& frmOperator::canvas() { return Load(), m_form->canvas; }
QPushButton& frmOperator::cmdScroll() { return Load(), m_form->cmdScroll; }
QPushButton& frmOperator::cmdSlower() { return Load(), m_form->cmdSlower; }
QPushButton& frmOperator::cmdFaster() { return Load(), m_form->cmdFaster; }
QPushButton& frmOperator::cmdTop() { return Load(), m_form->cmdTop; }
QPushButton& frmOperator::cmdEnd() { return Load(), m_form->cmdEnd; }
StoryList& frmOperator::lstStories() { return Load(), m_form->stories; }

void frmOperator::wireEvents()
{
    OperatorForm& f = *m_form;
    connect(&f.cmdScroll, &QPushButton::clicked, this, &frmOperator::cmdScroll_Click);
    connect(&f.cmdSlower, &QPushButton::clicked, this, &frmOperator::cmdSlower_Click);
    connect(&f.cmdFaster, &QPushButton::clicked, this, &frmOperator::cmdFaster_Click);
    connect(&f.cmdTop, &QPushButton::clicked, this, &frmOperator::cmdTop_Click);
    connect(&f.cmdEnd, &QPushButton::clicked, this, &frmOperator::cmdEnd_Click);
    connect(&f.cmdFit, &QPushButton::clicked, this, &frmOperator::cmdFit_Click);
    connect(&f.txtFit, &QLineEdit::returnPressed, this, [this] {
        cmdFit_Click();
        giveKeyboardBack();
    });
    // Clicks act and leave the keyboard where the presenter's keys work: the buttons and the
    // picture take no focus, and every release outside the duration entry gives the keyboard back.
    for (QWidget* child : f.findChildren<QWidget*>()) {
        child->setFocusPolicy(Qt::NoFocus);
        child->installEventFilter(this);
    }
    // The entry takes the focus only from a click into it: the window activated by the desktop
    // (its title bar, Alt+Tab) would otherwise hand it the keys the prompt's keys should be.
    f.txtFit.setFocusPolicy(Qt::ClickFocus);
    f.installEventFilter(this);
    if (m_prompt)
        m_prompt->takeKeysFrom(f);
    connect(&f.stories, &StoryList::storyChosen, this, &frmOperator::lstStories_Click);
}

bool frmOperator::Wanted() { return prefs::readOperatorView(); }

void frmOperator::setWanted(bool on)
{
    prefs::writeOperatorView(on);
    if (on && promptShows())
        Show();
    else if (!on)
        Hide();
    emit WantedChanged(on);
}

void frmOperator::Form_QueryUnload() { setWanted(false); }

void frmOperator::promptShown(bool shown)
{
    if (shown && Wanted())
        Show();
    else if (!shown)
        Hide();
}

std::function<QScreen*()>& frmOperator::operatorScreen()
{
    static std::function<QScreen*()> screen;
    return screen;
}

void frmOperator::setOperatorScreen(std::function<QScreen*()> screen) { operatorScreen() = std::move(screen); }

void frmOperator::placeOn(QScreen& screen)
{
    const QRect area = screen.availableGeometry();
    QRect frame(0, 0, area.width() * 3 / 5, area.height() * 4 / 5);
    frame.moveCenter(area.center());
    m_form->setScreen(&screen);
    m_form->setGeometry(frame);
    m_placed = true;
}

void frmOperator::scheduleRefresh()
{
    if (!isVisible() || m_frame.isActive())
        return;
    // No more than one picture per frame of the screen the view stands on.
    const QScreen* screen = m_form->screen();
    const double rate = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
    const qint64 frameMs = std::max<qint64>(1, std::llround(1000.0 / rate));
    const qint64 since = m_sinceRefresh.isValid() ? m_sinceRefresh.elapsed() : frameMs;
    m_frame.start(int(std::max<qint64>(0, frameMs - since)));
}

void frmOperator::Refresh()
{
    if (!m_form)
        return;
    m_sinceRefresh.start();
    prompt::PromptTiming& timing = prompt::PromptTiming::instance();
    OperatorForm& f = *m_form;
    if (!m_prompt || !m_prompt->isLoaded())
        return;
    const prompt::ScrollEngine& engine = m_prompt->engine();
    const prompt::Timing t = timing.timing();
    const int v = engine.speed();
    const bool scrolling = engine.running();
    // Labels repaint only when their text changes.
    f.lblState.setText(!scrolling ? QStringLiteral("Stopped")
                       : v == 0   ? QStringLiteral("Standing")
                                  : QStringLiteral("Scrolling"));
    f.lblSpeed.setText(QStringLiteral("Speed %1").arg(v));
    // A fit speaks of the speed it chose; changed since (a key, the remote, the slider), it no
    // longer says what the run will do.
    if (m_fittedSpeed != 0 && v != m_fittedSpeed) {
        f.lblFit.clear();
        m_fittedSpeed = 0;
    }
    f.lblElapsed.setText(QStringLiteral("Elapsed %1").arg(prompt::durationText(timing.elapsedSeconds())));
    f.lblLeft.setText(QStringLiteral("Left %1").arg(secondsText(t.secondsLeft)));
    f.lblWordsPerMinute.setText(
        QStringLiteral("%1 wpm").arg(t.wordsPerMinute ? QString::number(std::lround(*t.wordsPerMinute)) : none));
    f.lblTotal.setText(QStringLiteral("Total %1").arg(secondsText(t.totalSeconds)));
    f.cmdScroll.setText(engine.startStopCaption());
    prompt::PromptMarkers& markers = prompt::PromptMarkers::instance();
    f.stories.display(markers.stories(), markers.storyAtReadingHeight());
    f.canvas.refresh();
}

namespace {

// The view's buttons are a second toolbar of the prompt: they act through the same actions.
void runAction(const QString& name, const prompt::ActionParameters& parameters = {})
{
    prompt::Actions::instance().invoke(name, prompt::ActionSource::Toolbar, parameters);
}

} // namespace

void frmOperator::cmdScroll_Click() { runAction(QStringLiteral("scroll")); }
void frmOperator::cmdSlower_Click() { runAction(QStringLiteral("slower")); }
void frmOperator::cmdFaster_Click() { runAction(QStringLiteral("faster")); }
void frmOperator::cmdTop_Click() { runAction(QStringLiteral("top")); }
void frmOperator::cmdEnd_Click() { runAction(QStringLiteral("end")); }
void frmOperator::lstStories_Click(int index)
{
    runAction(QStringLiteral("marker"), prompt::ActionParameters::markerIndex(index));
}

void frmOperator::cmdFit_Click()
{
    const auto seconds = prompt::durationFromText(txtFit().text());
    if (!seconds) {
        lblFit().setText(QStringLiteral("Enter the time as m:ss"));
        m_fittedSpeed = 0;
        return;
    }
    const auto fit = prompt::PromptTiming::instance().fitToDuration(*seconds);
    if (fit)
        runAction(QStringLiteral("speed"), prompt::ActionParameters::speedValue(fit->sliderValue));
    lblFit().setText(fit ? fitText(*fit) : QStringLiteral("No script to fit"));
    m_fittedSpeed = fit ? fit->sliderValue : 0;
    Refresh();
}
