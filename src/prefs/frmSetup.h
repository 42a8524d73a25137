#pragma once

#include <QObject>
#include <QString>
#include <memory>

class SetupForm;

// The Setup dialog: reader cue and prompt background colour, modeless and without an owner.
// The object lives for the whole run; PendingBackColor survives every closing.
class frmSetup : public QObject {
    Q_OBJECT
public:
    static frmSetup& instance();

    bool isLoaded() const { return m_form != nullptr; }
    // Loads the dialog when it is closed, then brings it to the front.
    void Show();
    void closeIfOpen();

    QString PendingBackColor;

private:
    frmSetup() = default;
    ~frmSetup() override;
    std::unique_ptr<SetupForm> m_form;
    friend class SetupForm;
};
