/*
 * Reads, writes and looks up markers, which live as a property in the block formats of the
 * document. markersOf walks the blocks and builds a fresh list, parsing each name into title and
 * target; the lookups work on that list and return an index into it, not a paragraph number.
 * setMarker and removeMarker change the document only, so a list taken before them is out of date
 * and has to be built again.
 */
#include "script/Markers.h"

#include "document/rtf/ParagraphMarker.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace script {

namespace {

// Enough of a paragraph to know it by in a list.
constexpr int defaultNameWords = 4;
constexpr qsizetype defaultNameLength = 40;

QString firstWords(const QString& text)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QStringList words = text.simplified().split(spaces, Qt::SkipEmptyParts);
    // A word processor's hidden bookmarks begin with "_": a name must not look like one.
    while (!words.isEmpty()) {
        // A word of nothing but underscores is dropped and the next one tried: "__ _intro music"
        // gives "intro music".
        QString& first = words.first();
        while (first.startsWith(QLatin1Char('_')))
            first.remove(0, 1);
        if (!first.isEmpty())
            break;
        words.removeFirst();
    }
    QString name = words.mid(0, defaultNameWords).join(QLatin1Char(' '));
    // The cut may fall inside a word or just after one; trimming removes a space left at the end.
    if (name.size() > defaultNameLength)
        name = name.left(defaultNameLength).trimmed();
    return name;
}

QTextBlock paragraphBlock(QTextDocument& document, int paragraph)
{
    return paragraph < 0 ? QTextBlock() : document.findBlockByNumber(paragraph);
}

// Sets the block's marker property, or clears it, on the block and on the neighbours below it that
// share the name (a split paragraph), as one step of the undo history.
void putName(const QTextBlock& block, const QString& name)
{
    // Taken before the loop, whose first pass overwrites the name that the later blocks are
    // compared with.
    const QString previous = block.blockFormat().property(rtf::ParagraphMarkerName).toString();
    QTextCursor cursor(block);
    cursor.beginEditBlock();
    for (QTextBlock b = block; b.isValid(); b = b.next()) {
        // With names A, A, B, renaming the first block to X leaves X, none, B. A block that had no
        // name changes alone.
        if (b != block && (previous.isEmpty() || b.blockFormat().property(rtf::ParagraphMarkerName).toString() != previous))
            break;
        QTextCursor at(b);
        // Starting from the block's own format keeps its alignment, indents and other properties,
        // since setBlockFormat replaces the whole format.
        QTextBlockFormat format = b.blockFormat();
        if (b == block && !name.isEmpty())
            format.setProperty(rtf::ParagraphMarkerName, name);
        else
            format.clearProperty(rtf::ParagraphMarkerName);
        at.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

} // namespace

Marker parseMarkerName(const QString& name)
{
    static const QRegularExpression target(QStringLiteral("^(.*?)\\s*\\[\\s*(?:(\\d{1,3}):)?(\\d{1,4}):(\\d{2})\\s*\\]\\s*$"));
    Marker m;
    m.name = name;
    // The early returns below leave this as the result: the whole name as title and no target.
    m.title = name.trimmed();
    const QRegularExpressionMatch match = target.match(name);
    if (!match.hasMatch())
        return m;
    const bool withHours = match.capturedLength(2) > 0;
    const int hours = withHours ? match.captured(2).toInt() : 0;
    const int minutes = match.captured(3).toInt();
    const int seconds = match.captured(4).toInt();
    // Minutes may pass 59 only without hours: "[90:00]" is 5400 seconds, but "[1:75:00]" stays
    // part of the title.
    if (seconds >= 60 || (withHours && minutes >= 60))
        return m;
    // "Weather [1:30]" gives 90 seconds, "[1:02:03]" gives 3723.
    m.target = hours * 3600.0 + minutes * 60.0 + seconds;
    m.title = match.captured(1).trimmed();
    return m;
}

std::vector<Marker> markersOf(const QTextDocument& document)
{
    std::vector<Marker> markers;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString name = rtf::paragraphMarker(block);
        if (name.isEmpty())
            continue;
        Marker m = parseMarkerName(name);
        // Block numbers rise along the walk, so the list is sorted by paragraph, as storyAt
        // requires.
        m.paragraph = block.blockNumber();
        markers.push_back(std::move(m));
    }
    return markers;
}

