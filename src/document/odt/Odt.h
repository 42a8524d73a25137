#pragma once

#include "document/office/ScriptWriter.h"

#include <QTextDocument>
#include <memory>
#include <vector>

namespace office {
class ZipPackage;
}

namespace odt {

// Whether the package is an OpenDocument text (ODT): it holds content.xml and a mimetype that
// names a text document.
bool isOdt(office::ZipPackage& package);

// Reads the document's text with what a script keeps of its formatting (see ScriptWriter and
// OdtBody). Throws office::Unreadable when the package is damaged or too large. `landmarks`,
// when given, receives its headings and bookmarks.
std::unique_ptr<QTextDocument> read(office::ZipPackage& package, std::vector<office::Landmark>* landmarks = nullptr);

// The parts of a package that the reading uses, already unpacked; the styles may be empty.
struct Parts {
    QByteArray content, styles;
};
std::unique_ptr<QTextDocument> read(const Parts& parts, std::vector<office::Landmark>* landmarks = nullptr);

} // namespace odt
