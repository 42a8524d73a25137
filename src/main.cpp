#include "app/Application.h"
#include "app/CommandLine.h"

#include <QTextStream>

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const commandline::Request request = commandline::parse(Application::arguments(), out, err);
    if (request.exitCode)
        return *request.exitCode;
    commandline::start(request);
    return Application::exec();
}
