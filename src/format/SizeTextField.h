#pragma once

#include <QLineEdit>

// The text field of the font size box. The box chooses an entry by itself when typed text
// matches one (on Enter, or when the field loses the focus); the dialog asks this field whether
// a choice came from its own typing, which sets nothing.
class SizeTextField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    bool handlingTypedText() const { return m_depth > 0; }

protected:
    bool event(QEvent* event) override;

private:
    int m_depth = 0;
};
