#include "platform/Activation.h"

#include "platform/LostWindows.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The program's windows, the one that had the keyboard most recently first.
std::vector<QPointer<QWidget>>& recentWindows()
{
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

QWidget* widgetOf(const QWindow* window)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == window)
            return w;
    }
    return nullptr;
}

void noteActive(QWindow* window)
{
    QWidget* widget = window ? widgetOf(window) : nullptr;
    if (!widget)
        return;
    auto& list = recentWindows();
    std::erase_if(list, [widget](const QPointer<QWidget>& w) { return w.isNull() || w == widget; });
    list.insert(list.begin(), widget);
}

} // namespace

void followActiveWindows()
{
    static bool following = false;
    if (following || !qApp)
        return;
    following = true;
    closeDialogsDestroyedFromOutside();
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, &noteActive);
    noteActive(QGuiApplication::focusWindow());
}

void activate(QWidget& window)
{
    window.raise();
    window.activateWindow();
}

QWidget* keyboardReturnWindow()
{
    for (const QPointer<QWidget>& w : recentWindows()) {
        // A popup or a tool tip never keeps the keyboard; a hidden window cannot take it.
        if (w && w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            return w;
    }
    return nullptr;
}

void returnKeyboard()
{
    // Asked even when the toolkit counts it active still: it learns of a lost focus late.
    if (QWidget* window = keyboardReturnWindow())
        activate(*window);
}

int execDialog(QDialog& dialog)
{
    followActiveWindows();
    const int result = dialog.exec();
    // Hidden already: what comes next is the window the operator opened the dialog from.
    returnKeyboard();
    return result;
}

} // namespace platform
