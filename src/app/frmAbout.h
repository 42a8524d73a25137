#pragma once

#include <QObject>
#include <QString>
#include <memory>

class AboutForm;
class QLabel;
class QPushButton;
class QWidget;
class QWindow;
namespace platform {
class Label;
}

// The About window: modeless and transient. It is created afresh at each showing and closes
// itself when another window of the program becomes active.
class frmAbout : public QObject {
    Q_OBJECT
public:
    static frmAbout& instance();

    bool isLoaded() const { return m_form != nullptr; }
    void Show();
    void Unload();
    QWidget& form();

    // Controls; reaching one loads the window (hidden) when it is not loaded.
    QLabel& Picture1();
    QLabel& lblAbout();
    platform::Label& lblURL();
    QLabel& lblSupport();
    QPushButton& cmdClose();
    platform::Label& lblEmail();

    // The build's own support addresses and notice line.
    static QString supportUrl();
    static QString supportEmail();
    static QString notice();

    void Form_Deactivate();
    void cmdClose_Click();
    void lblURL_Click();
    void lblEmail_Click();

private:
    frmAbout() = default;
    ~frmAbout() override;
    void Load();
    void wireEvents();
    void focusWindowChanged(QWindow* window);

    std::unique_ptr<AboutForm> m_form;
};
