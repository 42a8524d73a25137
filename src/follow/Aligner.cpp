#include "follow/Aligner.h"

#include "follow/NumberWords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace follow {

namespace {

// Scores of the local alignment. A content word matched counts fully, a function word ("the",
// "of") little, since it occurs everywhere.
constexpr double contentWeight = 1.0;
constexpr double functionWeight = 0.35;
constexpr double mismatchCost = 0.6;
constexpr double heardExtraCost = 0.5;    // a recognised word not in the script here (ad-lib, noise)
constexpr double scriptSkippedCost = 0.4; // a script word the recogniser missed

// The window searched around the current place.
constexpr int windowBack = 10;
constexpr int windowAhead = 30;

// Evidence needed: next to the current place one content word will do; further ahead two words;
// going back, or jumping out of the window, a run of words. Beyond these many words ahead, a move
// needs as many different evidence words as evidenceFor() says.
constexpr int nearAhead = 2;
// Further ahead than this, within the window, the reader has skipped a line or two.
constexpr int fewWordsAhead = 8;
constexpr double nearScore = 1.0;
constexpr double aheadScore = 2.0;
constexpr int aheadMatched = 2;
constexpr double backScore = 3.0;
constexpr int backMatched = 4;
constexpr double jumpScore = 2.5;
constexpr int jumpMatched = 3;
// A far hit is confirmed by a second one, at least this many words later, that matched a further
// word of the script and lies at most this far beyond the first (the reader went on meanwhile);
// unconfirmed hits expire.
constexpr int confirmAfterWords = 1;
// A far hit ahead needs no second one when it is long and stands once in the script: so many
// content words matched in order, and nothing elsewhere scoring within the margin of it. Behind,
// it always needs a second: in noise the recogniser makes up a line's first words now and then,
// and readers go back far less often than they skip ahead. Words that stand twice (a chorus, a
// repeated thanks) wait for the words after them to say which copy it is.
constexpr int uniqueContent = 2;
constexpr double uniqueScore = 2.3;
constexpr double uniqueMargin = 1.0;
// A reader who skips resumes at the start of a line: the hit must begin within so many words of
// one (the first words of a line are the ones a recogniser most often misses).
constexpr int paragraphStartSlack = 2;
// Places closer than this count as the same place, not as a rival.
constexpr int rivalApart = 6;
constexpr int confirmSlack = 4;
constexpr int pendingExpiresAfterWords = 20;
// So many words heard without a match near the place, and the place counts as lost.
constexpr int lostAfterWords = 10;
// Between matches, each word of distance costs this much score: the nearer of two equal matches
// wins, and a far one must be better by as much as its distance costs. Going back counts double.
constexpr double distanceCost = 0.004;
// A far hit that a second one confirms must stand clear of any other place by this much.
constexpr double confirmMargin = 0.5;

} // namespace

Aligner::Aligner(const SpokenScript& script)
{
    m_words.reserve(script.words.size());
    auto idFor = [this](const QString& w) {
        const auto it = m_ids.constFind(w);
        if (it != m_ids.constEnd())
            return *it;
        const int id = int(m_ids.size());
        m_ids.insert(w, id);
        return id;
    };
    for (const SpokenWord& w : script.words) {
        Word word;
        word.ids.push_back(idFor(w.text));
        for (const QString& other : w.alsoSaid)
            word.ids.push_back(idFor(other));
        word.weight = w.content ? contentWeight : functionWeight;
        word.paragraph = w.paragraph;
        word.evidence = w.content && !isNumberWord(w.text);
        m_words.push_back(std::move(word));
    }
}

int Aligner::idOf(const QString& word) const { return m_ids.value(word, -1); }

bool Aligner::nearParagraphStart(int wordIndex) const
{
    if (wordIndex < 0 || wordIndex >= wordCount())
        return false;
    const int paragraph = m_words[std::size_t(wordIndex)].paragraph;
    for (int k = wordIndex; k >= 0 && k >= wordIndex - paragraphStartSlack; --k)
        if (k == 0 || m_words[std::size_t(k - 1)].paragraph != paragraph)
            return true;
    return false;
}

int Aligner::distanceTo(int next) const { return next >= m_position ? next - m_position : 2 * (m_position - next); }

int Aligner::evidenceFor(int distance)
{
    // A misheard word or two lands a few words off; a phrase made up from noise, or a short
    // phrase the script holds twice, lands anywhere: the further, the less likely by chance.
    if (distance <= nearAhead)
        return 1;
    if (distance <= fewWordsAhead)
        return 2;
    if (distance <= 120)
        return 3;
    return 4;
}

void Aligner::setPosition(int wordIndex)
{
    m_position = std::clamp(wordIndex, 0, wordCount());
    m_heardPastPlace = 0;
    m_pending.reset();
    m_lost = false;
}

