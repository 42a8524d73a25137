#include "follow/Aligner.h"

#include <algorithm>
#include <cmath>

namespace follow {

namespace {

// Scores of the local alignment. A content word matched counts fully, a function word ("the",
// "of") little, since it occurs everywhere.
constexpr double contentWeight = 1.0;
constexpr double functionWeight = 0.35;
constexpr double mismatchCost = 0.6;
constexpr double heardExtraCost = 0.5;   // a recognised word not in the script here (ad-lib, noise)
constexpr double scriptSkippedCost = 0.4; // a script word the recogniser missed

// The window searched around the current place.
constexpr int windowBack = 10;
constexpr int windowAhead = 30;

// Evidence needed: next to the current place one content word will do; further ahead two words;
// going back, or jumping out of the window, a run of words.
constexpr int nearAhead = 2;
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
constexpr int confirmSlack = 4;
constexpr int pendingExpiresAfterWords = 20;
// So many words heard without a match near the place, and the place counts as lost.
constexpr int lostAfterWords = 10;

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
        m_words.push_back(std::move(word));
    }
}

int Aligner::idOf(const QString& word) const { return m_ids.value(word, -1); }

void Aligner::setPosition(int wordIndex)
{
    m_position = std::clamp(wordIndex, 0, wordCount());
    m_pending.reset();
    m_lost = false;
}

std::optional<Aligner::Match> Aligner::bestMatch(const std::vector<int>& heard, int from, int to) const
{
    const int n = int(heard.size());
    const int width = to - from;
    if (n == 0 || width <= 0)
        return std::nullopt;
    struct Cell {
        double score = 0;
        int matched = 0;
        int lastMatch = -1;
    };
    std::vector<Cell> previous(width + 1), current(width + 1);
    std::optional<Match> best;
    double bestKey = 0;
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
                cell = {viaDiagonal, diagonal.matched + (same ? 1 : 0), same ? j : diagonal.lastMatch};
            if (previous[c].score - heardExtraCost > cell.score)
                cell = {previous[c].score - heardExtraCost, previous[c].matched, previous[c].lastMatch};
            if (current[c - 1].score - scriptSkippedCost > cell.score)
                cell = {current[c - 1].score - scriptSkippedCost, current[c - 1].matched, current[c - 1].lastMatch};
            current[c] = cell;
            // Only alignments that reach the newest word, or the one before it (the newest may be a
            // partial word still changing), say where the reader is now.
            if (i >= n - 2 && cell.lastMatch >= 0 && cell.matched > 0) {
                // Ties go to the newest word, then to the place nearest the current one; a place
                // behind counts as twice as far, since readers go on far more often than back.
                const int next = cell.lastMatch + 1;
                const int distance = next >= m_position ? next - m_position : 2 * (m_position - next);
                const double key = cell.score + (i == n - 1 ? 0.05 : 0.0) - 1e-4 * distance;
                if (!best || key > bestKey) {
                    best = Match{next, cell.score, cell.matched};
                    bestKey = key;
                }
            }
        }
        std::swap(previous, current);
    }
    return best;
}

bool Aligner::moveTo(int next, int heardCount)
{
    m_pending.reset();
    m_lost = false;
    m_lastHeardAtPlace = heardCount;
    if (next == m_position)
        return false;
    m_position = next;
    return true;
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
    return true;
}

bool Aligner::update(const QStringList& recent, int heardCount)
{
    const QStringList last = recent.mid(std::max<qsizetype>(0, recent.size() - recentWords));
    if (last == m_lastRecent || m_words.empty())
        return false;
    m_lastRecent = last;
    std::vector<int> heard;
    for (const QString& w : last)
        heard.push_back(idOf(w));

    const int from = std::max(0, m_position - windowBack);
    const int to = std::min(wordCount(), m_position + windowAhead);
    if (const auto local = bestMatch(heard, from, to)) {
        if (local->next == m_position)
            m_lastHeardAtPlace = heardCount;
        const int ahead = local->next - m_position;
        const bool accepted = (ahead >= 0 && ahead <= nearAhead && local->score >= nearScore) ||
                              (ahead > nearAhead && local->score >= aheadScore && local->matched >= aheadMatched) ||
                              (ahead < 0 && local->score >= backScore && local->matched >= backMatched);
        if (accepted)
            return moveTo(local->next, heardCount);
    }

    // Nothing convincing nearby: the reader may have skipped. A strong hit anywhere is held until a
    // second one agrees with it.
    if (m_pending && heardCount - m_pending->heardCount > pendingExpiresAfterWords)
        m_pending.reset();
    if (const auto far = bestMatch(heard, 0, wordCount()); far && far->score >= jumpScore && far->matched >= jumpMatched) {
        if (m_pending && heardCount - m_pending->heardCount >= confirmAfterWords && far->next > m_pending->next &&
            far->next - m_pending->next <= heardCount - m_pending->heardCount + confirmSlack)
            return moveTo(far->next, heardCount);
        if (!m_pending || heardCount - m_pending->heardCount >= confirmAfterWords)
            m_pending = Pending{far->next, heardCount};
    }
    if (heardCount - m_lastHeardAtPlace > lostAfterWords)
        m_lost = true;
    return false;
}

} // namespace follow
