// WAV recordings read as the recogniser hears them.
#include "follow/WavFile.h"

#include <QTest>
#include <QtEndian>
#include <cmath>

using namespace follow;

namespace {

// Tests readWav on files built in memory. le16 and le32 write numbers in the little-endian order
// WAV uses, wav puts a header around sample data, and sine16 supplies a second of a tone whose
// length and peak are known. One table holds files that must come out as 16 kHz mono, the other
// files that must be refused with an error text.
QByteArray le16(int v)
{
    QByteArray b(2, 0);
    qToLittleEndian<std::uint16_t>(std::uint16_t(v), b.data());
    return b;
}
QByteArray le32(std::uint32_t v)
{
    QByteArray b(4, 0);
    qToLittleEndian<std::uint32_t>(v, b.data());
    return b;
}

// Takes the header fields as given, so impossible ones can be written too. Without an extra chunk
// the header is 44 bytes. 44.1 kHz 16-bit stereo gives 176400 bytes a second and 4 a frame.
QByteArray wav(int format, int channels, int rate, int bits, const QByteArray& data, const QByteArray& extraChunk = {})
{
    QByteArray fmt =
        le16(format) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8) + le16(channels * bits / 8) + le16(bits);
    QByteArray body =
        "WAVE" + QByteArray("fmt ") + le32(quint32(fmt.size())) + fmt + extraChunk + "data" + le32(quint32(data.size())) + data;
    return "RIFF" + le32(quint32(body.size())) + body;
}

// A second of a 16-bit sine at 440 Hz, amplitude half of full scale.
QByteArray sine16(int rate, int channels)
{
    // The channels carry the same sample, so mixing them to mono keeps the peak. The mask keeps
    // the low 16 bits of a negative value: -16384 becomes 0xC000.
    QByteArray data;
    for (int i = 0; i < rate; ++i)
        for (int c = 0; c < channels; ++c)
            data += le16(int(std::lround(16384 * std::sin(2 * M_PI * 440 * i / rate))) & 0xFFFF);
    return data;
}

} // namespace

class tst_WavFile : public QObject {
    Q_OBJECT
private slots:
    void readsAsSixteenKilohertzMono_data();
    void readsAsSixteenKilohertzMono();
    void refusesWhatIsNoRecording_data();
    void refusesWhatIsNoRecording();
};

void tst_WavFile::readsAsSixteenKilohertzMono_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("samples");
    QTest::newRow("16 kHz mono") << wav(1, 1, 16000, 16, sine16(16000, 1)) << 16000;
    QTest::newRow("44.1 kHz stereo") << wav(1, 2, 44100, 16, sine16(44100, 2)) << 16000;
    // The chunk has an odd size, 3, so a padding byte follows it that the size does not count;
    // "data" is found only if that byte is skipped.
    QTest::newRow("22.05 kHz mono, list chunk first")
        << wav(1, 1, 22050, 16, sine16(22050, 1), "LIST" + le32(3) + "abc" + QByteArray(1, 0)) << 16000;
    // 32044 bytes less 16001 leave 15999 of sound: 7999 whole samples and half of one, within the
    // one sample of tolerance.
    QTest::newRow("cut short") << wav(1, 1, 16000, 16, sine16(16000, 1)).chopped(16001) << 8000;
}

void tst_WavFile::readsAsSixteenKilohertzMono()
{
    QFETCH(QByteArray, file);
    QFETCH(int, samples);
    QString error;
    const auto pcm = readWav(file, &error);
    QVERIFY2(pcm, qPrintable(error));
    QVERIFY2(std::abs(int(pcm->size()) - samples) <= 1, qPrintable(QString::number(pcm->size())));
    // The sine keeps its loudness through mixing and resampling: peak near half of full scale.
    const int peak =
        std::abs(*std::max_element(pcm->begin(), pcm->end(), [](auto a, auto b) { return std::abs(a) < std::abs(b); }));
    QVERIFY2(peak > 15500 && peak < 16800, qPrintable(QString::number(peak)));
}

void tst_WavFile::refusesWhatIsNoRecording_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("hello world, this is not a wave file");
    QTest::newRow("compressed") << wav(2, 1, 16000, 4, QByteArray(100, 0));
    QTest::newRow("no channels") << wav(1, 0, 16000, 16, QByteArray(100, 0));
    QTest::newRow("absurd rate") << wav(1, 1, 5, 16, QByteArray(100, 0));
    // Taking off the last 8 bytes removes the word "data" and its size, so the file ends after the
    // format.
    QTest::newRow("no data chunk") << wav(1, 1, 16000, 16, {}).chopped(8);
    // The size claims almost 4 GiB where 8 bytes follow; added to an offset in 32 bits it would
    // wrap round.
    QTest::newRow("huge chunk size") << QByteArray("RIFF") + le32(40) + "WAVE" + "fmt " + le32(0xFFFFFFF0u) + QByteArray(8, 1);
}

void tst_WavFile::refusesWhatIsNoRecording()
{
    QFETCH(QByteArray, file);
    QString error;
    QVERIFY(!readWav(file, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(tst_WavFile)
#include "tst_wavfile.moc"
