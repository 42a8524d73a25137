#pragma once

#include <QObject>
#include <memory>

class FontForm;

// The Edit Selected Text dialog: modal, created afresh at each opening.
class frmFont : public QObject {
    Q_OBJECT
public:
    static frmFont& instance();

    // Shows the dialog modally over the prompt window's selection; returns when it has closed.
    void ShowModal();

private:
    frmFont() = default;
    ~frmFont() override;
    std::unique_ptr<FontForm> m_form;
    friend class FontForm;
};
