#pragma once

#include "platform/RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

// A script control on screen (the offscreen platform's screen) at a fixed size.
struct ShownBox {
    explicit ShownBox(QSize size = QSize(600, 400))
    {
        box = std::make_unique<platform::RichTextBox>();
        box->resize(size);
        box->show();
        exposed = QTest::qWaitForWindowExposed(box.get());
    }

    platform::RichTextBox* operator->() const { return box.get(); }
    platform::RichTextBox& operator*() const { return *box; }

    // Appends text in the given format through the document itself, as a loaded script would
    // hold it.
    void append(const QString& text, const QTextCharFormat& format = QTextCharFormat()) const
    {
        QTextCursor cursor(box->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text, format);
    }

    std::unique_ptr<platform::RichTextBox> box;
    bool exposed = false;
};

// The height of everything the document holds, read from the layout of its last paragraph: a
// measure independent of the scroll bar.
inline int laidOutContentHeight(QTextDocument& document)
{
    const QRectF last = document.documentLayout()->blockBoundingRect(document.lastBlock());
    return qRound(last.bottom() + document.documentMargin());
}

inline QString scriptParagraphs(int count, int wordsPerParagraph = 12)
{
    static const QStringList words = {QStringLiteral("the"),    QStringLiteral("presenter"), QStringLiteral("reads"),
                                      QStringLiteral("every"),  QStringLiteral("line"),      QStringLiteral("of"),
                                      QStringLiteral("script"), QStringLiteral("aloud"),     QStringLiteral("while"),
                                      QStringLiteral("it"),     QStringLiteral("scrolls"),   QStringLiteral("past")};
    QString text;
    for (int p = 0; p < count; ++p) {
        if (p > 0)
            text += QLatin1Char('\n');
        text += QStringLiteral("Paragraph %1:").arg(p + 1);
        for (int w = 0; w < wordsPerParagraph; ++w)
            text += QLatin1Char(' ') + words[(p + w) % words.size()];
    }
    return text;
}
