#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class FontForm;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
namespace platform {
class Frame;
class Label;
class RichTextBox;
class Shape;
} // namespace platform
namespace prompt {
class PromptView;
} // namespace prompt

// The Edit Selected Text dialog: modal, created afresh at each opening from the recorded format
// of the script selection, and destroyed when it closes. OK gives the whole selection each
// attribute of the sample the operator changed; the others stay as they are in each run.
class frmFont : public QObject {
    Q_OBJECT
public:
    static frmFont& instance();

    // The prompt whose script's selection the dialog edits, handed at start-up. Without one there
    // is nothing to edit and the dialog does not open.
    void setPrompt(prompt::PromptView& prompt);

    // Shows the dialog modally over the prompt window's selection; returns when it has closed.
    void ShowModal();
    bool isLoaded() const { return m_form != nullptr; }
    QDialog& form();

    // Controls; reaching one loads the dialog (without showing it) when it is not loaded.
    QLabel& Label1();
    QComboBox& lstFontName();
    QLabel& Label2();
    QComboBox& lstFontSize();
    QCheckBox& chkBold();
    QCheckBox& chkItalic();
    QCheckBox& chkUnderline();
    QCheckBox& chkStrike();
    platform::Frame& Frame1();
    QLabel& lblSample();
    platform::Frame& Frame2();
    platform::Label& lblColor(int Index);
    platform::Shape& Shape1(int Index);
    QPushButton& cmdOK();
    QPushButton& cmdCancel();

    void Form_Load();
    void lstFontName_Click();
    void lstFontSize_Click();
    void chkBold_Click();
    void chkItalic_Click();
    void chkUnderline_Click();
    void chkStrike_Click();
    void lblColor_Click(int Index);
    void cmdOK_Click();
    void cmdCancel_Click();

    // Test seam: runs each time the dialog has been shown, from inside its modal loop, so a test
    // can look at it and close it. An empty function removes it.
    static void setShownHookForTesting(std::function<void()> hook);

private:
    frmFont() = default;
    ~frmFont() override;
    void Load();
    void wireEvents();
    platform::RichTextBox& script();
    // The steps of Form_Load, in its order.
    void fillLists();
    void selectRecordedName();
    void selectRecordedSize();
    void showRecordedStyle();
    void selectRecordedColour();

    // The attributes whose controls the operator changed since the dialog opened: OK applies these
    // and no others, so that a selection of mixed fonts, sizes or colours keeps what was not asked
    // to change.
    enum Attribute : unsigned {
        FontName = 1u << 0,
        FontSize = 1u << 1,
        Bold = 1u << 2,
        Italic = 1u << 3,
        Underline = 1u << 4,
        StrikeThru = 1u << 5,
        Colour = 1u << 6,
    };
    void noteChanged(Attribute attribute);
    void applyChangedAttributes();
    unsigned m_changed = 0;
    bool m_loading = false;

    QPointer<prompt::PromptView> m_prompt;
    std::unique_ptr<FontForm> m_form;
};
