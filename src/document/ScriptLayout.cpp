#include "document/ScriptLayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <private/qtextdocumentlayout_p.h>
#include <private/qtextengine_p.h>

namespace platform {

namespace {

// What a finished layout depends on besides the text and its formats.
struct LayoutInputs {
    QSizeF pageSize;
    QFont defaultFont;
    int wrapMode = 0;
    int alignment = 0;
    int flags = 0;
    qreal tabStop = 0;
    qreal margin = 0;
    qreal indentWidth = 0;

    static LayoutInputs of(const QTextDocument& document)
    {
        const QTextOption option = document.defaultTextOption();
        return {document.pageSize(), document.defaultFont(),   int(option.wrapMode()),    int(option.alignment()),
                int(option.flags()), option.tabStopDistance(), document.documentMargin(), document.indentWidth()};
    }
    bool operator==(const LayoutInputs&) const = default;
};

class ScriptLayout : public QTextDocumentLayout {
public:
    explicit ScriptLayout(QTextDocument* document) : QTextDocumentLayout(document) {}

    void keepFinishedLayout()
    {
        m_kept = LayoutInputs::of(*document());
        m_keeping = true;
    }

    bool keepsFinishedLayoutAt(double width) const
    {
        return m_keeping && m_kept.pageSize.width() == width && LayoutInputs::of(*document()) == m_kept;
    }

protected:
    void documentChanged(int from, int oldLength, int length) override
    {
        // A request to lay the whole document out again comes as a change of all of it from
        // nothing; an edit never covers the final paragraph mark as well.
        const bool wholeAgain = from == 0 && oldLength == 0 && length == document()->characterCount();
        if (m_keeping && wholeAgain && LayoutInputs::of(*document()) == m_kept)
            return;
        m_keeping = false;
        QTextDocumentLayout::documentChanged(from, oldLength, length);
    }

private:
    LayoutInputs m_kept;
    bool m_keeping = false;
};

} // namespace

void useScriptLayout(QTextDocument& document) { document.setDocumentLayout(new ScriptLayout(&document)); }

bool layOutCompletely(QTextDocument& document, const std::function<bool(double)>& keepGoing)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    const int characters = std::max(1, document.characterCount());
    // Asking where a block lies lays the document out up to that block: about a hundred slices.
    const int slice = std::max(4096, characters / 100);
    for (int position = slice; position < characters; position += slice) {
        if (!keepGoing(double(position) / characters))
            return false;
        layout->blockBoundingRect(document.findBlock(position));
    }
    layout->documentSize(); // the rest, and the document's final size
    if (auto* script = dynamic_cast<ScriptLayout*>(layout))
        script->keepFinishedLayout();
    return keepGoing(1.0);
}

bool isLaidOutCompletelyAt(const QTextDocument& document, double width)
{
    const auto* script = dynamic_cast<const ScriptLayout*>(document.documentLayout());
    return script && script->keepsFinishedLayoutAt(width);
}

void forgetThreadFonts(QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (QTextLayout* layout = block.layout())
            layout->engine()->resetFontEngineCache();
    }
}

} // namespace platform
