/*
 * Takes sound in and gives a place in the script out. create() prepares the chain once, each step
 * needing the one before: vocabulary, pronunciations, language model, recogniser. After that
 * feed() passes samples to the recogniser, its words to the aligner and the aligner's position to
 * the reading pace, whose answer is kept in m_shown. place() looks that word up in the script, and
 * placeAt() sets aligner, pace and m_shown together so that they agree.
 */
#include "follow/Follower.h"

#include "follow/LanguageModel.h"
#include "follow/Pronunciations.h"
#include "follow/WavFile.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace follow {

std::unique_ptr<Follower> Follower::create(const QString& plainText, const ModelFiles& files, QString* error)
{
    if (const QString missing = files.missing(); !missing.isEmpty()) {
        *error = missing;
        return nullptr;
    }
    SpokenScript script = spokenScript(plainText);
    if (script.words.empty()) {
        *error = QStringLiteral("The script has no words to follow.");
        return nullptr;
    }
    QSet<QString> vocabulary;
    for (const QStringList& sentence : script.sentences)
        for (const QString& w : sentence)
            vocabulary.insert(w);
    const Pronunciations pronunciations = pronunciationsFor(vocabulary, files.dictionary);
    // A word with no pronunciation cannot be in the model: the decoder refuses such a model.
    QList<QStringList> sentences;
    // Copied by value, since the removal must leave the script's own sentences as they are.
    for (QStringList sentence : script.sentences) {
        sentence.removeIf([&](const QString& w) { return !pronunciations.entries.contains(w); });
        if (!sentence.isEmpty())
            sentences << sentence;
    }
    auto recogniser = Recogniser::create(files, trigramModel(sentences), dictionaryText(pronunciations), error);
    if (!recogniser)
        return nullptr;
    std::unique_ptr<Follower> follower(new Follower(std::move(script), std::move(recogniser)));
    follower->m_generated = pronunciations.generated;
    return follower;
}

// The aligner and the pace are built from the member m_script, the parameter being moved from by
// then; this needs m_script declared before them.
Follower::Follower(SpokenScript script, std::unique_ptr<Recogniser> recogniser)
    : m_script(std::move(script)), m_recogniser(std::move(recogniser)), m_aligner(m_script), m_pace(m_script)
{}

int loudness(const std::int16_t* samples, std::size_t count)
{
    if (count == 0)
        return 0;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * double(samples[i]);
    // Full scale gives 0 dB and so 100, -30 dB gives 50. The floor of 1e-6 keeps silence from
    // reaching log10(0); its -120 dB is then clamped to 0.
    const double rms = std::sqrt(sum / double(count)) / 32768.0;
    const double decibels = 20.0 * std::log10(std::max(rms, 1e-6));
    return std::clamp(int(std::lround((decibels + 60.0) * 100.0 / 60.0)), 0, 100);
}

bool Follower::feed(const std::int16_t* samples, std::size_t count)
{
    m_level = loudness(samples, count);
    const Recogniser::Heard heard = m_recogniser->feed(samples, count);
    m_inSpeech = heard.inSpeech;
    if (!heard.finished.isEmpty()) {
        m_finished += heard.finished;
        // Counts on although the list is trimmed to the newest words: the total is what shows the
        // aligner that speech went on. Partial words are added only for the call, as they may
        // still change.
        m_finishedCount += int(heard.finished.size());
        if (m_finished.size() > Aligner::heldWords)
            m_finished = m_finished.mid(m_finished.size() - Aligner::heldWords);
    }
    m_recent = m_finished + heard.partial;
    m_aligner.update(m_recent, m_finishedCount + int(heard.partial.size()));
    if (!heard.finished.isEmpty())
        m_aligner.utteranceEnded();
    // How long ago the word the place moved on ended, when it is one of the utterance going on:
    // the reader has gone on by as much since. Words of an utterance that ended were followed by
    // a pause.
    const qsizetype movedOn = heard.partial.size() - 1 - m_aligner.heardPastPlace();
    // With five partial words and one heard past the place, index 3 is the word moved on. A
    // negative index means that it lies in an ended utterance.
    const double lag = movedOn >= 0 && movedOn < heard.partial.size() ? heard.partialEndedAgo[std::size_t(movedOn)] : 0.0;
    const int shown = m_pace.advance(m_aligner.position(), double(count) / sampleRate, heard.inSpeech, m_aligner.lost(), lag);
    // Compared with the word last shown, because the pace can move the place while the aligner
    // stays where it is.
    const bool moved = shown != m_shown;
    m_shown = shown;
    return moved;
}

Follower::Place Follower::place() const
{
    if (m_script.words.empty())
        return {};
    // After the last word m_shown equals the word count; paragraph and offset then stay those of
    // the last word.
    const int word = std::min(m_shown, int(m_script.words.size()) - 1);
    const SpokenWord& w = m_script.words[std::size_t(word)];
    return {m_shown, w.paragraph, w.position};
}

void Follower::placeAt(int textPosition)
{
    // Needs the words in order of position. With words at 0, 4 and 9, position 5 gives index 2;
    // beyond the last word it gives the word count.
    const auto it = std::lower_bound(m_script.words.begin(), m_script.words.end(), textPosition,
                                     [](const SpokenWord& w, int p) { return w.position < p; });
    m_aligner.setPosition(int(it - m_script.words.begin()));
    m_pace.reset(m_aligner.position());
    m_shown = m_aligner.position();
}

} // namespace follow
