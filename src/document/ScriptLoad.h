#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QTextOption>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QTextDocument;

namespace rtf {
struct Fault;
}

namespace platform {

// A change loading makes to a script before the script is shown (the end marker, say): given the
// document as read, it returns the one to show, changed or replaced. It runs off the
// user-interface thread and works on its argument alone.
using ScriptRewrite = std::function<std::unique_ptr<QTextDocument>(std::unique_ptr<QTextDocument>)>;

// What a script file is loaded into: the control's default font and word wrap, and the width it
// will be shown at.
struct ScriptLoadRequest {
    QString path;
    QFont font;
    QTextOption::WrapMode wrapMode = QTextOption::WrapAtWordBoundaryOrAnywhere;
    int width = 0;
    ScriptRewrite rewrite;
};

enum class ScriptLoadStage { Reading, Building, LayingOut };

// How far a load has come, shared between the thread that loads and the one that shows it.
struct ScriptLoadProgress {
    std::atomic<int> stage{int(ScriptLoadStage::Reading)};
    std::atomic<qint64> bytesRead{0};
    std::atomic<qint64> bytesInAll{0};
    std::atomic<int> laidOutPermille{0};
    std::atomic<bool> cancelled{false};
};

// What the progress of a load says to the operator, for the file named `fileName`, and how far
// it has come, of 1000.
QString progressText(const ScriptLoadProgress& progress, const QString& fileName);
int progressValue(const ScriptLoadProgress& progress);

// Reads RTF into a new document; whatever the reader throws reaches the caller as an AppError.
std::unique_ptr<QTextDocument> readRtfDocument(const QByteArray& bytes, std::vector<rtf::Fault>* faults = nullptr);

// Throws when `document` would lay out taller than the layout can finish at `width`; names
// `path` in the message when there is one.
void refuseScriptTooTall(QTextDocument& document, double width, const QString& path);

// The whole of a load, on any thread: reads the file, builds the document, applies the rewrite
// and lays the document out at the request's width. Failures throw AppError as the control's
// FileName does; a cancel throws the AppError of a cancelled operation.
std::unique_ptr<QTextDocument> buildLaidOutScript(const ScriptLoadRequest& request, ScriptLoadProgress& progress);

// Throws the AppError of a cancelled load of the file at `path`.
[[noreturn]] void throwLoadCancelled(const QString& path);

// Painted from an image, a picture would be turned into a pixmap again at every repaint: while
// the prompt scrolls, many times a second. Each becomes a pixmap once, on the user-interface thread.
void turnPicturesIntoPixmaps(QTextDocument& document);

// Test seam: runs on the loading thread as each stage begins. An empty function ends it.
void setScriptLoadObserverForTesting(std::function<void(ScriptLoadStage)> observer);

} // namespace platform
