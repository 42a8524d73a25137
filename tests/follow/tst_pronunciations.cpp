// The recogniser's dictionary: looked up where the dictionary knows a word, made where it does not.
#include "follow/Pronunciations.h"
#include "follow/Recogniser.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace follow;

// Tests the three steps that give the recogniser its dictionary: turning the synthesiser's
// phonemes into CMU phones, collecting the pronunciations of a set of words, and writing them out
// as dictionary text. The first is checked row by row on fixed strings, the second against a small
// dictionary written for the test, the third on entries filled in by hand, so a failure points at
// one step.
class tst_Pronunciations : public QObject {
    Q_OBJECT
private slots:
    void synthesiserPhonemesInCmuPhones_data();
    void synthesiserPhonemesInCmuPhones();
    void missingWordGetsAPronunciation();
    void dictionaryTextNumbersVariants();
};

void tst_Pronunciations::synthesiserPhonemesInCmuPhones_data()
{
    QTest::addColumn<QString>("phonemes");
    QTest::addColumn<QString>("cmu");
    QTest::newRow("stress marks dropped") << "T_'O:_t"
                                          << "TH AO T";
    QTest::newRow("diphthong before its first letter") << "b_'OI"
                                                       << "B OY";
    QTest::newRow("affricates") << "tS_'3:_tS"
                                << "CH ER CH";
    // "aI@" starts with "aI", itself a name in the row of several words; matching the shorter one
    // first would leave a stray "@" behind.
    QTest::newRow("longest name first") << "f_'aI@"
                                        << "F AY ER";
    // The vowel already gives ER, so the "r-" after it must not add an R.
    QTest::newRow("linking r after r-coloured vowel") << "m_'E_Z_3_r-"
                                                      << "M EH ZH ER";
    QTest::newRow("names") << "k_j_'u:_b_3_n_,i:_t_s"
                           << "K Y UW B ER N IY T S";
    QTest::newRow("several words") << "h_'aI w_'3:_l_d"
                                   << "HH AY W ER L D";
    // Pause marks alone give an empty string, not an empty phone.
    QTest::newRow("nothing to say") << "_:_"
                                    << "";
}

void tst_Pronunciations::synthesiserPhonemesInCmuPhones()
{
    QFETCH(QString, phonemes);
    QFETCH(QString, cmu);
    QCOMPARE(cmuPhonesFromSynthesiser(phonemes), cmu);
}

void tst_Pronunciations::missingWordGetsAPronunciation()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("small.dict"));
    QFile dict(path);
    QVERIFY(dict.open(QIODevice::WriteOnly));
    // "hello(2)" is a second way to say "hello": both must come back under the plain word, in the
    // file's order. "kubernetes" is left out so that it has to be made.
    dict.write("hello HH AH L OW\nhello(2) HH EH L OW\nworld W ER L D\n");
    // Closing writes out what is still buffered, before the path is read by name.
    dict.close();

    const Pronunciations p =
        pronunciationsFor({QStringLiteral("hello"), QStringLiteral("kubernetes"), QStringLiteral("world")}, path);
    QCOMPARE(p.entries.value(QStringLiteral("hello")), QStringList({"HH AH L OW", "HH EH L OW"}));
    QCOMPARE(p.entries.value(QStringLiteral("world")), QStringList({"W ER L D"}));
    QCOMPARE(p.generated, QStringList{QStringLiteral("kubernetes")});
    // A missing entry gives an empty string here, which splits into one empty phone, so the size
    // check below fails before the phones are looked at.
    const QStringList phones = p.entries.value(QStringLiteral("kubernetes")).value(0).split(QLatin1Char(' '));
    // Every made phone is one the acoustic model knows.
    const QStringList cmuPhones = QStringLiteral("AA AE AH AO AW AY B CH D DH EH ER EY F G HH IH IY JH K L M N NG OW OY P R S SH "
                                                 "T TH UH UW V W Y Z ZH")
                                      .split(QLatin1Char(' '));
    QVERIFY2(phones.size() >= 6, qPrintable(phones.join(QLatin1Char(' '))));
    for (const QString& phone : phones)
        QVERIFY2(cmuPhones.contains(phone), qPrintable(phone));
    QCOMPARE(phones.first(), QStringLiteral("K"));
    QVERIFY(phones.contains(QStringLiteral("B")) && phones.contains(QStringLiteral("N")));
}

void tst_Pronunciations::dictionaryTextNumbersVariants()
{
    // "read" goes in before "a", yet the text is expected in alphabetical order, with the number
    // on the second variant and none on the first.
    Pronunciations p;
    p.entries.insert(QStringLiteral("read"), {QStringLiteral("R IY D"), QStringLiteral("R EH D")});
    p.entries.insert(QStringLiteral("a"), {QStringLiteral("AH")});
    QCOMPARE(dictionaryText(p), QByteArray("a AH\nread R IY D\nread(2) R EH D\n"));
}

QTEST_GUILESS_MAIN(tst_Pronunciations)
#include "tst_pronunciations.moc"
