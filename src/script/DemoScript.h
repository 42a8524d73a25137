#pragma once

#include <QString>

namespace script {

// The built-in demonstration: the prompt window's shortcuts, sample prose to scroll, and the end
// marker word of its own (so no marker block is ever appended to it). The same text every time.
QString demonstrationRtf();

// Test seam: the demonstration loads this document instead of its own; "" restores its own.
void setDemonstrationRtfForTesting(const QString& rtf);

} // namespace script