namespace {

int distinctWords(const std::vector<int>& heard, std::uint32_t which)
{
    std::vector<int> ids;
    for (std::size_t i = 0; i < heard.size(); ++i)
        if (which & (std::uint32_t(1) << i) && std::find(ids.begin(), ids.end(), heard[i]) == ids.end())
            ids.push_back(heard[i]);
    return int(ids.size());
}

// How much a match tells where the reader is: each different content word counts, and a run of
// function words in the script's order counts a little ("that is not care that is luck" holds
// two content words, but seven words in a row), never function words or numbers alone.
int evidenceOf(const std::vector<int>& heard, std::uint32_t content, std::uint32_t function)
{
    const int words = distinctWords(heard, content);
    return words == 0 ? 0 : words + distinctWords(heard, function) / 3;
}

} // namespace

std::optional<Aligner::Match> Aligner::bestMatch(const std::vector<int>& heard, int from, int to, bool freshOnly) const
{
    const int n = int(heard.size());
    const int width = to - from;
    if (n == 0 || width <= 0)
        return std::nullopt;
    struct Cell {
        double score = 0;
        int matched = 0;
        int content = 0;
        int firstMatch = -1;
        int lastMatch = -1;
        int lastHeard = -1;              // the heard word of the last match
        int lastContentHeard = -1;       // the heard word of the last content word matched
        std::uint32_t evidenceHeard = 0; // bit i: heard word i matched an evidence word
        std::uint32_t functionHeard = 0; // bit i: heard word i matched a function word
    };
    std::vector<Cell> previous(width + 1), current(width + 1);
    std::optional<Match> best;
    double bestKey = 0;
    // The best score of an alignment ending at each script word: a second place far from the best
    // that scores as well means the words heard stand twice in the script.
    std::vector<double> endingAt(width, 0.0);
    for (int i = 0; i < n; ++i) {
        current[0] = Cell{};
        for (int c = 1; c <= width; ++c) {
            const int j = from + c - 1;
            const Word& w = m_words[j];
            const bool same = heard[i] >= 0 && std::find(w.ids.begin(), w.ids.end(), heard[i]) != w.ids.end();
            Cell cell;
            const Cell& diagonal = previous[c - 1];
            const double viaDiagonal = diagonal.score + (same ? w.weight : -mismatchCost);
            if (viaDiagonal > cell.score)
                cell = {viaDiagonal,
                        diagonal.matched + (same ? 1 : 0),
                        diagonal.content + (same && w.weight >= contentWeight ? 1 : 0),
                        diagonal.firstMatch >= 0 ? diagonal.firstMatch : (same ? j : -1),
                        same ? j : diagonal.lastMatch,
                        same ? i : diagonal.lastHeard,
                        same && w.weight >= contentWeight ? i : diagonal.lastContentHeard,
                        diagonal.evidenceHeard | (same && w.evidence ? std::uint32_t(1) << i : 0),
                        diagonal.functionHeard | (same && w.weight < contentWeight ? std::uint32_t(1) << i : 0)};
            if (previous[c].score - heardExtraCost > cell.score) {
                cell = previous[c];
                cell.score -= heardExtraCost;
            }
            if (current[c - 1].score - scriptSkippedCost > cell.score) {
                cell = current[c - 1];
                cell.score -= scriptSkippedCost;
            }
            current[c] = cell;
            // Only alignments that reach the newest word, or the one before it (the newest may be a
            // partial word still changing), say where the reader is now. One that matched older
            // words only says where the reader was: it can hold the place, but a place far away
            // must match the newest words themselves.
            const bool fresh = cell.lastHeard >= n - 2;
            if (i >= n - 2 && cell.lastMatch >= 0 && cell.matched > 0 && (fresh || !freshOnly)) {
                // Ties go to the newest word; between matches as good, the nearer wins, and a far one
                // must be better by what its distance costs. A place behind counts as twice as far,
                // since readers go on far more often than back.
                const int next = cell.lastMatch + 1;
                const double key = cell.score + (i == n - 1 ? 0.05 : 0.0) - distanceCost * distanceTo(next);
                if (!best || key > bestKey) {
                    best = Match{next,
                                 cell.score,
                                 cell.matched,
                                 cell.content,
                                 evidenceOf(heard, cell.evidenceHeard, cell.functionHeard),
                                 cell.firstMatch,
                                 n - 1 - cell.lastHeard,
                                 fresh,
                                 cell.lastContentHeard >= n - 2};
                    bestKey = key;
                }
                double& ending = endingAt[std::size_t(cell.lastMatch - from)];
                ending = std::max(ending, cell.score);
            }
        }
        std::swap(previous, current);
    }
    if (best)
        for (int k = 0; k < width; ++k)
            if (std::abs(from + k + 1 - best->next) > rivalApart)
                best->rival = std::max(best->rival, endingAt[std::size_t(k)]);
    return best;
}

bool Aligner::moveTo(const Match& match, int heardCount)
{
    m_lost = false;
    m_lastHeardAtPlace = heardCount;
    m_heardPastPlace = match.after;
    if (match.next == m_position)
        return false;
    m_position = match.next;
    return true;
}

bool Aligner::jumpTo(const Match& match, int heardCount)
{
    m_pending.reset();
    return moveTo(match, heardCount);
}

