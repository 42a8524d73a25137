/*
 * Loads a script file into a QTextDocument that is already laid out, so that the user-interface
 * thread has little left to do when showing it. buildLaidOutScript takes the file through reading,
 * building and laying out in that order, and publishes how far it is in the atomics of
 * ScriptLoadProgress, which progressText and progressValue turn into words and a number. The
 * cancel flag in the same struct travels the other way and ends the load as a thrown AppError.
 * Pictures take two steps: converted during the load, then made into pixmaps by
 * turnPicturesIntoPixmaps on the user-interface thread.
 */
#include "document/ScriptLoad.h"

#include "document/AppError.h"
#include "document/LayoutEstimate.h"
#include "document/ScriptDocument.h"
#include "document/ScriptLayout.h"
#include "document/TextFileLoader.h"
#include "document/rtf/Rtf.h"

#include <QDir>
#include <QPixmap>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>
#include <memory>
#include <new>
#include <utility>

namespace platform {

namespace {

std::function<void(ScriptLoadStage)>& loadObserver()
{
    static std::function<void(ScriptLoadStage)> observer;
    return observer;
}

// The stage is published first, then the observer runs, then the cancel flag is read: an observer
// that sets the flag thus stops the load before the work of that stage begins.
void enterStage(ScriptLoadProgress& progress, ScriptLoadStage stage, const QString& path)
{
    progress.stage = int(stage);
    if (loadObserver())
        loadObserver()(stage);
    if (progress.cancelled)
        throwLoadCancelled(path);
}

// What the control would impose on the document when given it, imposed now, before the layout.
void takeControlDefaults(QTextDocument& document, const ScriptLoadRequest& request)
{
    document.setDefaultFont(request.font);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(request.wrapMode);
    document.setDefaultTextOption(option);
}

// A name is listed once for each image format that carries it, so one picture shown at two sizes
// appears twice. Both callers bear that: by the second visit the resource already has the wanted
// form and is skipped.
QList<QUrl> pictureNames(const QTextDocument& document)
{
    QList<QUrl> names;
    for (const QTextFormat& format : document.allFormats()) {
        if (format.isImageFormat() && !format.toImageFormat().name().isEmpty())
            names.append(QUrl(format.toImageFormat().name()));
    }
    return names;
}

// The screen shows pictures as pixmaps, which only the user-interface thread may make. Converted
// here to the pixel format a pixmap keeps, they become pixmaps there without another copy.
void preparePicturesForScreen(QTextDocument& document)
{
    for (const QUrl& name : pictureNames(document)) {
        const QVariant resource = document.resource(QTextDocument::ImageResource, name);
        if (resource.userType() != QMetaType::QImage)
            continue;
        QImage image = resource.value<QImage>();
        const QImage::Format screenFormat = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        if (image.format() != screenFormat)
            document.addResource(QTextDocument::ImageResource, name, image.convertToFormat(screenFormat));
    }
}

} // namespace

QString progressText(const ScriptLoadProgress& progress, const QString& fileName)
{
    switch (ScriptLoadStage(progress.stage.load())) {
    case ScriptLoadStage::Reading:
        return QStringLiteral("Reading %1: %2 of %3 MB")
            .arg(fileName)
            .arg(double(progress.bytesRead) / (1024 * 1024), 0, 'f', 1)
            .arg(double(progress.bytesInAll) / (1024 * 1024), 0, 'f', 1);
    case ScriptLoadStage::Building:
        return QStringLiteral("Reading %1: building the script").arg(fileName);
    case ScriptLoadStage::LayingOut:
        return QStringLiteral("Laying out %1 for the prompt").arg(fileName);
    }
    return fileName;
}

// Of 1000: reading the bytes is the first fifth, building the document the next tenth, the
// layout the rest.
int progressValue(const ScriptLoadProgress& progress)
{
    switch (ScriptLoadStage(progress.stage.load())) {
    case ScriptLoadStage::Reading:
        // The product is worked out in 64 bits: 50 MB of 200 MB gives 200 * 50 / 200 = 50. The
        // total is 0 until the first slice is reported, and stays 0 for an empty file, hence the
        // test before dividing.
        return progress.bytesInAll > 0 ? int(200 * progress.bytesRead / progress.bytesInAll) : 0;
    case ScriptLoadStage::Building:
        return 200;
    case ScriptLoadStage::LayingOut:
        // Half laid out is 500 permille: 300 + 500 * 7 / 10 = 650; a finished layout gives 1000.
        return 300 + progress.laidOutPermille * 7 / 10;
    }
    return 0;
}

std::unique_ptr<QTextDocument> readRtfDocument(const QByteArray& bytes, rtf::Faults* faults)
{
    std::unique_ptr<QTextDocument> document;
    try {
        document = rtf::read(bytes, faults);
    } catch (const AppError&) {
        throw;
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is itself a std::exception, so its handler has to stand before that one,
        // or a lack of memory would be reported as a bad file.
        throw AppError(errors::OutOfMemory, QStringLiteral("There is not enough memory to read this script."));
    } catch (const std::exception&) {
        throw AppError(errors::BadFileFormat, QStringLiteral("The RTF text could not be read."));
    }
    if (!document)
        throw AppError(errors::BadFileFormat, QStringLiteral("The RTF text could not be read."));
    return document;
}

void refuseScriptTooTall(QTextDocument& document, double width, const QString& path)
{
    // Refused before anything changes: a script the layout cannot finish would hang the program
    // with the operator's current script lost in it.
    if (estimatedLayoutHeight(document, width) <= MaxScriptLayoutHeight)
        return;
    if (path.isEmpty())
        throw AppError(errors::OutOfMemory, QStringLiteral("The script is too long for the prompt to show."));
    cannotOpen(errors::OutOfMemory, path, QStringLiteral("the script is too long for the prompt to show"));
}

std::unique_ptr<QTextDocument> buildLaidOutScript(const ScriptLoadRequest& request, ScriptLoadProgress& progress)
{
    const QString& path = request.path;
    enterStage(progress, ScriptLoadStage::Reading, path);
    ScriptFile file = readScriptFile(path, [&progress](qint64 done, qint64 all) {
        progress.bytesInAll = all;
        progress.bytesRead = done;
        return !progress.cancelled;
    });

    enterStage(progress, ScriptLoadStage::Building, path);
    std::unique_ptr<QTextDocument> document = readScriptDocument(file, path, request.font);
    takeControlDefaults(*document, request);

    if (request.rewrite) {
        if (progress.cancelled)
            throwLoadCancelled(path);
        document = request.rewrite(std::move(document));
        if (!document)
            document = std::make_unique<QTextDocument>();
        // Imposed again, since the rewrite may have returned a different document that never had
        // them; a null result has become an empty document by now.
        takeControlDefaults(*document, request);
    }
    // The script as it will be shown, rewrite and all: estimating a long one takes tens of
    // milliseconds, so once.
    refuseScriptTooTall(*document, request.width, path);
    preparePicturesForScreen(*document);

    enterStage(progress, ScriptLoadStage::LayingOut, path);
    // The layout has to be in place before anything lays the document out, so it precedes the page
    // size. A height of -1 means no pages: the text runs on in one column of the given width.
    useScriptLayout(*document);
    document->setPageSize(QSizeF(request.width, -1));
    const bool finished = layOutCompletely(*document, [&progress](double done) {
        progress.laidOutPermille = int(done * 1000);
        return !progress.cancelled;
    });
    if (!finished)
        throwLoadCancelled(path);
    return document;
}

void throwLoadCancelled(const QString& path)
{
    throw AppError(errors::Cancelled, QStringLiteral("Opening %1 was cancelled.").arg(QDir::toNativeSeparators(path)));
}

void turnPicturesIntoPixmaps(QTextDocument& document)
{
    for (const QUrl& name : pictureNames(document)) {
        QVariant resource = document.resource(QTextDocument::ImageResource, name);
        if (resource.userType() != QMetaType::QImage)
            continue;
        QImage image = resource.value<QImage>();
        // The image's one owner now, it becomes a pixmap without a copy of its pixels.
        resource.clear();
        // The document still holds a reference to the pixels through its resource entry;
        // overwriting the entry drops it.
        document.addResource(QTextDocument::ImageResource, name, QVariant());
        document.addResource(QTextDocument::ImageResource, name, QPixmap::fromImage(std::move(image)));
    }
}

// The observer has no lock, and enterStage reads it on the loading thread, so set it only while no
// load is running.
void setScriptLoadObserverForTesting(std::function<void(ScriptLoadStage)> observer) { loadObserver() = std::move(observer); }

} // namespace platform
