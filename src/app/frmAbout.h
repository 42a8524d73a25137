#pragma once

#include <QObject>
#include <memory>

class AboutForm;

// The About window: modeless, transient; created afresh at each showing.
class frmAbout : public QObject {
    Q_OBJECT
public:
    static frmAbout& instance();

    bool isLoaded() const { return m_form != nullptr; }
    void Show();
    void closeIfOpen();

private:
    frmAbout() = default;
    ~frmAbout() override;
    std::unique_ptr<AboutForm> m_form;
    friend class AboutForm;
};
