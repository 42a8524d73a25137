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

} // namespace

Request parse(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Lectavo, a desktop teleprompter."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption voiceInput(QStringLiteral("voice-input"),
                                        QStringLiteral("Hear the WAV recording as the microphone once the prompt shows, following on."),
                                        QStringLiteral("FILE.wav"));
    const QCommandLineOption followLog(QStringLiteral("follow-log"),
                                       QStringLiteral("Write what following sees every 100 ms: seconds, the paragraph at the "
                                                      "reading height, the paragraph of the voice."),
                                       QStringLiteral("FILE"));
    parser.addOption(voiceInput);
    parser.addOption(followLog);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("An RTF or plain-text script to open."),
                                 QStringLiteral("[FILE]"));

    if (!parser.parse(arguments))
        return failed(parser.errorText(), parser, err);
    // --help-all comes with the help option; the toolkit's options it would add are rarely wanted.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        out << parser.helpText();
        out.flush();
        return {0, {}};
    }
    if (parser.isSet(version)) {
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
        out.flush();
        return {0, {}};
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return failed(QStringLiteral("Only one script can be opened at a time."), parser, err);
    // An empty name opens nothing, as an Open dialog left with no name does.
    return {std::nullopt, files.value(0), parser.value(voiceInput), parser.value(followLog)};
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
