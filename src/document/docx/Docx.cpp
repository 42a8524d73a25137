#include "Docx.h"

#include "DocxBody.h"
#include "DocxNumbering.h"
#include "DocxStyles.h"
#include "document/office/Limits.h"
#include "document/office/ZipPackage.h"

namespace docx {

namespace {

const QString DocumentPart = QStringLiteral("word/document.xml");

QByteArray optionalPart(office::ZipPackage& package, const QString& name)
{
    return package.contains(name) ? package.read(name, office::MaxSmallPartBytes) : QByteArray();
}

} // namespace

bool isDocx(const office::ZipPackage& package) { return package.contains(DocumentPart); }

std::unique_ptr<QTextDocument> read(office::ZipPackage& package, std::vector<office::Landmark>* landmarks)
{
    Parts parts;
    parts.theme = optionalPart(package, QStringLiteral("word/theme/theme1.xml"));
    parts.styles = optionalPart(package, QStringLiteral("word/styles.xml"));
    parts.numbering = optionalPart(package, QStringLiteral("word/numbering.xml"));
    parts.document = package.read(DocumentPart, office::MaxPartBytes);
    return read(parts, landmarks);
}

std::unique_ptr<QTextDocument> read(const Parts& parts, std::vector<office::Landmark>* landmarks)
{
    QString majorFont, minorFont;
    if (!parts.theme.isEmpty())
        readThemeFonts(parts.theme, majorFont, minorFont);
    DocxStyles styles(parts.styles, majorFont, minorFont);
    DocxNumbering numbering(parts.numbering);

    auto document = std::make_unique<QTextDocument>();
    office::ScriptWriter writer(*document);
    DocxBody(styles, numbering, writer).read(parts.document);
    writer.finish();
    if (landmarks)
        *landmarks = writer.landmarks();
    return document;
}

} // namespace docx
