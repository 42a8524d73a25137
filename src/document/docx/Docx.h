#pragma once

#include "document/office/ScriptWriter.h"

#include <QTextDocument>
#include <memory>
#include <vector>

namespace office {
class ZipPackage;
}

namespace docx {

// Whether the package is a WordprocessingML document (DOCX): it holds word/document.xml.
bool isDocx(const office::ZipPackage& package);

// Reads the document's text with what a script keeps of its formatting (see ScriptWriter and
// DocxBody). Throws office::Unreadable when the package is damaged or too large. `landmarks`,
// when given, receives its headings and bookmarks.
std::unique_ptr<QTextDocument> read(office::ZipPackage& package, std::vector<office::Landmark>* landmarks = nullptr);

// The parts of a package that the reading uses, already unpacked; all but the document may be empty.
struct Parts {
    QByteArray document, styles, numbering, theme, fonts;
};
std::unique_ptr<QTextDocument> read(const Parts& parts, std::vector<office::Landmark>* landmarks = nullptr);

} // namespace docx
