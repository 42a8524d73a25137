#include "platform/RichTextBox.h"

#include "document/AppError.h"
#include "document/ScriptLoad.h"
#include "document/rtf/Rtf.h"
#include "platform/Color.h"
#include "platform/Keys.h"
#include "platform/RichTextBoxAttributes.h"
#include "platform/ScriptLoadOffThread.h"
#include "platform/ScrollBar.h"

#include <QDir>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>
#include <new>

namespace platform {

namespace {

QFont defaultScriptFont()
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(48);
    // Latin text needs no shaping; skipping it halves the time a long script takes to lay out.
    // Scripts that need shaping (Arabic, Devanagari, ...) are shaped all the same.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

int buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return vbLeftButton;
    case Qt::RightButton:
        return vbRightButton;
    case Qt::MiddleButton:
        return vbMiddleButton;
    default:
        return 0;
    }
}

} // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setContextMenuPolicy(Qt::NoContextMenu);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went would change the wrap width, and every change of width lays the
    // whole script out again.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBar(new ScrollBar(Qt::Vertical, this));
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The view fills its own background, and only where the editor draws: a scroll step copies
    // most of what it repaints from kept pixels, which the toolkit would otherwise fill first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The control paints all of itself too (its view and scroll bar cover it; see event()), so
    // that what lies beneath it, such as the prompt's cue strip along its edge, is not painted
    // first on every step of a run.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(defaultScriptFont());
    document()->setDefaultFont(font());

    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::noteSelection);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::noteSelection);
    // Any change of text or formatting, in whichever document the control shows.
    connect(this, &QTextEdit::textChanged, this, [this] { ++m_contentGeneration; });
    watchDocument();
    watchTheEditorsRepaints();
    setBackColor(m_backColor);
}

QString RichTextBox::TextRTF() const { return QString::fromLatin1(rtf::write(*document())); }

void RichTextBox::setTextRTF(const QString& rtf)
{
    if (rtf.isEmpty()) {
        replaceDocument(std::make_unique<QTextDocument>());
        return;
    }
    std::unique_ptr<QTextDocument> document = readRtfDocument(rtf.toLatin1());
    document->setDefaultFont(font());
    refuseScriptTooTall(*document, wrapWidth(), QString());
    replaceDocument(std::move(document));
}

QString RichTextBox::Text() const { return document()->toPlainText(); }

// Every character of the document but its closing paragraph mark becomes one character of the
// plain text: breaks and frame marks turn into line feeds, nothing is dropped.
qsizetype RichTextBox::TextLength() const { return document()->characterCount() - 1; }

void RichTextBox::setFileName(const QString& path)
{
    if (path.isEmpty()) {
        m_fileName.clear();
        return;
    }
    loadFile(path, {});
}

void RichTextBox::loadFile(const QString& path, const ScriptRewrite& rewrite)
{
    const ScriptLoadRequest request{path, font(), wordWrapMode(), wrapWidth(), rewrite};
    const QPointer<RichTextBox> alive(this);
    std::unique_ptr<QTextDocument> document = loadScriptOffThread(request);
    // The program went on meanwhile; a control closed with its window takes no script.
    if (!alive)
        throw AppError(errors::Cancelled, QString());
    replaceDocument(std::move(document));
    m_fileName = path;
}

void RichTextBox::replaceDocument(std::unique_ptr<QTextDocument> document)
{
    document->setDefaultFont(font());
    document->clearUndoRedoStacks();
    document->setModified(false);
    document->setParent(this);

    // The control's first document belongs to Qt's own machinery, which disposes of it.
    QTextDocument* old = this->document();
    if (old && old->parent() != this)
        old = nullptr;
    {
        const QScopedValueRollback<bool> quiet(m_replacing, true);
        // A change of wrap lays out again the document the control holds, down to where the view
        // stands: a long script typed into at its end took minutes, only to be thrown away. So
        // the wrap is changed with an empty document in the old one's place, unannounced, and the
        // new script comes in at the width its load laid it out for (wrapWidth), as it is.
        QTextDocument nothing;
        if (!wrapsAsHidden()) {
            const QSignalBlocker unannounced(this);
            setDocument(&nothing);
            wrapAtHiddenWidth();
        }
        setDocument(document.release());
        watchDocument();
        verticalScrollBar()->setValue(0);
    }
    // A long script takes tens of milliseconds to take apart: on a turn of the event loop of its
    // own, not on top of putting the new one in place.
    if (old)
        old->deleteLater();
    // The whole script is laid out now, never by Qt's lazy layout timer (see finishLayoutSoon).
    ensureFullLayout();
    // A layout finished on the loading thread asks for no repaint of its own, and the move to the
    // top copies the old script's pixels: everything shown is drawn anew.
    viewport()->update();
    ++m_contentGeneration;

    const QTextCursor cursor = textCursor();
    m_lastAnchor = cursor.anchor();
    m_lastPosition = cursor.position();
    emit SelChange();
}

bool RichTextBox::event(QEvent* event)
{
    // The control itself draws no frame; where neither the view nor the scroll bar covers it (only
    // while they are being placed), it shows the background of what holds it, as the toolkit
    // would paint it for a control that is not opaque.
    if (event->type() == QEvent::Paint) {
        const QWidget* holder = parentWidget() ? parentWidget() : this;
        while (!holder->isWindow() && !holder->autoFillBackground() && holder->parentWidget())
            holder = holder->parentWidget();
        QPainter painter(this);
        const QBrush background = holder->palette().brush(holder->backgroundRole());
        for (const QRect& part : static_cast<QPaintEvent*>(event)->region())
            painter.fillRect(part, background);
    }
    return QTextEdit::event(event);
}

void RichTextBox::noteSelection()
{
    if (m_replacing)
        return;
    const QTextCursor cursor = textCursor();
    if (cursor.anchor() == m_lastAnchor && cursor.position() == m_lastPosition)
        return;
    m_lastAnchor = cursor.anchor();
    m_lastPosition = cursor.position();
    emit SelChange();
}

void RichTextBox::setBackColor(std::int32_t color)
{
    m_backColor = color;
    const QColor background = colorFromValue(color);
    QPalette p = palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, contrastingColor(background));
    setPalette(p);
}

void RichTextBox::mousePressEvent(QMouseEvent* event)
{
    const int button = buttonCode(event->button());
    if (button != 0) {
        // A handler may run a modal dialog, or even close the window that holds the control.
        const QPointer<RichTextBox> alive(this);
        const QPoint at = event->position().toPoint();
        emit MouseDown(button, shiftMask(event->modifiers()), at.x(), at.y());
        if (!alive)
            return;
    }
    // Only the left and middle buttons place the caret or select: a right click leaves the
    // selection for whatever the right button opens.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTextEdit::mousePressEvent(event);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent* event)
{
    // On X11 Qt pastes the primary selection where the middle button is released: a stray click
    // on the wheel would slip a word into the script unseen. The script never pastes on it.
    if (event->button() == Qt::MiddleButton)
        event->accept();
    else
        QTextEdit::mouseReleaseEvent(event);
    const int button = buttonCode(event->button());
    if (button == 0)
        return;
    const QPoint at = event->position().toPoint();
    emit MouseUp(button, shiftMask(event->modifiers()), at.x(), at.y());
}

void RichTextBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

} // namespace platform
