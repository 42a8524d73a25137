/*
 * Recognises OpenDocument text packages and builds a QTextDocument from them. Both read()
 * functions wrap their content in an XmlPart and hand it to readContent(), which loads the styles,
 * finds the text element and lets OdtBody write through a ScriptWriter. One reader passes through
 * content.xml from start to end, so the order of those steps is fixed.
 */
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

// Decides by the declared type alone and doesn't parse the content, so a true result says nothing
// about whether content.xml can be read.
bool isOdt(office::ZipPackage& package)
{
    if (!package.contains(ContentPart) || !package.contains(QStringLiteral("mimetype")))
        return false;
    const QByteArray type = package.read(QStringLiteral("mimetype"), 256).trimmed();
    // A text document or its template; a spreadsheet or a drawing is no script.
    return type == "application/vnd.oasis.opendocument.text" || type == "application/vnd.oasis.opendocument.text-template" ||
           type == "application/vnd.oasis.opendocument.text-master";
}

namespace {

// The document read from its styles and the XML of content.xml.
std::unique_ptr<QTextDocument> readContent(const QByteArray& stylesPart, office::XmlPart& xml,
                                           std::vector<office::Landmark>* landmarks)
{
    OdtStyles styles;
    if (!stylesPart.isEmpty()) {
        office::XmlPart stylesXml(stylesPart, QStringLiteral("styles.xml"));
        styles.read(stylesXml, QStringLiteral("master-styles"));
    }
    auto document = std::make_unique<QTextDocument>();
    office::ScriptWriter writer(*document);
    // Adds the styles of content.xml to those already loaded. The search below continues with the
    // same reader, so this has to come before the body.
    styles.read(xml, QStringLiteral("body"));
    bool found = false;
    // Testing found first keeps the reader on the text element's start, which is where OdtBody
    // takes over.
    while (!found && xml.next())
        found = xml.isStart() && xml.name() == u"text";
    if (!found)
        office::damaged(QStringLiteral("content.xml holds no text document"));
    // Fonts are declared before the body is written, so the writer knows their kinds when text
    // arrives.
    for (auto it = styles.fontKinds().cbegin(); it != styles.fontKinds().cend(); ++it)
        writer.declareFont(it.key(), it.value());
    OdtBody(styles, writer).read(xml);
    writer.finish();
    // Copied only after finish(), and only for a caller that passed a place for them.
    if (landmarks)
        *landmarks = writer.landmarks();
    return document;
}

} // namespace

std::unique_ptr<QTextDocument> read(office::ZipPackage& package, std::vector<office::Landmark>* landmarks)
{
    // Stays empty when the package has no styles.xml, and readContent() then uses the styles of
    // content.xml alone.
    QByteArray styles;
    if (package.contains(QStringLiteral("styles.xml")))
        styles = package.read(QStringLiteral("styles.xml"), office::MaxSmallPartBytes);
    // content.xml is read while it is unpacked.
    office::XmlPart content(package, ContentPart, office::MaxPartBytes);
    return readContent(styles, content, landmarks);
}

// Takes parts already in memory, so the size limits used for a package aren't applied here.
std::unique_ptr<QTextDocument> read(const Parts& parts, std::vector<office::Landmark>* landmarks)
{
    office::XmlPart content(parts.content, ContentPart);
    return readContent(parts.styles, content, landmarks);
}

} // namespace odt
