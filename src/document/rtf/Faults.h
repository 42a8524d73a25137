#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace rtf {

// Damage the reader met and read around. Each kind is reported once, at the first place it was met.
enum class FaultKind {
    BinaryPastEnd, // \binN claims more bytes than the file holds
    NestedTooDeep, // groups nested deeper than the reader follows; the deepest are skipped
    CutOff,        // the file ends before the brace that closes the document
};

struct Fault {
    FaultKind kind;
    qsizetype offset; // the byte where it was met

    friend bool operator==(const Fault&, const Fault&) = default;
};

using Faults = std::vector<Fault>;

// A phrase that finishes "no text could be read from it, because ...": "the file is cut off at
// byte 120, before the brace that closes it".
QString describe(const Fault& fault);

} // namespace rtf
