#pragma once

#include "TestSupport.h"
#include "format/frmFont.h"
#include "prefs/frmSetup.h"
#include "prompt/Display.h"
#include "state/Preferences.h"

// A loaded program with the prompt window on screen, holding a script of the given paragraphs.
inline void showPromptWith(const QString& plainText)
{
    Module1::LoadPreferences();
    frmPrompt& p = frmPrompt::instance();
    p.RichTextBox1().setPlainText(plainText);
    frmMain::instance().ShowPrompt();
    QCoreApplication::processEvents();
}

inline QString paragraphs(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Paragraph %1 of a script long enough to scroll for a while.").arg(i);
    // The script carries its end marker already, so Start and End leave the document as it is.
    lines << QStringLiteral("__END__");
    return lines.join(QLatin1Char('\n'));
}
