#pragma once

#include "prompt/frmPrompt.h"

#include "scriptview/OverlayOnView.h"

#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QWheelEvent;
class QWindow;

// The widgets of the prompt window while it is loaded. Positions are absolute pixels: the
// window's layout is computed by frmPrompt, not by a layout manager.
class PromptForm : public QWidget {
    Q_OBJECT
public:
    explicit PromptForm(frmPrompt& owner);
    ~PromptForm() override;

    // The showing activates the window at once, before whatever its caller does next; the window
    // manager's own activation of the same showing, whenever it comes, is not a second one.
    void activateOnShowing();

    QLabel lblReverse;
    platform::Slider Slider;
    QLabel lblForward;
    QPushButton cmdScroll;
    QPushButton cmdHide;
    QPushButton cmdTop;
    QPushButton cmdEnd;
    QPushButton cmdAll;
    QPushButton cmdSetup;
    QPushButton cmdOpen;
    QPushButton cmdSave;
    QPushButton cmdClose;
    platform::RichTextBox RichTextBox1;
    platform::Shape cueBackground;
    platform::Shape readerCue;
    platform::Timer Timer;
    platform::Timer Timer1;
    platform::Timer TimerFocus;
    // Where the slider stands, in the window's coordinates: always placed through this, since
    // over the script it is a child of the script's view. Declared after the slider and the
    // script, it goes first and takes the slider back into the window before the view goes.
    scriptview::OverlayOnView sliderPlace;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool wheelToFocus(QObject* watched, QWheelEvent* event);
    void focusWindowChanged(QWindow* now);
    void listInTaskBar(bool listed);
    void keepAbovePanels(bool active);
    bool arrowToSlider(QWidget* focus, const QKeyEvent* key);
    bool keyInAnotherWindow(QWidget* widget, const QKeyEvent* key);

    frmPrompt& m_owner;
    QPointer<QWindow> m_lastFocusWindow; // the program's window that has the focus, if any
    bool m_focusLeftProgram = false;     // another program has the focus
    bool m_activationPending = false;    // shown, and not yet activated since
    bool m_activatedByShowing = false;   // activated by the showing; the desktop's activation is still to come
    bool m_keptAbove = false;            // asked to stand above the desktop's other windows
    bool m_listedInTaskBar = false;      // listed while another program has the keyboard
    // The key press the window has acted on, until it has gone by. Its address alone does not tell
    // it: key presses handed back after a load arrive back to back, each made where the last one
    // was, before the mark can be cleared; the time and the key tell them apart.
    struct PreviewedKey {
        const QEvent* event = nullptr;
        quint64 timestamp = 0;
        int key = 0;
    };
    bool isPreviewed(const QKeyEvent* key) const;
    PreviewedKey m_previewedKey;
};
