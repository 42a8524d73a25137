#include "prefs/frmSetup.h"

#include <QWidget>

// Placeholder until the dialog is built: shows nothing.
class SetupForm : public QWidget {};

frmSetup& frmSetup::instance()
{
    static frmSetup* setup = new frmSetup;
    return *setup;
}

void frmSetup::Show() {}
void frmSetup::closeIfOpen() { m_form.reset(); }

frmSetup::~frmSetup() = default;
