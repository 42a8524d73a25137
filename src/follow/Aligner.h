#pragma once

#include "follow/SpokenText.h"

#include <QHash>
#include <QStringList>
#include <optional>
#include <vector>

// Places the reader in the script from the words recently recognised. It moves only on good
// evidence: a close match near the current place moves it forward, going back needs several words
// matched in a row, and a jump anywhere else in the script (a skip) needs two consistent hits.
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

    // recent: the last words recognised, oldest first, the newest possibly still partial.
    // heardCount: how many words were heard in all so far (grows as speech goes on).
    // Returns true when the position moved.
    bool update(const QStringList& recent, int heardCount);

    // The reader paused after an utterance. Readers pause at the ends of lines, and a line's last
    // word is the one the recogniser most often loses: when only that word is left of the line,
    // the place moves on to the next line. Returns true when it moved.
    bool utteranceEnded();

    // How many recent words are compared; fewer loses the place on one misheard word, more holds on
    // to words the reader has left behind.
    static constexpr int recentWords = 8;

private:
    struct Word {
        std::vector<int> ids; // the word and what else its token may be said as
        double weight = 0;
        int paragraph = 0;
    };
    struct Match {
        int next = 0;      // the index after the newest matched script word
        double score = 0;
        int matched = 0;   // words matched along the alignment
        int content = 0;   // of them content words
        int first = -1;    // the first script word matched
        bool fresh = false; // it matched one of the two newest words
        double rival = 0;  // the best score of an alignment ending elsewhere
    };

    // The best alignment of the heard words ending between from and to; freshOnly: only those
    // that matched one of the two newest words.
    std::optional<Match> bestMatch(const std::vector<int>& heard, int from, int to, bool freshOnly) const;
    bool moveTo(int next, int heardCount);
    int idOf(const QString& word) const;
    bool nearParagraphStart(int wordIndex) const;

    std::vector<Word> m_words;
    QHash<QString, int> m_ids;
    int m_position = 0;
    QStringList m_lastRecent;
    int m_lastHeardAtPlace = 0;
    bool m_lost = false;
    struct Pending {
        int next;
        int heardCount;
    };
    std::optional<Pending> m_pending; // a far hit waiting for a second one
};

} // namespace follow
