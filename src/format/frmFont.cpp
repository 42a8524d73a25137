#include "format/frmFont.h"

#include <QWidget>

// Placeholder until the dialog is built: changes nothing.
class FontForm : public QWidget {};

frmFont& frmFont::instance()
{
    static frmFont* font = new frmFont;
    return *font;
}

void frmFont::ShowModal() {}

frmFont::~frmFont() = default;
