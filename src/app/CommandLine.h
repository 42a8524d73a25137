#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

// The command line a desktop needs: `lectavo [FILE]`, `--help`, `--help-all`, `--version`; and for
// rehearsing and testing the voice follower, `--voice-input FILE.wav` and `--follow-log FILE`.
namespace commandline {

struct Request {
    std::optional<int> exitCode; // set: the run ends at once with this code, nothing is started
    QString scriptFile;          // the script to open at start, "" for none
    bool helpAll = false;        // --help-all: the help with the toolkit's options (showHelpAll)
    QString voiceInput = {};     // a WAV recording heard in place of the microphone, "" for none
    QString followLog = {};      // where following writes its log, "" for none
};

// Reads the arguments, the program's name first and the toolkit's own options already taken out.
// Help and version go to out; an error goes to err as one line followed by the usage.
Request parse(const QStringList& arguments, QTextStream& out, QTextStream& err);

// Prints the help with the options the toolkit's application object takes, which it knows only
// once it exists, and ends the program with 0. `arguments` must ask for --help-all.
[[noreturn]] void showHelpAll(const QStringList& arguments);

// Starts the program as the request asks: the main window as always, then the script file, if
// any, opened as Open File opens a chosen file, once the event loop runs.
void start(const Request& request);

} // namespace commandline
