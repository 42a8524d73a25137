#pragma once

#include "follow/SpokenText.h"

#include <QHash>
#include <QStringList>
#include <optional>
#include <vector>

// Places the reader in the script from the words recently recognised. It moves only on good
// evidence, and the further a move, the more it needs: a close match next to the current place
// moves it forward, a few words further takes two words, further still three different words
// that carry meaning (function words and numbers recur everywhere and count for nothing), going
// back needs several words matched in a row, and a jump anywhere else in the script (a skip)
// needs three or four such words and no rival as good elsewhere. Between matches as good, the
// nearer one wins.
namespace follow {

class Aligner {
public:
    explicit Aligner(const SpokenScript& script);

    int wordCount() const { return int(m_words.size()); }
    // The index of the next word the reader will say, 0 to wordCount().
    int position() const { return m_position; }
    // The operator moved the text: the reader is expected here now.
    void setPosition(int wordIndex);
    // True after many words were heard that match nothing near the current place.
    bool lost() const { return m_lost; }
    // As the place last moved: how many of the recent words came after the one it moved on (the
    // reader said them meanwhile: words the script does not hold there, or not enough to move on).
    int heardPastPlace() const { return m_heardPastPlace; }

    // recent: the last words recognised, oldest first, the newest possibly still partial.
    // heardCount: how many words were heard in all so far (grows as speech goes on).
    // Returns true when the position moved.
    bool update(const QStringList& recent, int heardCount);

    // The reader paused after an utterance. Readers pause at the ends of lines, and a line's last
    // word is the one the recogniser most often loses: when only that word is left of the line,
    // the place moves on to the next line. Returns true when it moved.
    bool utteranceEnded();

    // How many recent words are compared near the place; fewer loses the place on one misheard
    // word, more holds on to words the reader has left behind.
    static constexpr int recentWords = 8;
    // How many are searched for elsewhere (a skip), and so how many callers hand in: words left
    // behind cost a far match nothing, and a skip into a line of short words finds its evidence
    // sooner in a longer run.
    static constexpr int heldWords = 12;

private:
    struct Word {
        std::vector<int> ids; // the word and what else its token may be said as
        double weight = 0;
        int paragraph = 0;
        bool evidence = false; // a content word that is no number: it says where the reader is
    };
    struct Match {
        int next = 0; // the index after the newest matched script word
        double score = 0;
        int matched = 0;           // words matched along the alignment
        int content = 0;           // of them content words
        int distinct = 0;          // evidence: different content words, and a third of the different function words
        int first = -1;            // the first script word matched
        int after = 0;             // heard words after the newest one matched
        bool fresh = false;        // it matched one of the two newest words
        bool freshContent = false; // a content word among them
        double rival = 0;          // the best score of an alignment ending elsewhere
    };

    // The best alignment of the heard words ending between from and to; freshOnly: only those
    // that matched one of the two newest words.
    std::optional<Match> bestMatch(const std::vector<int>& heard, int from, int to, bool freshOnly) const;
    bool moveTo(const Match& match, int heardCount);
    bool jumpTo(const Match& match, int heardCount); // a move out of the window: any far hit waiting is spent
    int idOf(const QString& word) const;
    bool nearParagraphStart(int wordIndex) const;
    // How far a place is from the current one, in words; behind counts double, since readers go
    // on far more often than back.
    int distanceTo(int next) const;
    // The evidence (Match::distinct) a match must have to move the place so far.
    static int evidenceFor(int distance);

    std::vector<Word> m_words;
    QHash<QString, int> m_ids;
    int m_position = 0;
    QStringList m_lastRecent;
    int m_lastHeardAtPlace = 0;
    bool m_lost = false;
    int m_heardPastPlace = 0;
    struct Pending {
        int next;
        int heardCount;
    };
    std::optional<Pending> m_pending; // a far hit waiting for a second one
};

} // namespace follow
