#pragma once

#include <QString>
#include <memory>

class QTextDocument;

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

// The marker rule on a script as a file loads it, before anything shows it: the document comes
// back as reading the rule's result on its RTF would make it (the same document where the RTF
// holds the word). Mostly the block's paragraphs are added to the document itself, without
// writing the whole script as RTF and reading it again.
std::unique_ptr<QTextDocument> withEndMarker(std::unique_ptr<QTextDocument> script);

// Adds the end-marker block to the script unless its RTF already holds the marker word. The
// script's owner (ScriptSession::appendEndMarker) counts this as the program's change, not one
// of the operator's to keep for recovery.
void appendEndMarker(platform::RichTextBox& script);

} // namespace script
