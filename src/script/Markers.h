#pragma once

#include <QString>
#include <optional>
#include <vector>

class QTextBlock;
class QTextDocument;

// The markers of a script and the stories they cut it into. A marker is a named place at the
// start of a paragraph, kept in the document itself (rtf::ParagraphMarkerName); a story runs from
// one marker to the next, the last to the end of the script.
namespace script {

struct Marker {
    QString name;                 // as written, a target included: "Weather [1:30]"
    QString title;                // without the target: "Weather"
    std::optional<double> target; // the story's target duration in seconds, from "[m:ss]" or "[h:mm:ss]"
    int paragraph = 0;            // the paragraph it begins at, 0-based
};

// The markers of the document, top to bottom.
std::vector<Marker> markersOf(const QTextDocument& document);

// A marker's name split into its title and the target duration it ends with, if any.
Marker parseMarkerName(const QString& name);

// The name a marker set at `block` takes: the paragraph's first words, made different from the
// names already in `markers` by a number; "Marker N" for a paragraph without words.
QString defaultMarkerName(const QTextBlock& block, const std::vector<Marker>& markers);

// Sets a marker at the start of the paragraph, or renames the one there; removes the one there.
// Each is one step that Ctrl+Z takes back. False when there is no such paragraph, or nothing to
// remove.
bool setMarker(QTextDocument& document, int paragraph, const QString& name);
bool removeMarker(QTextDocument& document, int paragraph);

// The story a paragraph belongs to (the index of the last marker at or above it); none above the
// first marker.
std::optional<int> storyAt(const std::vector<Marker>& markers, int paragraph);

// The marker a name means: its name or title in any case, else the one whose name begins with it
// as a word ("A12" for "A12 Weather"), else the only one whose name begins with it.
std::optional<int> findMarkerByName(const std::vector<Marker>& markers, const QString& name);
// What the operator types in the prompt: a whole name or title as above, else a story's number as
// the lists show it (1 for the first), else the only title that begins with it.
std::optional<int> findTypedMarker(const std::vector<Marker>& markers, const QString& typed);

} // namespace script
