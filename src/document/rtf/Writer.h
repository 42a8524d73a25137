#pragma once

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QTextCharFormat;
class QTextImageFormat;
class QTextBlockFormat;
class QTextDocument;

namespace rtf {

// Writes a document as RTF. The body is written first, into its own buffer, because the font and
// colour tables that head the file list only what the body uses.
class Writer {
public:
    explicit Writer(const QTextDocument& document);
    QByteArray run();
    // RTF of the document's last paragraph alone, emptied, under the head run() would write as
    // far as font 0 and colour 1 go: what follows that paragraph's end in run()'s RTF reads the
    // same after it.
    QByteArray runTail();

private:
    // What a character looks like, with the document's default font filled in for anything the
    // format leaves open.
    struct Look {
        int font = 0;
        int halfPoints = 24;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        int colour = 0;    // colour table index; 0 automatic
        int highlight = 0; // colour table index; 0 none
    };

    Look lookOf(const QTextCharFormat& format);
    int fontIndex(const QString& family, QFont::StyleHint kind);
    int colourIndex(QRgb rgb);
    void paragraphFormat(const QTextBlockFormat& format);
    void switchTo(const Look& look);
    void controlWord(const char* word, std::optional<int> parameter = std::nullopt);
    void text(QStringView text);
    void pictures(const QTextImageFormat& format, QStringView text);
    void literal(char c);
    void takeFirstColour();
    void bookmark(const QString& name);
    void endParagraph();
    QByteArray header() const;
    static void escapedName(QByteArray& out, const QString& name);

    const QTextDocument& m_document;
    QFont m_defaultFont;
    QByteArray m_body;
    Look m_current;
    bool m_delimiterNeeded = false;
    struct Font {
        QString family;
        QFont::StyleHint kind;
    };
    std::vector<Font> m_fonts;
    QHash<QString, int> m_fontIndexes; // by family and kind
    std::vector<QRgb> m_colours;
    QHash<QRgb, int> m_colourIndexes;
};

} // namespace rtf
