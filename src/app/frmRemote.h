#pragma once

#include <QObject>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;
class RemoteForm;

// The "Remote Control" dialog: switches the network remote on and off and shows how to reach it,
// the address and a QR code that carries the pairing code. Modeless.
class frmRemote : public QObject {
    Q_OBJECT
public:
    static frmRemote& instance();

    bool isLoaded() const { return m_form != nullptr; }
    void Show();
    void Unload();
    QWidget& form();

    // Controls; reaching one loads the window (hidden) when it is not loaded.
    QCheckBox& chkEnabled();
    QCheckBox& chkNetwork();
    QLabel& lblAddress();
    QLabel& picCode();
    QLabel& lblStatus();
    QLabel& lblToken();
    QPushButton& cmdShowCode();
    QPushButton& cmdNewCode();
    QPushButton& cmdClose();

    void chkEnabled_Click();
    void chkNetwork_Click();
    void cmdShowCode_Click();
    void cmdNewCode_Click();
    void cmdClose_Click();

private:
    frmRemote() = default;
    ~frmRemote() override;
    void Load();
    void wireEvents();
    // Shows what the remote does now: on or off, where, how many phones are paired.
    void refresh();

    std::unique_ptr<RemoteForm> m_form;
};
