#include "platform/RichTextBox.h"

#include "document/PastedContent.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace platform {

namespace {

// The formats a paste can use. Anything else on offer (images, office formats) is not read.
const char* const usableFormats[] = {"text/html", "text/plain"};

bool isPasteKey(const QKeyEvent& event)
{
    // Ctrl+Shift+Insert is X11's paste of the primary selection; here it pastes the clipboard.
    return event.matches(QKeySequence::Paste) ||
           (event.key() == Qt::Key_Insert && event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier));
}

// The first local file a drop offers, or nothing.
QString droppedFile(const QMimeData& source)
{
    if (!source.hasUrls())
        return QString();
    for (const QUrl& url : source.urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

} // namespace

void RichTextBox::dropEvent(QDropEvent* event)
{
    m_dropping = true;
    QTextEdit::dropEvent(event);
    m_dropping = false;
}

void RichTextBox::keyPressEvent(QKeyEvent* event)
{
    if (isPasteKey(*event)) {
        event->accept();
        pasteFromClipboard();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void RichTextBox::pasteFromClipboard()
{
    if (isReadOnly())
        return;
    // With no owner of the clipboard (nothing copied yet in this session, or the owner has quit)
    // the clipboard offers no data at all, which Qt's own paste does not survive.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    insertFromMimeData(clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr);
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    if (!source)
        return false;
    const QPointer<const QMimeData> alive(source);
    if (source->hasUrls() && alive)
        return true;
    for (const char* format : usableFormats) {
        const bool offered = source->hasFormat(QString::fromLatin1(format));
        if (!alive)
            return false;
        if (offered)
            return true;
    }
    return false;
}

void RichTextBox::insertFromMimeData(const QMimeData* source)
{
    if (source && m_dropping) {
        const QString file = droppedFile(*source);
        if (!file.isEmpty()) {
            // After the drop has ended: opening runs an event loop of its own, and the drag's
            // source should hear that its drop was taken first.
            QMetaObject::invokeMethod(
                this, [this, file] { emit FileDropped(file); }, Qt::QueuedConnection);
            return;
        }
    }
    if (!source || isReadOnly())
        return;
    // Reading from another program's clipboard runs the event loop; the owner may quit meanwhile
    // and its offer vanish. Everything is copied first, and a vanished offer pastes nothing.
    const QPointer<const QMimeData> alive(source);
    const QStringList offered = source->formats();
    if (!alive)
        return;
    auto copy = std::make_unique<QMimeData>();
    bool any = false;
    qint64 offeredBytes = 0;
    for (const char* name : usableFormats) {
        const QString format = QString::fromLatin1(name);
        if (!offered.contains(format))
            continue;
        const QByteArray data = source->data(format);
        if (!alive)
            return;
        if (data.isEmpty())
            continue;
        copy->setData(format, data);
        offeredBytes = std::max<qint64>(offeredBytes, data.size());
        any = true;
    }
    if (!any)
        return;
    // A paste is held to what Open takes: no more than a script file may hold ...
    if (offeredBytes > maxScriptFileBytes)
        return refuseTooTallLayout();
    // Only what the script holds and a save writes goes in: what shows is what is saved.
    const QTextDocumentFragment content = pastedContent(*copy, document()->defaultFont());
    if (content.isEmpty())
        return;
    // ... and no taller than the layout can finish, checked before anything changes.
    QTextDocument pasted;
    QTextCursor(&pasted).insertFragment(content);
    if (!pasteFitsTheLayout(pasted))
        return refuseTooTallLayout();
    QTextCursor cursor = textCursor();
    cursor.insertFragment(content);
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace platform
