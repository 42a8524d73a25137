/*
 * Shows message boxes and Yes/No questions, beeps, and hands links to the desktop. Each of these
 * four operations first looks for a handler set by a test and uses the real facility only when
 * that handler is empty. A getter returns each handler's slot by reference, so the setter and the
 * operation share one variable. Both boxes are parented to the active window and run through
 * execDialog.
 */
#include "platform/Shell.h"

#include "platform/Activation.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace platform {

namespace {
// A static inside the function is built on first use, so a handler can be set at any moment, even
// while other statics are still being initialised.
std::function<void(const MessageBoxCall&)>& messageBoxSeam()
{
    static std::function<void(const MessageBoxCall&)> f;
    return f;
}
std::function<bool(const MessageBoxCall&)>& questionSeam()
{
    static std::function<bool(const MessageBoxCall&)> f;
    return f;
}
std::function<void()>& beepSeam()
{
    static std::function<void()> f;
    return f;
}
std::function<bool(const QString&)>& shellOpenSeam()
{
    static std::function<bool(const QString&)> f;
    return f;
}
} // namespace

void messageBox(const QString& text, MessageIcon icon, const QString& title)
{
    if (messageBoxSeam()) {
        messageBoxSeam()({text, icon, title});
        return;
    }
    QMessageBox box(icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Texts carry file names, and a name may hold "<b>" or "&amp;": never let the box guess markup.
    box.setTextFormat(Qt::PlainText);
    execDialog(box);
}

bool askYesNo(const QString& text, const QString& title)
{
    if (questionSeam())
        return questionSeam()({text, MessageIcon::None, title});
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // A question about replacing something is answered No unless the operator chooses Yes.
    box.setDefaultButton(QMessageBox::No);
    // Closing the box without pressing a button counts as this button, so a dismissed question is
    // a No.
    box.setEscapeButton(QMessageBox::No);
    return execDialog(box) == QMessageBox::Yes;
}

void beep()
{
    if (beepSeam()) {
        beepSeam()();
        return;
    }
    QApplication::beep();
}

bool shellOpen(const QString& url)
{
    if (shellOpenSeam())
        return shellOpenSeam()(url);
    // Strict parsing makes a malformed address an invalid QUrl instead of a repaired one, and
    // openUrl returns false for it.
    return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}

void setMessageBoxForTesting(std::function<void(const MessageBoxCall&)> handler) { messageBoxSeam() = std::move(handler); }
void setQuestionForTesting(std::function<bool(const MessageBoxCall&)> handler) { questionSeam() = std::move(handler); }
void setBeepForTesting(std::function<void()> handler) { beepSeam() = std::move(handler); }
void setShellOpenForTesting(std::function<bool(const QString&)> handler) { shellOpenSeam() = std::move(handler); }

} // namespace platform
