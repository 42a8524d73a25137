#include "platform/ScriptLoad.h"

#include "platform/Activation.h"
#include "platform/AppError.h"
#include "platform/InputHold.h"
#include "platform/LayoutEstimate.h"
#include "platform/ScriptDocument.h"
#include "platform/ScriptLayout.h"
#include "platform/TextFileLoader.h"
#include "platform/rtf/Rtf.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPixmap>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTextFormat>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

// A load that ends within this time shows no dialog: the wait cursor says enough.
constexpr int ProgressDialogDelayMs = 500;
constexpr int ProgressRefreshMs = 50;

std::function<void(ScriptLoadStage)>& loadObserver()
{
    static std::function<void(ScriptLoadStage)> observer;
    return observer;
}

[[noreturn]] void throwCancelled(const QString& path)
{
    throw AppError(errors::Cancelled, QStringLiteral("Opening %1 was cancelled.").arg(QDir::toNativeSeparators(path)));
}

void enterStage(ScriptLoadProgress& progress, ScriptLoadStage stage, const QString& path)
{
    progress.stage = int(stage);
    if (loadObserver())
        loadObserver()(stage);
    if (progress.cancelled)
        throwCancelled(path);
}

// What the control would impose on the document when given it, imposed now, before the layout.
void takeControlDefaults(QTextDocument& document, const ScriptLoadRequest& request)
{
    document.setDefaultFont(request.font);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(request.wrapMode);
    document.setDefaultTextOption(option);
}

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

// Painted from an image, a picture would be turned into a pixmap again at every repaint: while
// the prompt scrolls, many times a second. Each becomes a pixmap once.
void turnPicturesIntoPixmaps(QTextDocument& document)
{
    for (const QUrl& name : pictureNames(document)) {
        QVariant resource = document.resource(QTextDocument::ImageResource, name);
        if (resource.userType() != QMetaType::QImage)
            continue;
        QImage image = resource.value<QImage>();
        // The image's one owner now, it becomes a pixmap without a copy of its pixels.
        resource.clear();
        document.addResource(QTextDocument::ImageResource, name, QVariant());
        document.addResource(QTextDocument::ImageResource, name, QPixmap::fromImage(std::move(image)));
    }
}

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
        return progress.bytesInAll > 0 ? int(200 * progress.bytesRead / progress.bytesInAll) : 0;
    case ScriptLoadStage::Building:
        return 200;
    case ScriptLoadStage::LayingOut:
        return 300 + progress.laidOutPermille * 7 / 10;
    }
    return 0;
}

} // namespace

std::unique_ptr<QTextDocument> readRtfDocument(const QByteArray& bytes, rtf::Faults* faults)
{
    std::unique_ptr<QTextDocument> document;
    try {
        document = rtf::read(bytes, faults);
    } catch (const AppError&) {
        throw;
    } catch (const std::bad_alloc&) {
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
            throwCancelled(path);
        document = request.rewrite(std::move(document));
        if (!document)
            document = std::make_unique<QTextDocument>();
        takeControlDefaults(*document, request);
    }
    // The script as it will be shown, rewrite and all: estimating a long one takes tens of
    // milliseconds, so once.
    refuseScriptTooTall(*document, request.width, path);
    preparePicturesForScreen(*document);

    enterStage(progress, ScriptLoadStage::LayingOut, path);
    useScriptLayout(*document);
    document->setPageSize(QSizeF(request.width, -1));
    const bool finished = layOutCompletely(*document, [&progress](double done) {
        progress.laidOutPermille = int(done * 1000);
        return !progress.cancelled;
    });
    if (!finished)
        throwCancelled(path);
    return document;
}

std::unique_ptr<QTextDocument> loadScriptOffThread(const ScriptLoadRequest& request)
{
    // One load at a time: a second one asked for while the first runs (by a timer, say) waits
    // for nothing and is refused.
    static bool loading = false;
    if (loading)
        throw AppError(
            errors::PathAccess,
            QStringLiteral("Cannot open %1: another script is still being opened.").arg(QDir::toNativeSeparators(request.path)));
    loading = true;
    const auto done = qScopeGuard([] { loading = false; });

    struct Outcome {
        ScriptLoadProgress progress;
        std::unique_ptr<QTextDocument> document;
        std::exception_ptr failure;
    };
    auto outcome = std::make_shared<Outcome>();
    QThread* home = QThread::currentThread();
    std::unique_ptr<QThread> worker(QThread::create([outcome, request, home] {
        try {
            std::unique_ptr<QTextDocument> document = buildLaidOutScript(request, outcome->progress);
            forgetThreadFonts(*document);
            document->moveToThread(home);
            outcome->document = std::move(document);
        } catch (...) {
            outcome->failure = std::current_exception();
        }
#if defined(__GLIBC__)
        // This thread's scratch (the file's bytes, the reader's buffers) was freed in an allocator
        // arena of its own, which keeps it from the system until told otherwise. The trim takes
        // ten milliseconds and more after a long script or a large picture: on a thread of its
        // own, it holds up neither the window nor the hand-over of the script.
        // Should no thread be had, the trim is done here rather than let the failure end the program.
        try {
            std::thread([] { malloc_trim(0); }).detach();
        } catch (const std::system_error&) {
            malloc_trim(0);
        }
#endif
    }));

    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    InputHold hold;
    // The owner deletes the dialog with itself, should it close under the load.
    QPointer<QProgressDialog> dialog;
    const QString fileName = QFileInfo(request.path).fileName();
    // Over the window the Open came from, which gets the focus back when the dialog closes.
    const QPointer<QWidget> owner = QApplication::activeWindow();
    QTimer showDialog;
    showDialog.setSingleShot(true);
    QObject::connect(&showDialog, &QTimer::timeout, [&] {
        dialog = new QProgressDialog(progressText(outcome->progress, fileName), QStringLiteral("Cancel"), 0, 1000, owner.data());
        dialog->setObjectName(QStringLiteral("scriptLoadProgress"));
        dialog->setWindowTitle(QStringLiteral("Opening a script"));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setMinimumDuration(0);
        dialog->setValue(progressValue(outcome->progress));
        hold.allow(dialog);
        QObject::connect(dialog, &QProgressDialog::canceled, [&] {
            outcome->progress.cancelled = true;
            dialog->setLabelText(QStringLiteral("Cancelling..."));
        });
        dialog->show();
    });
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, [&] {
        if (!dialog || outcome->progress.cancelled)
            return;
        dialog->setLabelText(progressText(outcome->progress, fileName));
        dialog->setValue(progressValue(outcome->progress));
    });

    worker->start();
    showDialog.start(ProgressDialogDelayMs);
    refresh.start(ProgressRefreshMs);
    loop.exec();
    // The loop also ends when the program quits under it: the load is then given up.
    if (!worker->isFinished())
        outcome->progress.cancelled = true;
    worker->wait();
    refresh.stop();
    showDialog.stop();
    // A window manager hands the focus on as it likes when the progress dialog goes; the operator's
    // keys belong to the window the Open came from.
    if (dialog) {
        delete dialog.data();
        returnKeyboard();
    }

    if (outcome->failure)
        std::rethrow_exception(outcome->failure);
    if (!outcome->document || outcome->progress.cancelled)
        throwCancelled(request.path);
    turnPicturesIntoPixmaps(*outcome->document);
    return std::move(outcome->document);
}

void setScriptLoadObserverForTesting(std::function<void(ScriptLoadStage)> observer) { loadObserver() = std::move(observer); }

} // namespace platform
