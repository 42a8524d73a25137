#include "document/ScriptDocument.h"

#include "document/docx/Docx.h"
#include "document/odt/Odt.h"
#include "document/office/Unreadable.h"
#include "document/office/ZipPackage.h"
#include "document/AppError.h"
#include "document/PastedContent.h"
#include "document/ScriptLoad.h"
#include "document/rtf/Rtf.h"

#include <QDir>
#include <new>

namespace platform {

namespace {

std::unique_ptr<QTextDocument> rtfDocument(ScriptFile& file, const QString& path)
{
    rtf::Faults faults;
    std::unique_ptr<QTextDocument> document;
    try {
        document = readRtfDocument(file.bytes, &faults);
    } catch (const AppError& e) {
        throw AppError(e.number, QStringLiteral("Cannot open %1. %2").arg(QDir::toNativeSeparators(path), e.description));
    }
    file.bytes.clear();
    // Damage that left nothing to show is a file the control cannot load, not an empty script;
    // damage after readable text loads what was read.
    if (!faults.empty() && document->toPlainText().trimmed().isEmpty())
        cannotOpen(errors::BadFileFormat, path,
                   QStringLiteral("no text could be read from it, because %1").arg(rtf::describe(faults.front())));
    return document;
}

std::unique_ptr<QTextDocument> packageDocument(ScriptFile& file, const QString& path)
{
    try {
        office::ZipPackage package(file.bytes);
        std::unique_ptr<QTextDocument> document;
        if (docx::isDocx(package))
            document = docx::read(package);
        else if (odt::isOdt(package))
            document = odt::read(package);
        else
            office::damaged(QStringLiteral("it is a zip archive, but no Word or OpenDocument text"));
        file.bytes.clear();
        return document;
    } catch (const office::Unreadable& e) {
        if (e.kind == office::Unreadable::Kind::TooLarge)
            cannotOpen(errors::OutOfMemory, path, QStringLiteral("the file is too large to open (%1)").arg(e.reason));
        cannotOpen(errors::BadFileFormat, path, QStringLiteral("the file is damaged (%1)").arg(e.reason));
    }
}

std::unique_ptr<QTextDocument> markupDocument(ScriptFile& file, const QFont& font)
{
    PageWithoutResources page;
    page.setDefaultFont(font);
    if (file.kind == ScriptFileKind::Html)
        page.setHtml(file.text);
    else
        page.setMarkdown(file.text);
    file.text.clear();
    return keptDocument(page, font);
}

} // namespace

std::unique_ptr<QTextDocument> readScriptDocument(ScriptFile& file, const QString& path, const QFont& font)
{
    try {
        switch (file.kind) {
        case ScriptFileKind::Rtf:
            return rtfDocument(file, path);
        case ScriptFileKind::Package:
            return packageDocument(file, path);
        case ScriptFileKind::Html:
        case ScriptFileKind::Markdown:
            return markupDocument(file, font);
        case ScriptFileKind::Text:
            break;
        }
    } catch (const std::bad_alloc&) {
        cannotOpen(errors::OutOfMemory, path, QStringLiteral("there is not enough memory to read it"));
    }
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font);
    document->setPlainText(file.text);
    file.text.clear();
    return document;
}

} // namespace platform
