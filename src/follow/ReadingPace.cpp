#include "follow/ReadingPace.h"

#include <algorithm>
#include <cmath>

namespace follow {

namespace {

// A move of more words than this at once is a skip or a correction, not reading.
constexpr int steadyStep = 5;
// The pace is taken over this much of the reading, once it spans at least the shorter time.
constexpr double paceWindowSeconds = 20;
constexpr double paceLeastSeconds = 4;
// A typical reading pace, and the range a measured one is kept in.
constexpr double typicalWordsPerSecond = 2.5;
constexpr double slowestWordsPerSecond = 1.5;
constexpr double fastestWordsPerSecond = 4.5;
// A lag longer than this is a hypothesis stuck on misheard words, not the reader going on.
constexpr double longestLagSeconds = 1.5;

} // namespace

ReadingPace::ReadingPace(const SpokenScript& script)
{
    m_paragraphs.reserve(script.words.size());
    for (const SpokenWord& w : script.words)
        m_paragraphs.push_back(w.paragraph);
}

int ReadingPace::lineEnd(int word) const
{
    const int count = int(m_paragraphs.size());
    if (word >= count)
        return count;
    int end = word + 1;
    while (end < count && m_paragraphs[std::size_t(end)] == m_paragraphs[std::size_t(word)])
        ++end;
    return end;
}

bool ReadingPace::lineStarted(int word) const
{
    return word > 0 && word < int(m_paragraphs.size()) && m_paragraphs[std::size_t(word - 1)] == m_paragraphs[std::size_t(word)];
}

double ReadingPace::wordsPerSecond() const
{
    if (m_steps.size() < 2 || m_steps.back().time - m_steps.front().time < paceLeastSeconds)
        return typicalWordsPerSecond;
    int words = 0;
    for (std::size_t i = 1; i < m_steps.size(); ++i)
        words += m_steps[i].position - m_steps[i - 1].position;
    const double pace = double(words) / (m_steps.back().time - m_steps.front().time);
    return std::clamp(pace, slowestWordsPerSecond, fastestWordsPerSecond);
}

void ReadingPace::reset(int position)
{
    m_position = position;
    m_shown = position;
    m_spokenSince = 0;
    m_lag = 0;
    m_steps.clear();
}

int ReadingPace::advance(int alignerPosition, double seconds, bool inSpeech, bool lost, double lagSeconds)
{
    m_clock += seconds;
    const int step = alignerPosition - m_position;
    if (step != 0) {
        if (step > 0 && step <= steadyStep) {
            if (m_steps.empty())
                m_steps.push_back({m_clock - seconds, m_position});
            m_steps.push_back({m_clock, alignerPosition});
            while (m_steps.size() > 2 && m_clock - m_steps.front().time > paceWindowSeconds)
                m_steps.pop_front();
        }
        // Back, or a jump: show the aligner's place as it is; the steps before it say nothing of
        // the pace now.
        if (step < 0 || step > steadyStep) {
            m_shown = alignerPosition;
            m_steps.clear();
        }
        m_position = alignerPosition;
        m_spokenSince = 0;
        m_lag = std::clamp(lagSeconds, 0.0, longestLagSeconds);
    } else if (inSpeech) {
        m_spokenSince += seconds;
    }
    int likely = alignerPosition;
    if (!lost && lineStarted(alignerPosition)) {
        const int said = int(std::floor(wordsPerSecond() * (m_lag + leadSeconds + m_spokenSince)));
        likely = std::min({alignerPosition + said, alignerPosition + mostAhead, lineEnd(alignerPosition)});
    }
    m_shown = std::max(likely, step < 0 || step > steadyStep ? alignerPosition : m_shown);
    return m_shown;
}

} // namespace follow
