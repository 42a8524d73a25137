// Prints when each word of a recording is said, as "start end word" lines in seconds of the
// recording, from a decoding with the script's own model: the word times prepare.py takes a long
// reading's line times from.
//
// follow_word_times SCRIPT.txt < AUDIO.raw    (16 kHz mono signed 16-bit samples)
//
// Unlike the follower's live decoding, it keeps the silence: the live decoder drops the frames
// its voice-activity detector calls silence, so its frame counts run behind the recording by
// every pause so far and cannot give times in it.
#include "follow/LanguageModel.h"
#include "follow/Pronunciations.h"
#include "follow/Recogniser.h"
#include "follow/SpokenText.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <pocketsphinx.h>
#include <vector>

namespace {

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: follow_word_times SCRIPT.txt < AUDIO.raw\n");
        return 2;
    }
    QFile scriptFile(app.arguments()[1]);
    if (!scriptFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(app.arguments()[1]));
        return 1;
    }
    const follow::SpokenScript script = follow::spokenScript(QString::fromUtf8(scriptFile.readAll()));
    QSet<QString> vocabulary;
    for (const QStringList& sentence : script.sentences)
        for (const QString& w : sentence)
            vocabulary.insert(w);
    const follow::ModelFiles files = follow::ModelFiles::installed();
    const follow::Pronunciations pronunciations = follow::pronunciationsFor(vocabulary, files.dictionary);
    QList<QStringList> sentences;
    for (QStringList sentence : script.sentences) {
        sentence.removeIf([&](const QString& w) { return !pronunciations.entries.contains(w); });
        if (!sentence.isEmpty())
            sentences << sentence;
    }
    QTemporaryDir folder;
    const QString lm = folder.filePath(QStringLiteral("script.lm"));
    const QString dict = folder.filePath(QStringLiteral("script.dict"));
    if (!writeFile(lm, follow::trigramModel(sentences)) || !writeFile(dict, follow::dictionaryText(pronunciations))) {
        std::fprintf(stderr, "cannot write the model\n");
        return 1;
    }
    const QByteArray hmm = QFile::encodeName(files.acousticModel), lmName = QFile::encodeName(lm),
                     dictName = QFile::encodeName(dict);
    // Every frame searched and both later passes: accuracy, not speed, is what counts here.
    cmd_ln_t* config =
        cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lmName.constData(), "-dict", dictName.constData(),
                    "-remove_silence", "no", "-samprate", "16000", "-logfn", "/dev/null", nullptr);
    ps_decoder_t* decoder = config ? ps_init(config) : nullptr;
    if (!decoder) {
        std::fprintf(stderr, "the recogniser cannot start\n");
        return 1;
    }
    std::vector<short> samples;
    short buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, sizeof(short), 4096, stdin)) > 0)
        samples.insert(samples.end(), buffer, buffer + got);
    ps_start_utt(decoder);
    ps_process_raw(decoder, samples.data(), samples.size(), FALSE, TRUE);
    ps_end_utt(decoder);
    const int framesPerSecond = cmd_ln_int32_r(config, "-frate");
    for (ps_seg_t* seg = ps_seg_iter(decoder); seg; seg = ps_seg_next(seg)) {
        const QString word = QString::fromUtf8(ps_seg_word(seg));
        if (word.startsWith(QLatin1Char('<')) || word.startsWith(QLatin1Char('[')))
            continue;
        int start = 0, end = 0;
        ps_seg_frames(seg, &start, &end);
        // "word(2)": the second pronunciation of the same word.
        std::printf("%.2f %.2f %s\n", double(start) / framesPerSecond, double(end + 1) / framesPerSecond,
                    qPrintable(word.section(QLatin1Char('('), 0, 0)));
    }
    ps_free(decoder);
    cmd_ln_free_r(config);
    return 0;
}
