#include "document/PastedContent.h"

#include "document/rtf/Lengths.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

namespace {

// CSS sizes in pixels are at 96 to the inch; the script measures type in points.
constexpr double PointsPerCssPixel = 72.0 / 96.0;
constexpr double MaxLengthPixels = rtf::MaxLengthTwips / rtf::TwipsPerPixel;

// Characters the script cannot hold as text: the object mark of an image (saved, it would come
// back as a replacement character), the document's own frame marks and other control characters.
bool isUnstorable(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != '\t') || u == QChar::ObjectReplacementCharacter || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFE ||
           u == 0xFFFF;
}

QString keptText(QString text)
{
    text.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
    text.removeIf(isUnstorable);
    return text;
}

QString keptPlainText(QString text)
{
    // Line ends from any system become the script's own paragraph breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.removeIf([](QChar c) { return c != QLatin1Char('\n') && isUnstorable(c); });
    return text;
}

std::optional<QColor> opaque(const QBrush& brush)
{
    if (brush.style() == Qt::NoBrush || brush.color().alpha() == 0)
        return std::nullopt;
    return QColor(brush.color().rgb());
}

// The formatting a save keeps, with the source's effective values: `from` comes from a document
// whose default font is the script's, so relative sizes are already measured against it.
QTextCharFormat keptCharFormat(const QTextCharFormat& from)
{
    QTextCharFormat to;
    const QFont font = from.font();
    const QStringList families = font.families();
    const QString family = families.isEmpty() ? font.family() : families.first();
    if (!family.isEmpty())
        to.setFontFamilies(QStringList{family});
    // A hint always carries a strategy with it: the script's own, no shaping for Latin text.
    if (from.hasProperty(QTextFormat::FontStyleHint))
        to.setFontStyleHint(from.fontStyleHint(), QFont::PreferNoShaping);

    double points = font.pointSizeF();
    if (!(points > 0) && font.pixelSize() > 0)
        points = font.pixelSize() * PointsPerCssPixel;
    if (points > 0)
        to.setFontPointSize(std::clamp(std::round(points * 2) / 2, 0.5, double(rtf::MaxFontPoints)));

    if (font.weight() > QFont::Medium)
        to.setFontWeight(QFont::Bold);
    if (font.italic())
        to.setFontItalic(true);
    if (from.fontUnderline())
        to.setFontUnderline(true);
    if (font.strikeOut())
        to.setFontStrikeOut(true);
    if (const std::optional<QColor> c = opaque(from.foreground()))
        to.setForeground(*c);
    if (const std::optional<QColor> c = opaque(from.background()))
        to.setBackground(*c);
    return to;
}

double keptLength(double pixels) { return std::clamp(pixels, -MaxLengthPixels, MaxLengthPixels); }

QTextBlockFormat keptBlockFormat(const QTextBlock& block)
{
    const QTextBlockFormat from = block.blockFormat();
    QTextBlockFormat to;
    const Qt::Alignment horizontal = from.alignment() & Qt::AlignHorizontal_Mask;
    if (from.hasProperty(QTextFormat::BlockAlignment) && horizontal != Qt::AlignLeft && horizontal != Qt::AlignLeading)
        to.setAlignment(horizontal);
    double left = from.leftMargin() + from.indent() * block.document()->indentWidth();
    // A list's indent is where its items stand on screen; they keep it as a plain indent.
    if (const QTextList* list = block.textList())
        left += list->format().indent() * block.document()->indentWidth();
    if (left != 0)
        to.setLeftMargin(keptLength(left));
    if (from.rightMargin() != 0)
        to.setRightMargin(keptLength(from.rightMargin()));
    if (from.textIndent() != 0)
        to.setTextIndent(keptLength(from.textIndent()));
    if (from.topMargin() != 0)
        to.setTopMargin(keptLength(from.topMargin()));
    if (from.bottomMargin() != 0)
        to.setBottomMargin(keptLength(from.bottomMargin()));
    return to;
}

// The bullet or number a list item shows, as text.
QString listMarker(const QTextBlock& block)
{
    const QTextList* list = block.textList();
    if (!list)
        return QString();
    switch (list->format().style()) {
    case QTextListFormat::ListCircle:
        return QStringLiteral("\u25E6\t");
    case QTextListFormat::ListSquare:
        return QStringLiteral("\u25AA\t");
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        return list->itemText(block) + QLatin1Char('\t');
    default:
        return QStringLiteral("\u2022\t");
    }
}

bool isEmptyBlock(const QTextBlock& block) { return block.isValid() && block.length() <= 1 && !block.textList(); }

