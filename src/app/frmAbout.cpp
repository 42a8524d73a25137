#include "app/frmAbout.h"

#include <QWidget>

// Placeholder until the window is built: shows nothing.
class AboutForm : public QWidget {};

frmAbout& frmAbout::instance()
{
    static frmAbout* about = new frmAbout;
    return *about;
}

void frmAbout::Show() {}
void frmAbout::closeIfOpen() { m_form.reset(); }

frmAbout::~frmAbout() = default;