QString defaultMarkerName(const QTextBlock& block, const std::vector<Marker>& markers)
{
    QSet<QString> taken;
    for (const Marker& m : markers)
        taken.insert(m.name.toCaseFolded());
    QString base = firstWords(block.text());
    if (base.isEmpty())
        base = QStringLiteral("Marker %1").arg(markers.size() + 1);
    QString name = base;
    // Names are compared without regard to case, as the lookups do. If "Weather" and "weather 2"
    // are taken, the result is "Weather 3".
    for (int n = 2; taken.contains(name.toCaseFolded()); ++n)
        name = QStringLiteral("%1 %2").arg(base).arg(n);
    return name;
}

bool setMarker(QTextDocument& document, int paragraph, const QString& name)
{
    const QTextBlock block = paragraphBlock(document, paragraph);
    // Line breaks and runs of spaces become single spaces, so a name of blanks alone ends up empty
    // and is refused.
    const QString trimmed = name.simplified();
    if (!block.isValid() || trimmed.isEmpty())
        return false;
    putName(block, trimmed);
    return true;
}

bool removeMarker(QTextDocument& document, int paragraph)
{
    const QTextBlock block = paragraphBlock(document, paragraph);
    if (rtf::paragraphMarker(block).isEmpty())
        return false;
    putName(block, QString());
    return true;
}

std::optional<int> storyAt(const std::vector<Marker>& markers, int paragraph)
{
    std::optional<int> story;
    // Stops at the first marker below the paragraph. With markers at 2, 5 and 9, paragraph 7 gives
    // index 1 and paragraph 1 gives none.
    for (std::size_t i = 0; i < markers.size() && markers[i].paragraph <= paragraph; ++i)
        story = int(i);
    return story;
}

namespace {

// A name, or a title, in any case; else the title that begins with it as a word ("A12" for
// "A12 Weather").
std::optional<int> findWhole(const std::vector<Marker>& markers, const QString& wanted)
{
    // This pass covers the whole list before the looser one starts, so "weather" finds a marker
    // "Weather" even when "Weather Late" stands above it. Of equal names the topmost wins.
    for (std::size_t i = 0; i < markers.size(); ++i)
        if (markers[i].name.simplified().toCaseFolded() == wanted || markers[i].title.toCaseFolded() == wanted)
            return int(i);
    for (std::size_t i = 0; i < markers.size(); ++i)
        if (markers[i].title.toCaseFolded().startsWith(wanted + QLatin1Char(' ')))
            return int(i);
    return std::nullopt;
}

// The only title that begins with it; of two, which one is meant is not for the program to guess.
std::optional<int> findOnlyBeginning(const std::vector<Marker>& markers, const QString& wanted)
{
    std::optional<int> only;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        if (!markers[i].title.toCaseFolded().startsWith(wanted))
            continue;
        // A second hit makes the text ambiguous, and no marker is better than the wrong one.
        if (only)
            return std::nullopt;
        only = int(i);
    }
    return only;
}

QString wantedName(const QString& name) { return name.simplified().toCaseFolded(); }

} // namespace

std::optional<int> findMarkerByName(const std::vector<Marker>& markers, const QString& name)
{
    const QString wanted = wantedName(name);
    // Every title begins with the empty string, so without this a list of one marker would match
    // blank input.
    if (wanted.isEmpty())
        return std::nullopt;
    if (const auto whole = findWhole(markers, wanted))
        return whole;
    return findOnlyBeginning(markers, wanted);
}

std::optional<int> findTypedMarker(const std::vector<Marker>& markers, const QString& typed)
{
    const QString wanted = wantedName(typed);
    if (wanted.isEmpty())
        return std::nullopt;
    if (const auto whole = findWhole(markers, wanted))
        return whole;
    // A number is a story's number before it is the beginning of a name ("2" of "2019 Budget").
    bool isNumber = false;
    const int number = wanted.toInt(&isNumber);
    // A number out of range ends here and is not tried as a beginning: with three stories "2"
    // gives index 1, while "0" and "7" give none.
    if (isNumber)
        return number >= 1 && std::size_t(number) <= markers.size() ? std::optional<int>(number - 1) : std::nullopt;
    return findOnlyBeginning(markers, wanted);
}

} // namespace script
