#pragma once

#include "follow/NoiseSuppressor.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

struct ps_decoder_s;

// The speech recogniser: PocketSphinx with the installed US English acoustic model, a script's own
// language model and dictionary. Not thread-safe; the follower keeps it on its own thread, since
// finishing an utterance can take over half a second.
namespace follow {

struct ModelFiles {
    QString acousticModel; // folder of the acoustic model
    QString dictionary;    // the CMU pronouncing dictionary
    static ModelFiles installed();
    // "" when both are there, else a sentence saying what is missing.
    QString missing() const;
};

class Recogniser {
public:
    struct Heard {
        QStringList finished; // words of an utterance that just ended ("" when none ended)
        QStringList partial;  // the words of the utterance going on, as recognised so far
        bool inSpeech = false;
        // For each partial word, how long the voice has gone on since it ended, in the decoder's
        // own frames of the sound fed (0: the word is still going on).
        std::vector<double> partialEndedAgo;
    };

    // Null with *error set when the decoder cannot start (no model, a model it cannot read).
    static std::unique_ptr<Recogniser> create(const ModelFiles& files, const QByteArray& arpaModel, const QByteArray& dictionary,
                                              QString* error);
    ~Recogniser();
    Recogniser(const Recogniser&) = delete;
    Recogniser& operator=(const Recogniser&) = delete;

    // 16 kHz mono samples, about 100 ms at a time.
    Heard feed(const std::int16_t* samples, std::size_t count);

private:
    explicit Recogniser(ps_decoder_s* decoder);
    // The words of the hypothesis so far and how long ago each ended.
    void readPartial(Heard& heard) const;
    ps_decoder_s* m_decoder;
    int m_framesPerSecond;
    bool m_inUtterance = false;
    NoiseSuppressor m_denoise;
};

} // namespace follow
