// Feeds arbitrary bytes to the DOCX or ODT reader (OFFICE_FORMAT_DOCX or _ODT): input that starts
// as a zip archive is read as a whole package, through the zip layer and its bounds; anything else
// is split at "\n--part--\n" into the parts the reader uses (DOCX: document, styles, numbering,
// theme, font table; ODT: content, styles), so that the mutations reach the XML readers without first having
// to pass a zip archive's checksums. The reader must throw Unreadable or give a document; and
// what it gives must hold no character a script cannot store.
#include "document/docx/Docx.h"
#include "document/odt/Odt.h"
#include "document/office/Unreadable.h"
#include "document/office/ZipPackage.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

namespace {

QList<QByteArray> splitParts(const QByteArray& bytes)
{
    QList<QByteArray> parts;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = bytes.indexOf("\n--part--\n", from);
        parts.append(bytes.mid(from, at < 0 ? -1 : at - from));
        if (at < 0)
            return parts;
        from = at + 10;
    }
}

std::unique_ptr<QTextDocument> readInput(const QByteArray& bytes)
{
    if (office::ZipPackage::looksLikeZip(bytes)) {
        office::ZipPackage package(bytes);
#if defined(OFFICE_FORMAT_DOCX)
        return docx::isDocx(package) ? docx::read(package) : nullptr;
#else
        return odt::isOdt(package) ? odt::read(package) : nullptr;
#endif
    }
    const QList<QByteArray> parts = splitParts(bytes);
#if defined(OFFICE_FORMAT_DOCX)
    docx::Parts p;
    p.document = parts.value(0);
    p.styles = parts.value(1);
    p.numbering = parts.value(2);
    p.theme = parts.value(3);
    p.fonts = parts.value(4);
    return docx::read(p);
#else
    odt::Parts p;
    p.content = parts.value(0);
    p.styles = parts.value(1);
    return odt::read(p);
#endif
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::unique_ptr<QTextDocument> document;
    try {
        document = readInput(bytes);
    } catch (const office::Unreadable& e) {
        if (e.reason.isEmpty()) {
            std::fprintf(stderr, "a refusal gave no reason\n");
            std::abort();
        }
        return 0;
    }
    if (!document)
        return 0;
    for (const QChar c : document->toRawText()) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != '\t') || u == 0xFFFE || u == 0xFFFF) {
            std::fprintf(stderr, "the document holds the control character U+%04X\n", unsigned(u));
            std::abort();
        }
    }
    return 0;
}