bool Aligner::utteranceEnded()
{
    const int p = m_position;
    if (p <= 0 || p >= wordCount() || m_lost)
        return false;
    const bool lastOfItsLine = p + 1 == wordCount() || m_words[p + 1].paragraph != m_words[p].paragraph;
    if (!lastOfItsLine || m_words[p - 1].paragraph != m_words[p].paragraph)
        return false;
    m_position = p + 1;
    m_heardPastPlace = 0;
    return true;
}

bool Aligner::update(const QStringList& recent, int heardCount)
{
    const QStringList last = recent.mid(std::max<qsizetype>(0, recent.size() - heldWords));
    if (last == m_lastRecent || m_words.empty())
        return false;
    m_lastRecent = last;
    std::vector<int> held;
    for (const QString& w : last)
        held.push_back(idOf(w));
    const std::vector<int> heard(held.end() - std::min<std::ptrdiff_t>(std::ptrdiff_t(held.size()), recentWords), held.end());

    const int from = std::max(0, m_position - windowBack);
    const int to = std::min(wordCount(), m_position + windowAhead);
    const std::optional<Match> local = bestMatch(heard, from, to, false);
    if (local && local->next == m_position)
        m_lastHeardAtPlace = heardCount;
    // Beyond a few words ahead the reader has skipped a line or two: none may stand as well
    // elsewhere, and as out of the window, a hit at a line's start needs a word less.
    auto acceptable = [this](const Match& m) {
        const int ahead = m.next - m_position;
        const bool skip = ahead > fewWordsAhead;
        const int evidence =
            skip && nearParagraphStart(m.first) ? std::max(2, evidenceFor(ahead) - 1) : evidenceFor(distanceTo(m.next));
        return m.distinct >= evidence && (!skip || m.rival <= m.score - uniqueMargin) &&
               ((ahead >= 0 && ahead <= nearAhead && m.score >= nearScore) ||
                (ahead > nearAhead && m.score >= aheadScore && m.matched >= aheadMatched) ||
                (ahead < 0 && m.score >= backScore && m.matched >= backMatched));
    };
    // Words matched here a while ago, followed by words that match nothing here, keep the place
    // but do not stop the search elsewhere: the reader may have skipped.
    const bool localAccepted = local && acceptable(*local) && (local->fresh || local->next != m_position);
    if (localAccepted && local->freshContent)
        return moveTo(*local, heardCount);

    // Nothing convincing nearby, or only a function word ("the", "and") newly matched here: the
    // reader may have skipped. A strong hit anywhere is held until a second one agrees with it.
    if (m_pending && heardCount - m_pending->heardCount > pendingExpiresAfterWords)
        m_pending.reset();
    // Outside the window only: inside it the local search has spoken, and a match there (the line
    // just left, heard again in the longer run of words) is no skip. The better of the matches
    // before and after the window, the nearer of two as good; the other, and the local match, are
    // its rivals.
    std::optional<Match> far = bestMatch(held, 0, from, true);
    std::optional<Match> other = bestMatch(held, to, wordCount(), true);
    auto key = [this](const Match& m) { return m.score - distanceCost * distanceTo(m.next); };
    if (!far || (other && key(*other) > key(*far)))
        std::swap(far, other);
    if (far && other)
        far->rival = std::max(far->rival, other->score);
    // The local match is a rival only when it explains the newest words too: matching the words
    // said before a skip, it tells nothing against the place they went to.
    if (far && local && local->freshContent && std::abs(local->next - far->next) > rivalApart)
        far->rival = std::max(far->rival, local->score);
    // The further the jump, the more different words it needs; a reader who skips resumes at the
    // start of a line, and two hits that agree are evidence together: either way a word less.
    const int jumpEvidence = far ? std::max(2, evidenceFor(distanceTo(far->next)) - 1) : 0;
    if (far && far->next > m_position && far->matched >= jumpMatched && far->content >= uniqueContent &&
        far->distinct >= jumpEvidence && far->score >= uniqueScore && far->rival <= far->score - uniqueMargin &&
        nearParagraphStart(far->first) && (!localAccepted || far->score >= local->score + uniqueMargin))
        return jumpTo(*far, heardCount);
    if (localAccepted)
        return moveTo(*local, heardCount);
    // A first hit may be short; the one confirming it must carry the evidence its jump needs.
    if (far && far->score >= jumpScore && far->matched >= jumpMatched && far->distinct >= evidenceFor(nearAhead + 1)) {
        if (m_pending && heardCount - m_pending->heardCount >= confirmAfterWords && far->next > m_pending->next &&
            far->next - m_pending->next <= heardCount - m_pending->heardCount + confirmSlack && far->distinct >= jumpEvidence &&
            far->rival <= far->score - confirmMargin)
            return jumpTo(*far, heardCount);
        if (!m_pending || heardCount - m_pending->heardCount >= confirmAfterWords)
            m_pending = Pending{far->next, heardCount};
    }
    if (heardCount - m_lastHeardAtPlace > lostAfterWords)
        m_lost = true;
    return false;
}

} // namespace follow
