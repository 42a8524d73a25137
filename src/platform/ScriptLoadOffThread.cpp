#include "platform/ScriptLoadOffThread.h"

#include "document/AppError.h"
#include "document/ScriptLayout.h"
#include "platform/Activation.h"
#include "platform/InputHold.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPointer>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <memory>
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

} // namespace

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
        // As wide as its title needs besides the window manager's icon and buttons: sized to a
        // short file name's label alone, the title bar cut it to "Openi... script".
        const int titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(dialog->windowTitle());
        dialog->setMinimumWidth(std::max(dialog->sizeHint().width(), titleWidth * 3 / 2 + 200));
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
        throwLoadCancelled(request.path);
    turnPicturesIntoPixmaps(*outcome->document);
    return std::move(outcome->document);
}

} // namespace platform
