#include "platform/RichTextBox.h"

#include "platform/AppError.h"
#include "platform/Color.h"

#include <QScrollBar>

namespace platform {

// Bootstrap version: geometry, colour and plain text only. The rich-text side follows.
RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setContextMenuPolicy(Qt::NoContextMenu);
    setBackColor(m_backColor);
}

QString RichTextBox::TextRTF() const { throw AppError(errors::BadFileFormat, QStringLiteral("RTF is not available yet.")); }
void RichTextBox::setTextRTF(const QString&) { throw AppError(errors::BadFileFormat, QStringLiteral("RTF is not available yet.")); }
QString RichTextBox::Text() const { return toPlainText(); }
void RichTextBox::setFileName(const QString& path) { m_fileName = path; }
int RichTextBox::SelStart() const { return textCursor().selectionStart(); }
void RichTextBox::setSelStart(int) {}
int RichTextBox::SelLength() const { return textCursor().selectionEnd() - textCursor().selectionStart(); }
void RichTextBox::setSelLength(int) {}
QString RichTextBox::SelText() const { return textCursor().selectedText(); }
void RichTextBox::setSelText(const QString&) {}
std::optional<QString> RichTextBox::SelFontName() const { return std::nullopt; }
void RichTextBox::setSelFontName(const QString&) {}
std::optional<double> RichTextBox::SelFontSize() const { return std::nullopt; }
void RichTextBox::setSelFontSize(double) {}
std::optional<bool> RichTextBox::SelBold() const { return std::nullopt; }
void RichTextBox::setSelBold(bool) {}
std::optional<bool> RichTextBox::SelItalic() const { return std::nullopt; }
void RichTextBox::setSelItalic(bool) {}
std::optional<bool> RichTextBox::SelUnderline() const { return std::nullopt; }
void RichTextBox::setSelUnderline(bool) {}
std::optional<bool> RichTextBox::SelStrikeThru() const { return std::nullopt; }
void RichTextBox::setSelStrikeThru(bool) {}
std::optional<std::int32_t> RichTextBox::SelColor() const { return std::nullopt; }
void RichTextBox::setSelColor(std::int32_t) {}

void RichTextBox::setBackColor(std::int32_t color)
{
    m_backColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Base, colorFromValue(color));
    setPalette(p);
}

int RichTextBox::Find(const QString&) { return -1; }
QPoint RichTextBox::scrollPos() const { return {0, verticalScrollBar()->value()}; }
void RichTextBox::setScrollPos(QPoint point) { verticalScrollBar()->setValue(point.y()); }
ScrollBarInfo RichTextBox::verticalScrollInfo() const { return {}; }

} // namespace platform
