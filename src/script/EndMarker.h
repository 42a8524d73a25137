#pragma once

#include <QString>

namespace platform {
class RichTextBox;
}

namespace script {

inline const QString endMarkerWord = QStringLiteral("__END__");
inline const QString endMarkerBlock =
    QStringLiteral("\\fs144\\par\\par\\par\\par\\par\\par\\par \\viewkind4\\uc1\\pard\\cf1\\f0\\fs144 __END__}");

// The marker rule on RTF text: returns the text unchanged when it holds the word, else the text
// cut before the character that precedes its last brace, with the block appended.
QString withEndMarker(const QString& rtf);

// Adds the end-marker block to the script unless its RTF already holds the marker word.
void appendEndMarker(platform::RichTextBox& script);

} // namespace script
