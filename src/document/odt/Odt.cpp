#include "Odt.h"

#include "OdtBody.h"
#include "OdtStyles.h"
#include "document/office/Limits.h"
#include "document/office/Unreadable.h"
#include "document/office/XmlPart.h"
#include "document/office/ZipPackage.h"

namespace odt {

namespace {

const QString ContentPart = QStringLiteral("content.xml");

} // namespace

bool isOdt(office::ZipPackage& package)
{
    if (!package.contains(ContentPart) || !package.contains(QStringLiteral("mimetype")))
        return false;
    const QByteArray type = package.read(QStringLiteral("mimetype"), 256).trimmed();
    // A text document or its template; a spreadsheet or a drawing is no script.
    return type == "application/vnd.oasis.opendocument.text" || type == "application/vnd.oasis.opendocument.text-template" ||
           type == "application/vnd.oasis.opendocument.text-master";
}

std::unique_ptr<QTextDocument> read(office::ZipPackage& package, std::vector<office::Landmark>* landmarks)
{
    Parts parts;
    if (package.contains(QStringLiteral("styles.xml")))
        parts.styles = package.read(QStringLiteral("styles.xml"), office::MaxSmallPartBytes);
    parts.content = package.read(ContentPart, office::MaxPartBytes);
    return read(parts, landmarks);
}

std::unique_ptr<QTextDocument> read(const Parts& parts, std::vector<office::Landmark>* landmarks)
{
    OdtStyles styles;
    if (!parts.styles.isEmpty()) {
        office::XmlPart xml(parts.styles, QStringLiteral("styles.xml"));
        styles.read(xml, QStringLiteral("master-styles"));
    }
    auto document = std::make_unique<QTextDocument>();
    office::ScriptWriter writer(*document);
    office::XmlPart xml(parts.content, ContentPart);
    styles.read(xml, QStringLiteral("body"));
    bool found = false;
    while (!found && xml.next())
        found = xml.isStart() && xml.name() == u"text";
    if (!found)
        office::damaged(QStringLiteral("content.xml holds no text document"));
    OdtBody(styles, writer).read(xml);
    writer.finish();
    if (landmarks)
        *landmarks = writer.landmarks();
    return document;
}

} // namespace odt
