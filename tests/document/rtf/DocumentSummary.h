/*
 * Turns a QTextDocument into plain values that can be compared and printed, and reports the first
 * place where two documents part. firstDifference() runs summarise() on both; that walks blocks
 * and fragments, and lookOf() reduces each character format to a Look. Lengths are rounded to
 * twips and neighbouring fragments of equal look are joined first, so neither tiny rounding nor
 * the way Qt happens to split a paragraph counts as a difference. The summaries hold their own
 * copies and keep no link to the documents.
 */
#pragma once

// What a reader of the script sees of a document, block by block: text, paragraph layout and the
// effective character formatting of every run (with the document's default font filled in), so
// that two documents can be compared for "same text and formatting".

#include "document/rtf/PictureProperties.h"

#include <QColor>
#include <QCryptographicHash>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <cmath>
#include <optional>

namespace rtftest {

// The defaulted comparison takes in each member, so a new field counts at once; toString() has to
// be extended by hand, or a difference in that field prints as two equal texts.
struct Look {
    QString family;
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::optional<QRgb> colour; // none: the automatic colour
    QFont::StyleHint kind = QFont::AnyStyle;
    std::optional<QRgb> highlight;
    QString picture; // what an image shows: the file it was read from, or the RTF group kept

    friend bool operator==(const Look&, const Look&) = default;

    // Optional parts bring their own leading space and vanish when unset: a 12 point bold Arial in
    // the automatic colour gives "Arial 12pt bold auto".
    QString toString() const
    {
        return QStringLiteral("%1 %2pt%3%4%5%6 %7%8%9%10")
            .arg(family)
            .arg(points)
            .arg(bold ? QStringLiteral(" bold") : QString())
            .arg(italic ? QStringLiteral(" italic") : QString())
            .arg(underline ? QStringLiteral(" underline") : QString())
            .arg(strike ? QStringLiteral(" strike") : QString())
            .arg(colour ? QColor(*colour).name() : QStringLiteral("auto"))
            .arg(kind != QFont::AnyStyle ? QStringLiteral(" kind %1").arg(int(kind)) : QString())
            .arg(highlight ? QStringLiteral(" on ") + QColor(*highlight).name() : QString())
            .arg(picture.isEmpty() ? QString() : QLatin1Char(' ') + picture);
    }
};

// The fallback is used only for properties the format does not set. A run that names the default
// font and one that leaves it out therefore come out equal.
inline Look lookOf(const QTextCharFormat& f, const QFont& fallback)
{
    Look look;
    const QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
    look.family = families.isEmpty() ? fallback.family() : families.first();
    look.points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : fallback.pointSizeF();
    // Weights above Medium count as bold, so DemiBold and Bold look the same here.
    look.bold = (f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : fallback.weight()) > QFont::Medium;
    look.italic = f.fontItalic();
    look.underline = f.fontUnderline();
    look.strike = f.fontStrikeOut();
    // Without a brush the colour stays unset, which is not equal to an explicit black.
    if (f.foreground().style() != Qt::NoBrush)
        look.colour = f.foreground().color().rgb();
    look.kind = f.hasProperty(QTextFormat::FontStyleHint) ? f.fontStyleHint() : fallback.styleHint();
    // Typewriter and monospace count as one kind, and so do decorative and fantasy below, so a
    // change within either pair is no difference.
    if (look.kind == QFont::TypeWriter)
        look.kind = QFont::Monospace;
    if (look.kind == QFont::Decorative)
        look.kind = QFont::Fantasy;
    if (f.background().style() != Qt::NoBrush)
        look.highlight = f.background().color().rgb();
    if (f.isImageFormat()) {
        const QTextImageFormat image = f.toImageFormat();
        const QByteArray kept = f.property(rtf::UnshownPictureGroup).toByteArray();
        const QByteArray file = f.property(rtf::PictureFileData).toByteArray();
        // The kept RTF group goes before the file data, and 12 hex digits of its hash stand for
        // the content, which keeps messages short. The size follows in twips: 100 by 50 pixels
        // gives 1500x750.
        const QByteArray hash = QCryptographicHash::hash(kept.isEmpty() ? file : kept, QCryptographicHash::Md5).toHex().left(12);
        look.picture =
            QStringLiteral("%1 %2 %3x%4")
                .arg(kept.isEmpty() ? QStringLiteral("picture") : QStringLiteral("kept picture"), QString::fromLatin1(hash))
                .arg(std::lround(image.width() * 15))
                .arg(std::lround(image.height() * 15));
    }
    return look;
}

struct Run {
    QString text;
    Look look;
    friend bool operator==(const Run&, const Run&) = default;
};

struct Block {
    int alignment = 0;
    // Lengths in twips, the unit RTF gives them in.
    int leftIndent = 0, rightIndent = 0, firstIndent = 0, spaceBefore = 0, spaceAfter = 0;
    Look mark; // the block's own character format: the height of an empty line
    QList<Run> runs;
    friend bool operator==(const Block&, const Block&) = default;

