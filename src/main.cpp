#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/DisplayGuard.h"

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
commandline::Request readBeforeDisplay(int argc, char* argv[])
{
    int coreArgc = argc;
    QCoreApplication core(coreArgc, argv);
    Application::setIdentity();
    QTextStream out(stdout);
    QString error;
    QTextStream err(&error);
    commandline::Request request = commandline::parse(QCoreApplication::arguments(), out, err);
    if (request.exitCode && *request.exitCode != 0 && displayReachable())
        return {};
    QTextStream(stderr) << error;
    return request;
}

} // namespace

int main(int argc, char* argv[])
{
    const commandline::Request early = readBeforeDisplay(argc, argv);
    if (early.helpAll) {
        // The toolkit's options are known to its application object, which needs no display to
        // list them: the same list with a display or without one.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        const Application application(argc, argv);
        commandline::showHelpAll(Application::arguments());
    }
    if (early.exitCode)
        return *early.exitCode;
    std::optional<Application> application;
    {
        const DisplayGuard guard(argv[0]);
        application.emplace(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    const commandline::Request request = commandline::parse(Application::arguments(), out, err);
    if (request.exitCode)
        return *request.exitCode;
    commandline::start(request);
    return Application::exec();
}
