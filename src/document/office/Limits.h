#pragma once

#include <QtGlobal>

namespace office {

// Bounds on what a packed document may unpack to. A script of ten megabytes of text, formatted
// run by run, unpacks to a few tens of megabytes of XML; more than this is a bomb, or a document
// no prompt could lay out anyway.
inline constexpr qint64 MaxPartBytes = qint64(64) * 1024 * 1024;
// All the parts read from one file together: the text, its styles and its numbering.
inline constexpr qint64 MaxUnpackedBytes = qint64(96) * 1024 * 1024;
// Parts that only describe (styles, numbering, the kind of package) are small in any real file.
inline constexpr qint64 MaxSmallPartBytes = qint64(16) * 1024 * 1024;

// The XML of a real document nests a few dozen elements deep, tables in tables included.
inline constexpr int MaxXmlDepth = 256;
// One tag, with all its attributes; real ones are under a kilobyte.
inline constexpr qint64 MaxXmlTagBytes = 1024 * 1024;

// How far lists and styles may nest or refer to each other.
inline constexpr int MaxListLevels = 10;
inline constexpr int MaxStyleChain = 64;

} // namespace office
