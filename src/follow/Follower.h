#pragma once

#include "follow/Aligner.h"
#include "follow/ReadingPace.h"
#include "follow/Recogniser.h"
#include "follow/SpokenText.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

// One script followed by ear: the spoken words of the script, the recogniser with the script's
// own model, and the aligner. Everything here runs on one thread, the caller's.
namespace follow {

class Follower {
public:
    // Where the reader is: the aligner's place, carried on through the line at the reader's pace
    // while the voice goes on (ReadingPace).
    struct Place {
        int word = 0;      // index of the next word to be said
        int paragraph = 0; // its paragraph
        int position = 0;  // offset of its written token in the script's plain text
    };

    // Builds the model and starts the recogniser; null with *error set when it cannot.
    static std::unique_ptr<Follower> create(const QString& plainText, const ModelFiles& files, QString* error);

    // 16 kHz mono samples, about 100 ms at a time. True when the place moved.
    bool feed(const std::int16_t* samples, std::size_t count);

    Place place() const;
    // The aligner's own place, before the reading pace carries it on (index of the next word).
    int alignedWord() const { return m_aligner.position(); }
    // The newest words recognised, as last handed to the aligner (oldest first).
    const QStringList& recentWords() const { return m_recent; }
    bool lost() const { return m_aligner.lost(); }
    bool inSpeech() const { return m_inSpeech; }
    // The loudness of the last samples fed, 0 (silence, -60 dB or less) to 100 (full scale).
    int level() const { return m_level; }
    // The operator put the text somewhere: the reader is expected at the first word from there.
    void placeAt(int textPosition);
    const SpokenScript& script() const { return m_script; }
    // Words the recogniser had to be taught (not in the pronouncing dictionary).
    const QStringList& generatedWords() const { return m_generated; }

private:
    Follower(SpokenScript script, std::unique_ptr<Recogniser> recogniser);

    SpokenScript m_script;
    std::unique_ptr<Recogniser> m_recogniser;
    Aligner m_aligner;
    ReadingPace m_pace;
    int m_shown = 0;        // the word the place is at
    QStringList m_finished; // the newest words of ended utterances
    QStringList m_recent;   // those and the utterance going on
    int m_finishedCount = 0;
    int m_level = 0;
    bool m_inSpeech = false;
    QStringList m_generated;
};

// The loudness of samples on the 0 to 100 scale of Follower::level.
int loudness(const std::int16_t* samples, std::size_t count);

} // namespace follow
