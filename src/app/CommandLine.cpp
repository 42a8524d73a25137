#include "app/CommandLine.h"

#include "app/frmMain.h"
#include "platform/Shell.h"
#include "prompt/VoiceFollowing.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

namespace commandline {

namespace {

// GNU's exit status for a command line the program cannot understand.
constexpr int usageError = 2;

Request failed(const QString& message, const QCommandLineParser& parser, QTextStream& err)
{
    err << QFileInfo(QCoreApplication::applicationFilePath()).fileName() << ": " << message << '\n' << parser.helpText();
    err.flush();
    return {usageError, {}};
}

// The options and arguments the program understands; the help option brings --help-all along.
void describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("Lectavo, a desktop teleprompter."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("voice-input"),
                      QStringLiteral("Hear the WAV recording as the microphone once the prompt shows, following on."),
                      QStringLiteral("FILE.wav")});
    parser.addOption({QStringLiteral("follow-log"),
                      QStringLiteral("Write what following sees every 100 ms: seconds, the paragraph at the "
                                     "reading height, the paragraph of the voice."),
                      QStringLiteral("FILE")});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A script to open: RTF, plain text, DOCX, ODT, HTML or Markdown."),
                                 QStringLiteral("[FILE]"));
}

} // namespace

Request parse(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(arguments))
        return failed(parser.errorText(), parser, err);
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText();
        out.flush();
        return {0, {}};
    }
    // The toolkit lists its own options only where its windowing part runs (showHelpAll).
    if (parser.isSet(QStringLiteral("help-all")))
        return {0, {}, true};
    if (parser.isSet(QStringLiteral("version"))) {
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
        out.flush();
        return {0, {}};
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return failed(QStringLiteral("Only one script can be opened at a time."), parser, err);
    // An empty name opens nothing, as an Open dialog left with no name does.
    return {std::nullopt, files.value(0), false, parser.value(QStringLiteral("voice-input")),
            parser.value(QStringLiteral("follow-log"))};
}

void showHelpAll(const QStringList& arguments)
{
    QCommandLineParser parser;
    describe(parser);
    // The toolkit's parser prints the help with the options the application object takes itself
    // (-platform, -style ...) and ends the program with 0.
    parser.process(arguments);
    parser.showHelp(0);
}

void start(const Request& request)
{
    if (!request.voiceInput.isEmpty())
        VoiceFollowing::instance().useRecording(request.voiceInput);
    if (!request.followLog.isEmpty()) {
        QString error;
        if (!VoiceFollowing::instance().setLogFile(request.followLog, &error))
            platform::messageBox(error, platform::MessageIcon::Stop, QStringLiteral("Error"));
    }
    frmMain& main = frmMain::instance();
    main.Show();
    if (request.scriptFile.isEmpty())
        return;
    // Queued as a click on Open File would be: the main window is up and the event loop runs, so a
    // failure's "Error" box stands over the main window as it does after the dialog.
    QTimer::singleShot(0, &main, [file = request.scriptFile] { frmMain::instance().OpenScriptFile(file); });
}

} // namespace commandline
