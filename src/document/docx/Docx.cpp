/*
 * Builds a QTextDocument from the parts of a DOCX package. The two read functions differ in where
 * the XML comes from, a package unpacked here or parts already in memory, and both end in
 * readBody. There the order counts: the theme's fonts go into the styles, the font table is
 * declared to the writer, then DocxBody sends the body through styles and numbering into the
 * writer.
 */
#include "Docx.h"

#include "DocxBody.h"
#include "DocxNumbering.h"
#include "DocxStyles.h"
#include "document/office/Limits.h"
#include "document/office/XmlPart.h"
#include "document/office/ZipPackage.h"

namespace docx {

namespace {

const QString DocumentPart = QStringLiteral("word/document.xml");

QByteArray optionalPart(office::ZipPackage& package, const QString& name)
{
    return package.contains(name) ? package.read(name, office::MaxSmallPartBytes) : QByteArray();
}

// word/fontTable.xml: each font's family, the kind of face that stands in where it is missing.
void declareFonts(const QByteArray& fonts, office::ScriptWriter& writer)
{
    office::XmlPart xml(fonts, QStringLiteral("word/fontTable.xml"));
    // Carried from one element to the next: a family element stands inside its font element, so
    // the name read last is the one it belongs to.
    QString name;
    while (xml.next()) {
        if (!xml.isStart())
            continue;
        if (xml.name() == u"font")
            name = xml.attribute(u"name").left(256).toString();
        else if (xml.name() == u"family")
            writer.declareFont(name, office::fontKindByFamily(xml.attribute(u"val")));
    }
}

// The document read from the parts that describe it and the XML of its body.
std::unique_ptr<QTextDocument> readBody(const Parts& parts, office::XmlPart& body, std::vector<office::Landmark>* landmarks)
{
    QString majorFont, minorFont;
    if (!parts.theme.isEmpty())
        readThemeFonts(parts.theme, majorFont, minorFont);
    // Without a theme part both font names are still empty here.
    DocxStyles styles(parts.styles, majorFont, minorFont);
    DocxNumbering numbering(parts.numbering);

    // Declared before the writer, which works on it by reference, so that it outlives the writer.
    auto document = std::make_unique<QTextDocument>();
    office::ScriptWriter writer(*document);
    if (!parts.fonts.isEmpty())
        declareFonts(parts.fonts, writer);
    DocxBody(styles, numbering, writer).read(body);
    writer.finish();
    if (landmarks)
        *landmarks = writer.landmarks();
    return document;
}

} // namespace

bool isDocx(const office::ZipPackage& package) { return package.contains(DocumentPart); }

std::unique_ptr<QTextDocument> read(office::ZipPackage& package, std::vector<office::Landmark>* landmarks)
{
    // parts.document stays empty here, as readBody takes the body as an XmlPart of its own and
    // does not look at that field.
    Parts parts;
    parts.theme = optionalPart(package, QStringLiteral("word/theme/theme1.xml"));
    parts.styles = optionalPart(package, QStringLiteral("word/styles.xml"));
    parts.numbering = optionalPart(package, QStringLiteral("word/numbering.xml"));
    parts.fonts = optionalPart(package, QStringLiteral("word/fontTable.xml"));
    // The body is read while it is unpacked.
    office::XmlPart body(package, DocumentPart, office::MaxPartBytes);
    return readBody(parts, body, landmarks);
}

std::unique_ptr<QTextDocument> read(const Parts& parts, std::vector<office::Landmark>* landmarks)
{
    office::XmlPart body(parts.document, DocumentPart);
    return readBody(parts, body, landmarks);
}

} // namespace docx
