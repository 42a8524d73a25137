#include "follow/Recogniser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <pocketsphinx.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/feat.h>

namespace follow {

namespace {

QStringList wordsOf(const char* hypothesis)
{
    if (!hypothesis)
        return {};
    return QString::fromUtf8(hypothesis).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

ModelFiles ModelFiles::installed()
{
    const QString root = QStringLiteral("/usr/share/pocketsphinx/model/en-us");
    return {root + QStringLiteral("/en-us"), root + QStringLiteral("/cmudict-en-us.dict")};
}

QString ModelFiles::missing() const
{
    if (!QFileInfo::exists(acousticModel + QStringLiteral("/mdef")))
        return QStringLiteral("The speech model is not installed (%1).").arg(acousticModel);
    if (!QFileInfo::exists(dictionary))
        return QStringLiteral("The pronouncing dictionary is not installed (%1).").arg(dictionary);
    return {};
}

std::unique_ptr<Recogniser> Recogniser::create(const ModelFiles& files, const QByteArray& arpaModel, const QByteArray& dictionary,
                                               QString* error)
{
    if (const QString missing = files.missing(); !missing.isEmpty()) {
        *error = missing;
        return nullptr;
    }
    // The decoder reads its model and dictionary from files; they are needed only while it starts.
    QTemporaryDir folder;
    const QString lm = folder.filePath(QStringLiteral("script.lm"));
    const QString dict = folder.filePath(QStringLiteral("script.dict"));
    if (!folder.isValid() || !writeFile(lm, arpaModel) || !writeFile(dict, dictionary)) {
        *error = QStringLiteral("Cannot write the script's speech model to a temporary folder.");
        return nullptr;
    }
    const QByteArray hmm = QFile::encodeName(files.acousticModel);
    const QByteArray lmName = QFile::encodeName(lm);
    const QByteArray dictName = QFile::encodeName(dict);
    // Settings that follow a reading best for the cost: dither so digital silence between lines
    // does not confuse the search, a strong language weight since the model knows the whole
    // script, every second frame searched, and no second passes that stall at an utterance's end.
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lmName.constData(), "-dict",
                                   dictName.constData(), "-dither", "yes", "-lw", "10", "-ds", "2", "-fwdflat", "no", "-bestpath",
                                   "no", "-samprate", "16000", "-logfn", "/dev/null", nullptr);
    if (!config) {
        *error = QStringLiteral("The speech recogniser rejected its settings.");
        return nullptr;
    }
    ps_decoder_t* decoder = ps_init(config);
    cmd_ln_free_r(config);
    // The cepstral mean starts as the model's prior but weighs nothing, so the first update made
    // it the mean of the silence before the first word (the digital silence of a recording, the
    // hiss of a room) and the first utterance was misheard. Give the prior the weight of a few
    // seconds of speech instead.
    if (decoder) {
        cmn_t* cmn = ps_get_feat(decoder)->cmn_struct;
        cmn_live_set(cmn, cmn->cmn_mean);
    }
    if (!decoder || ps_start_utt(decoder) < 0) {
        if (decoder)
            ps_free(decoder);
        *error = QStringLiteral("The speech recogniser could not load its model.");
        return nullptr;
    }
    return std::unique_ptr<Recogniser>(new Recogniser(decoder));
}

Recogniser::Recogniser(ps_decoder_s* decoder)
    : m_decoder(decoder), m_framesPerSecond(cmd_ln_int32_r(ps_get_config(decoder), "-frate"))
{}

Recogniser::~Recogniser()
{
    ps_end_utt(m_decoder);
    ps_free(m_decoder);
}

void Recogniser::readPartial(Heard& heard) const
{
    const int frames = ps_get_n_frames(m_decoder);
    for (ps_seg_t* seg = ps_seg_iter(m_decoder); seg; seg = ps_seg_next(seg)) {
        // Silence, breath and noise are not words the reader said; "word(2)" is the word said
        // another way.
        const QString word = QString::fromUtf8(ps_seg_word(seg)).section(QLatin1Char('('), 0, 0);
        if (word.isEmpty() || word.startsWith(QLatin1Char('<')) || word.startsWith(QLatin1Char('[')))
            continue;
        int start = 0, end = 0;
        ps_seg_frames(seg, &start, &end);
        heard.partial << word;
        heard.partialEndedAgo.push_back(std::max(0, frames - 1 - end) / double(m_framesPerSecond));
    }
}

Recogniser::Heard Recogniser::feed(const std::int16_t* samples, std::size_t count)
{
    Heard heard;
    // The noise of a room taken out first: at 10 dB the decoder heard words that were not said
    // ("Please call Stella" as "found") and the follower reached new lines late.
    const std::vector<std::int16_t> clean = m_denoise.process(samples, count);
    ps_process_raw(m_decoder, clean.data(), clean.size(), FALSE, FALSE);
    heard.inSpeech = ps_get_in_speech(m_decoder) != 0;
    // The mean follows the voice while it speaks, from the first words on. Left to the decoder it
    // moves only when an utterance ends, and a reader who pauses little between lines makes one
    // utterance of minutes: a voice unlike the model's average was misheard all that while.
    if (heard.inSpeech) {
        cmn_live_update(ps_get_feat(m_decoder)->cmn_struct);
        m_inUtterance = true;
        readPartial(heard);
    } else if (m_inUtterance) {
        // The voice-activity detector heard the utterance end: finish it and start the next.
        ps_end_utt(m_decoder);
        heard.finished = wordsOf(ps_get_hyp(m_decoder, nullptr));
        ps_start_utt(m_decoder);
        m_inUtterance = false;
    }
    return heard;
}

} // namespace follow
