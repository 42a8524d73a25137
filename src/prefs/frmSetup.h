#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;
class SetupForm;
namespace platform {
class Frame;
class Label;
class Shape;
class Slider;
} // namespace platform

// The Setup dialog: reader cue and prompt background colour, modeless and without an owner.
// The object lives for the whole run; PendingBackColor survives every closing. The widgets exist
// while the dialog is loaded and are made anew, with Form_Load, at each opening.
class frmSetup : public QObject {
    Q_OBJECT
public:
    static frmSetup& instance();

    bool isLoaded() const { return m_form != nullptr; }
    // Loads the dialog when it is closed, then brings it to the front.
    void Show();
    // Unloads the dialog (running Form_Unload) when it is loaded.
    void Unload();
    QWidget& form();

    // Controls; reaching one loads the dialog (hidden) when it is not loaded.
    platform::Frame& Frame1();
    QCheckBox& chkPosition();
    platform::Slider& SliderReaderCue();
    QLabel& Label1();
    platform::Frame& Frame2();
    platform::Label& lblColor(int Index);
    platform::Shape& Shape1(int Index);
    QPushButton& cmdSave();
    QPushButton& cmdClose();

    // The colour chosen and not yet saved, as decimal text.
    QString PendingBackColor;

    void Form_Load();
    void Form_Unload();
    void chkPosition_Click();
    void SliderReaderCue_Change();
    void SliderReaderCue_Scroll();
    void lblColor_Click(int Index);
    void cmdSave_Click();
    void cmdClose_Click();

private:
    frmSetup() = default;
    ~frmSetup() override;
    void Load();
    void wireEvents();

    std::unique_ptr<SetupForm> m_form;
};
