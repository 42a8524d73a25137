#pragma once

#include "Faults.h"

#include <QByteArray>
#include <QByteArrayView>
#include <memory>
#include <optional>

class QTextDocument;

namespace rtf {

// Where the RTF document in `bytes` begins: the offset of its opening brace when the bytes start
// (after an optional UTF-8 byte order mark and white space) with "{", optional white space and
// "\rtf". Nothing when they do not: then the bytes are no RTF. The one test of "is this RTF?".
std::optional<qsizetype> documentStart(QByteArrayView bytes);

// Reads RTF bytes into a new document. Never crashes, never hangs, and takes memory in proportion
// to its input whatever the bytes; input that cannot be read as RTF throws platform::AppError with
// a description that says what is wrong and at which byte.
//
// What the document holds:
// - one block per paragraph; a final \par just before the closing brace makes no empty paragraph;
// - a table row is one paragraph, its cells' text separated by tabs; list numbers and bullets are
//   the text they show;
// - character formats carry the font family, the size in points, bold, italic, underline, strike
//   and the colour. The automatic colour (\cf0, or an index the colour table lacks) is no
//   foreground at all, so the control can paint it in a contrasting colour. The font table's
//   family (\froman, \fswiss, ...) is the format's style hint; \highlight, \cb and \chcbpat are
//   its background;
// - pictures are images in the text (see Pictures.h and PictureProperties.h): PNG and JPEG are
//   shown, any other kind shows as an empty frame of its size and keeps its RTF group;
// - a block's own character format is that of its paragraph mark: it gives an empty line its height;
// - indents and spacing in pixels at 96 dpi (15 twips each), which the writer turns back exactly.
// Headers, footers, footnotes, objects (other than their result), field instructions and hidden
// text are not read. Groups nested more than a thousand deep are skipped whole. A closing
// brace too many in the middle of a file does not end it when more RTF follows.
// `faults`, when given, receives the damage read around (see Faults.h): a file cut off, \bin data
// past its end, nesting too deep. What was read before and after the damage is in the document.
std::unique_ptr<QTextDocument> read(const QByteArray& bytes, Faults* faults = nullptr);

// Writes a document as RTF: ASCII only, a font table of the fonts used with their families, a
// colour table whose entry 0 is the automatic colour, pictures as \pict groups. The output ends with the last paragraph, a line
// break, "}" and a line break, so no text stands directly before the final brace.
QByteArray write(const QTextDocument& document);

// The RTF write() gives a document that holds only the last paragraph of `document`, emptied, with
// the font 0 and colour 1 of the whole document's RTF. RTF put after the last paragraph's end in
// write(document) reads after that paragraph in this as it would there: a long document's ending
// can be rewritten without writing the whole document.
QByteArray writeTail(const QTextDocument& document);

} // namespace rtf
