#include "app/Application.h"
#include "app/frmMain.h"

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    frmMain::instance().Show();
    return Application::exec();
}
