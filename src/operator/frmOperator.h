#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class OperatorCanvas;
class StoryList;
class OperatorForm;
class QLabel;
class QLineEdit;
class QPushButton;
class QScreen;
class QWidget;
namespace prompt {
class PromptView;
} // namespace prompt

// The Operator View: on the operator's own screen, the talent's screen as the prompt shows it,
// what comes next, the reading time, and the prompt's run controls. It goes with the prompt:
// shown when the prompt is shown (while the operator wants it) and hidden with it.
class frmOperator : public QObject {
    Q_OBJECT
public:
    static frmOperator& instance();

    // The prompt the view goes with and shows: handed once at start-up, before the view first
    // loads. Without one the view shows no prompt.
    void watch(prompt::PromptView& prompt);

    bool isLoaded() const { return m_form != nullptr; }
    void Load();
    void Unload();
    void Show();
    void Hide();
    bool isVisible() const;
    QWidget& form();

    // Controls; reaching one loads the window (hidden) when it is not loaded.
    QLabel& lblState();
    QLabel& lblSpeed();
    QLabel& lblElapsed();
    QLabel& lblLeft();
    QLabel& lblWordsPerMinute();
    QLabel& lblTotal();
    QLineEdit& txtFit();
    QPushButton& cmdFit();
    QLabel& lblFit();
    OperatorCanvas& canvas();
    QPushButton& cmdScroll();
    QPushButton& cmdSlower();
    QPushButton& cmdFaster();
    QPushButton& cmdTop();
    QPushButton& cmdEnd();
    StoryList& lstStories(); // the running order: shown while the script has markers

    // Whether the view goes with the prompt, as stored under "OperatorView". Switching it on while
    // the prompt is on screen shows the view at once; off hides it.
    static bool Wanted();
    void setWanted(bool on);

    // Where the view first opens: on the screen this names (the main window's, which the start-up
    // wiring tells), the primary screen when it names none.
    static void setOperatorScreen(std::function<QScreen*()> screen);
    // The screen the view takes: one the prompt does not fill (the operator's own when it can),
    // none on a desktop of one screen.
    static QScreen* freeScreen();
    static bool hasScreen();
    // Screens came or went, or the prompt moved to another: the view follows (it appears by itself
    // on a screen newly connected, and goes while there is none).
    void followScreens();

    // Brings the figures and the picture up to date now; the view otherwise does it by itself,
    // at most once per frame of its screen.
    void Refresh();

    void cmdScroll_Click();
    void cmdSlower_Click();
    void cmdFaster_Click();
    void cmdTop_Click();
    void cmdEnd_Click();
    void cmdFit_Click();
    // A click on a story of the running order: the prompt goes there without stopping.
    void lstStories_Click(int index);
    // The close box: the operator no longer wants the view.
    void Form_QueryUnload();

signals:
    void WantedChanged(bool on);
    void ScreensChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmOperator();
    ~frmOperator() override;
    void wireEvents();
    void promptShown(bool shown);
    void scheduleRefresh();
    void placeOn(QScreen& screen);
    void giveKeyboardBack();
    static QScreen* promptFills();
    static std::function<QScreen*()>& operatorScreen();
    bool promptShows() const;

    QPointer<prompt::PromptView> m_prompt;
    std::unique_ptr<OperatorForm> m_form;
    QTimer m_frame;
    QElapsedTimer m_sinceRefresh;
    bool m_placed = false;
    int m_fittedSpeed = 0; // the speed the fit result speaks of; 0 while it shows none
};
