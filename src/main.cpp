#include "app/frmMain.h"

#include <QApplication>
#include <QFont>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lectavo"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    // The program ends through Exit or the main window's close box, not when a window hides.
    QApplication::setQuitOnLastWindowClosed(false);
    // The windows are laid out in fixed pixels; a compact dialog font keeps every caption inside
    // its button.
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    frmMain::instance().Show();
    return QApplication::exec();
}
