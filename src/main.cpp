#include "app/Application.h"
#include "app/CommandLine.h"

#include <QTextStream>
#include <optional>

namespace {

bool displayReachable()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

// --help and --version answer without a display, as in a terminal over SSH: they are read first
// with a core application, before the windowing system is reached. Where a display is there, an
// error waits until the toolkit has taken its own options (-platform, -display ...); without
// one, the command line cannot start the program anyway, so its error is the answer.
std::optional<int> answeredWithoutDisplay(int argc, char* argv[])
{
    int coreArgc = argc;
    QCoreApplication core(coreArgc, argv);
    Application::setIdentity();
    QTextStream out(stdout);
    QString error;
    QTextStream err(&error);
    const commandline::Request request = commandline::parse(QCoreApplication::arguments(), out, err);
    if (request.exitCode == 0 || (request.exitCode && !displayReachable())) {
        QTextStream(stderr) << error;
        return request.exitCode;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const std::optional<int> exitCode = answeredWithoutDisplay(argc, argv))
        return *exitCode;
    Application app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const commandline::Request request = commandline::parse(Application::arguments(), out, err);
    if (request.exitCode)
        return *request.exitCode;
    commandline::start(request);
    return Application::exec();
}
