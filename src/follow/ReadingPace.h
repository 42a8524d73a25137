#pragma once

#include "follow/SpokenText.h"

#include <deque>
#include <vector>

// Where the reader is likely to be now. The recogniser hands on a word a second or more after it
// is said and, in noise or in a reading that runs one line into the next, loses a line's last
// words altogether: the prompt waited for the next line's first word to be recognised before it
// moved on. From the pace of the reading so far, the place is carried on through the line being
// read by what the reader said meanwhile: the time the voice had gone on past the word that moved
// the aligner, as the recogniser's word times measure it, the time it has gone on since, and a
// short lead; never past the start of the next line, never from a line not begun, and never back: what is
// shown only goes back when the aligner itself goes back.
namespace follow {

class ReadingPace {
public:
    explicit ReadingPace(const SpokenScript& script);

    // After each chunk of sound: the aligner's place (the next word to be said), the chunk's
    // length, whether the voice was heard in it, whether the place is lost, and how long the
    // voice has gone on since the word the place moved on ended (the lag, as the recogniser's own
    // word times tell it). Returns the word to show: the aligner's place or a few words beyond it
    // in the same line.
    int advance(int alignerPosition, double seconds, bool inSpeech, bool lost, double lagSeconds);
    // The operator moved the text: start again from there, the pace kept.
    void reset(int position);
    // Words a second, from the recent steady reading (a typical pace until enough is heard).
    double wordsPerSecond() const;

    // Carried on by at most so many words: a line's last words are what the recogniser loses.
    static constexpr int mostAhead = 6;
    // And by this much more reading: in noise the recogniser loses a line's last words, and the
    // place waited for the next line's first word that carries meaning. Shown a word or two
    // early, the next line costs a reader little; shown late, the reader has begun it below.
    static constexpr double leadSeconds = 0.6;

private:
    int lineEnd(int word) const;      // the first word of the next line
    bool lineStarted(int word) const; // the reader has said a word of this word's line

    std::vector<int> m_paragraphs; // each word's paragraph
    double m_clock = 0;
    int m_position = 0;       // the aligner's place at the last chunk
    double m_spokenSince = 0; // seconds of voice since the aligner last moved on
    double m_lag = 0;         // seconds the voice went on after the word that moved it, as it moved
    int m_shown = 0;
    struct Step {
        double time;
        int position;
    };
    std::deque<Step> m_steps; // recent steady moves of the aligner
};

} // namespace follow
