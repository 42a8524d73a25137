#include "format/SizeTextField.h"

bool SizeTextField::event(QEvent* event)
{
    // Everything the box does from inside the field's own events (keys, losing the focus) is a
    // consequence of typing.
    ++m_depth;
    const bool handled = QLineEdit::event(event);
    --m_depth;
    return handled;
}
