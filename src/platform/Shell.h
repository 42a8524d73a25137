#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

enum class MessageIcon { None, Stop };

// A modal message box with one OK button. The text is shown as it stands, never read as markup.
void messageBox(const QString& text, MessageIcon icon, const QString& title);

// A modal question with Yes and No buttons, No the default, so that Enter or Escape answers No.
// Returns true only for Yes. The text is shown as it stands.
bool askYesNo(const QString& text, const QString& title);

// The desktop's default beep.
void beep();

// Hands a web address or "mailto:" link to the desktop. Returns false when nothing could open it.
bool shellOpen(const QString& url);

// Test seams: each replaces the real facility until set back to an empty function.
struct MessageBoxCall {
    QString text;
    MessageIcon icon;
    QString title;
};
void setMessageBoxForTesting(std::function<void(const MessageBoxCall&)> handler);
// Answers askYesNo: true for Yes.
void setQuestionForTesting(std::function<bool(const MessageBoxCall&)> handler);
void setBeepForTesting(std::function<void()> handler);
void setShellOpenForTesting(std::function<bool(const QString&)> handler);

} // namespace platform
