#pragma once

#include "platform/CommonDialog.h"
#include "platform/RichTextBox.h"
#include "platform/Shape.h"
#include "platform/Slider.h"
#include "platform/Timer.h"
#include "prompt/PromptView.h"
#include "prompt/ScrollEngine.h"
#include "script/ScriptSession.h"

#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <memory>

class PromptForm;

// The full-screen prompt window. The object lives for the whole run and keeps its fields; its
// widgets exist while it is loaded. Reaching any control loads it (hidden), as the first use at
// start-up does when the stored speed is written into the slider. The capabilities beside it know
// it as a prompt::PromptView, handed to them at start-up.
class frmPrompt : public prompt::PromptView {
    Q_OBJECT
    // First of all: the names below refer to it.
    prompt::ScrollEngine m_engine;
    // The script's life cycle, on this window's script control and file dialog.
    script::ScriptSession m_script;

public:
    static frmPrompt& instance();

    bool isLoaded() const override { return m_form != nullptr; }
    void Load();
    void Unload();
    void Show();
    void Hide();
    bool isVisible() const override;
    QWidget& form() override;
    // While the prompt is shown, its keys (the key table, the clicker's when on) act from `window`
    // as well whenever that window is active, except while one of its entries takes text or a
    // dialog is up. For the windows that stand beside the prompt, such as the Operator View.
    void takeKeysFrom(QWidget& window) override;
    bool takesKeysFrom(const QWidget* window) const;

    // Controls, valid while loaded; each loads the window first when it is not.
    QLabel& lblReverse();
    platform::Slider& Slider();
    QLabel& lblForward();
    QPushButton& cmdScroll();
    QPushButton& cmdHide();
    QPushButton& cmdTop();
    QPushButton& cmdEnd();
    QPushButton& cmdAll();
    QPushButton& cmdSetup();
    QPushButton& cmdOpen();
    QPushButton& cmdSave();
    QPushButton& cmdClose();
    platform::RichTextBox& RichTextBox1();
    platform::RichTextBox& script() override { return RichTextBox1(); }
    platform::Shape& readerCue() override;
    platform::Shape& cueBackground();
    platform::Timer& Timer();
    platform::Timer& Timer1();
    platform::Timer& TimerFocus();
    // Where the slider stands in the window, and moving it there. Over the script the slider is a
    // child of the script's view, so its own position is not the window's.
    QRect sliderGeometry();
    void moveSlider(QPoint inWindow);

    // The file dialog all script operations share; its file name carries over between them.
    platform::CommonDialog CommonDialog1;
    // The owner of the script in RichTextBox1: its files, recovery copies and every flow that
    // replaces or writes it.
    script::ScriptSession& scriptSession() { return m_script; }

    // Layout
    void Form_Load();
    void Form_Activate();
    void cmdHide_Click();

    // Scroll engine: the engine of its own (prompt::ScrollEngine), under the window's names for
    // its accumulator and its handlers.
    prompt::ScrollEngine& engine() override { return m_engine; }
    static inline const QString& startScrollCaption = prompt::startScrollCaption;
    static inline const QString& stopScrollCaption = prompt::stopScrollCaption;
    POINTAPI& ScrollPoint = m_engine.point;  // the accumulator: where the view should be, unclamped
    POINTAPI& ReadPoint = m_engine.readBack; // where the view was when last read back
    void ApplySpeed();
    void Timer_Timer();
    void Timer1_Timer();
    void cmdScroll_Click();
    void cmdTop_Click();
    void cmdEnd_Click();
    void cmdClose_Click();
    void Slider_Change();
    void Slider_Scroll();
    void sendScrollPoint();
    void readScrollPoint();
    void stopScrollDirectly();
    // Moves the view to a scroll position (a marker) without stopping: a run goes on from there
    // at its speed.
    void jumpTo(std::int32_t position);

    // Operator input
    // Acts on a key through the key table; true when the key is used up (the clicker's keys).
    bool Form_KeyDown(int KeyCode, int Shift);
    void RichTextBox1_MouseDown(int Button, int Shift, int X, int Y);
    void RichTextBox1_MouseUp(int Button, int Shift, int X, int Y);
    void RichTextBox1_SelChange();
    void TimerFocus_Timer();
    void cmdAll_Click();
    void cmdSetup_Click();

    // Opening and saving
    void cmdOpen_Click();
    // A file dropped on the script: opened as the prompt's Open opens a chosen one.
    void RichTextBox1_FileDropped(const QString& path);
    void cmdSave_Click();

signals:
    // What the prompt asks of the windows above it, which it does not know: the main window
    // answers these from the start of the run.
    void SetupRequested();            // the Setup dialog, modeless
    void EditSelectedTextRequested(); // the Edit Selected Text dialog over the selection, modal
    void Closed();                    // the prompt has hidden itself; the main window returns

private:
    // What an Open leaves ready after a script came in: Start Scroll, Top and End, the text at its top.
    void readyAfterOpen();
    frmPrompt();
    ~frmPrompt() override;
    void wireEvents();

    std::unique_ptr<PromptForm> m_form;
    QList<QPointer<QWidget>> m_keyWindows;
};