// Writes a normalised copy of a pasted document, paragraph by paragraph.
class Normaliser {
public:
    explicit Normaliser(const QFont& scriptFont) : m_out(std::make_unique<QTextDocument>())
    {
        m_out->setDefaultFont(scriptFont);
        m_cursor = QTextCursor(m_out.get());
    }

    void frame(QTextFrame* frame)
    {
        bool afterFrame = false;
        for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child))
                    this->table(table);
                else
                    this->frame(child);
                afterFrame = true;
                continue;
            }
            const QTextBlock block = it.currentBlock();
            // The empty paragraphs a document keeps around each table or frame are structure,
            // not lines of the script.
            QTextFrame::iterator next = it;
            ++next;
            const bool beforeFrame = !next.atEnd() && next.currentFrame();
            if (!(isEmptyBlock(block) && (afterFrame || beforeFrame)))
                paragraph(block);
            afterFrame = false;
        }
    }

    QTextDocumentFragment result() const
    {
        return m_paragraphs == 0 ? QTextDocumentFragment() : QTextDocumentFragment(m_out.get());
    }

    std::unique_ptr<QTextDocument> takeDocument()
    {
        m_cursor = QTextCursor();
        return std::move(m_out);
    }

private:
    void startParagraph(const QTextBlockFormat& format)
    {
        if (m_paragraphs++ == 0)
            m_cursor.setBlockFormat(format);
        else
            m_cursor.insertBlock(format, QTextCharFormat());
    }

    void paragraph(const QTextBlock& block)
    {
        startParagraph(keptBlockFormat(block));
        runs(block);
    }

    void runs(const QTextBlock& block)
    {
        const QString marker = listMarker(block);
        if (!marker.isEmpty())
            m_cursor.insertText(marker, keptCharFormat(block.charFormat()));
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                continue;
            const QString text = keptText(fragment.text());
            if (!text.isEmpty())
                m_cursor.insertText(text, keptCharFormat(fragment.charFormat()));
        }
    }

    // One paragraph per row, the cells separated by tabs.
    void table(QTextTable* table)
    {
        for (int row = 0; row < table->rows(); ++row) {
            startParagraph(QTextBlockFormat());
            cells(table, row);
        }
    }

    void cells(QTextTable* table, int row)
    {
        bool firstCell = true;
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            // A cell spanning several columns or rows is written once, where it starts.
            if (!cell.isValid() || cell.row() != row || cell.column() != column)
                continue;
            if (!firstCell)
                m_cursor.insertText(QStringLiteral("\t"));
            firstCell = false;
            bool firstLine = true;
            inlineContent(cell.begin(), cell.end(), firstLine);
        }
    }

    // A cell's paragraphs, on the current paragraph with line breaks between them; a table inside
    // it gives a line per row.
    void inlineContent(QTextFrame::iterator it, const QTextFrame::iterator& end, bool& firstLine)
    {
        for (; it != end && !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* nested = qobject_cast<QTextTable*>(child)) {
                    for (int row = 0; row < nested->rows(); ++row) {
                        lineBreak(firstLine);
                        cells(nested, row);
                    }
                } else {
                    inlineContent(child->begin(), child->end(), firstLine);
                }
                continue;
            }
            const QTextBlock block = it.currentBlock();
            if (isEmptyBlock(block))
                continue;
            lineBreak(firstLine);
            runs(block);
        }
    }

    void lineBreak(bool& firstLine)
    {
        if (!firstLine)
            m_cursor.insertText(QString(QChar::LineSeparator));
        firstLine = false;
    }

    std::unique_ptr<QTextDocument> m_out;
    QTextCursor m_cursor;
    int m_paragraphs = 0;
};

} // namespace

QTextDocumentFragment pastedContent(const QMimeData& source, const QFont& scriptFont)
{
    if (source.hasHtml()) {
        const QString html = source.html();
        if (!html.trimmed().isEmpty()) {
            PageWithoutResources pasted;
            pasted.setDefaultFont(scriptFont);
            pasted.setHtml(html);
            Normaliser normaliser(scriptFont);
            normaliser.frame(pasted.rootFrame());
            QTextDocumentFragment fragment = normaliser.result();
            if (!fragment.toPlainText().isEmpty())
                return fragment;
        }
    }
    if (source.hasText()) {
        const QString text = keptPlainText(source.text());
        if (!text.isEmpty())
            return QTextDocumentFragment::fromPlainText(text);
    }
    return QTextDocumentFragment();
}

std::unique_ptr<QTextDocument> keptDocument(const QTextDocument& page, const QFont& scriptFont)
{
    Normaliser normaliser(scriptFont);
    normaliser.frame(page.rootFrame());
    return normaliser.takeDocument();
}

} // namespace platform
