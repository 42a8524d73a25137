#include "app/Application.h"

#include "document/AppError.h"
#include "platform/Shell.h"

#include <QFont>
#include <exception>

void Application::setIdentity()
{
    // The application name is also the class part of WM_CLASS on X11, which the desktop entry's
    // StartupWMClass names; the desktop file name ties the windows to that entry on Wayland.
    QCoreApplication::setApplicationName(QStringLiteral("Lectavo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LECTAVO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(LECTAVO_APP_ID));
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setIdentity();
    // The program ends through Exit or the main window's close box, not when a window hides.
    setQuitOnLastWindowClosed(false);
    // The windows are laid out in fixed pixels; a compact dialog font keeps every caption inside
    // its button.
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const platform::AppError& error) {
        platform::messageBox(error.description, platform::MessageIcon::Stop, QStringLiteral("Error"));
    } catch (const std::exception& error) {
        platform::messageBox(QString::fromLocal8Bit(error.what()), platform::MessageIcon::Stop, QStringLiteral("Error"));
    } catch (...) {
        platform::messageBox(QStringLiteral("An unexpected error occurred."), platform::MessageIcon::Stop,
                             QStringLiteral("Error"));
    }
    return false;
}