    QString text() const
    {
        QString t;
        for (const Run& r : runs)
            t += r.text;
        return t;
    }
};

// An inch has 1440 twips and 96 pixels, hence 15 twips to a pixel: a margin of 48 pixels is 720.
// Rounding takes out the small errors of the floating-point lengths.
inline int twips(double pixels) { return static_cast<int>(std::lround(pixels * 15)); }

inline QList<Block> summarise(const QTextDocument& document)
{
    const QFont fallback = document.defaultFont();
    QList<Block> blocks;
    // Empty paragraphs are blocks too: they come out with no runs, so their mark is all that tells
    // their character format.
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        Block block;
        const QTextBlockFormat f = b.blockFormat();
        // The mask drops the vertical alignment bits, leaving what concerns a paragraph.
        block.alignment = int(f.alignment() & Qt::AlignHorizontal_Mask);
        block.leftIndent = twips(f.leftMargin());
        block.rightIndent = twips(f.rightMargin());
        block.firstIndent = twips(f.textIndent());
        block.spaceBefore = twips(f.topMargin());
        block.spaceAfter = twips(f.bottomMargin());
        block.mark = lookOf(b.charFormat(), fallback);
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const Run run{it.fragment().text(), lookOf(it.fragment().charFormat(), fallback)};
            // Fragments "ab" and "c" of equal look become the single run "abc".
            if (!block.runs.isEmpty() && block.runs.last().look == run.look)
                block.runs.last().text += run.text;
            else
                block.runs.append(run);
        }
        blocks.append(block);
    }
    return blocks;
}

// Empty when both documents show the same; otherwise where and how they first differ.
inline QString firstDifference(const QTextDocument& a, const QTextDocument& b)
{
    const QList<Block> x = summarise(a);
    const QList<Block> y = summarise(b);
    // Equal counts are needed before the loop, which uses one index for both lists.
    if (x.size() != y.size())
        return QStringLiteral("%1 blocks against %2").arg(x.size()).arg(y.size());
    for (qsizetype i = 0; i < x.size(); ++i) {
        if (x[i] == y[i])
            continue;
        QString d = QStringLiteral("block %1: ").arg(i);
        if (x[i].text() != y[i].text())
            return d + QStringLiteral("text \"%1\" against \"%2\"").arg(x[i].text().left(80), y[i].text().left(80));
        if (!(x[i].mark == y[i].mark))
            return d + QStringLiteral("mark %1 against %2").arg(x[i].mark.toString(), y[i].mark.toString());
        // The shorter length is enough: the texts are equal here, so if the runs were divided
        // differently, some run within it would differ.
        for (qsizetype r = 0; r < std::min(x[i].runs.size(), y[i].runs.size()); ++r)
            if (!(x[i].runs[r] == y[i].runs[r]))
                return d + QStringLiteral("run \"%1\" %2 against \"%3\" %4")
                               .arg(x[i].runs[r].text.left(40), x[i].runs[r].look.toString(), y[i].runs[r].text.left(40),
                                    y[i].runs[r].look.toString());
        // Text, mark and runs are all equal by now, which leaves alignment, indents and spacing.
        return d + QStringLiteral("paragraph format differs");
    }
    return QString();
}

} // namespace rtftest
