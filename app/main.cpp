#include "application.h"
#include "dialogs.h"
#include "main.h"
#include "text.h"
#include "wndalpha.h"

#include <stdexcept>

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    // Closing the main window ends the program, whatever other windows are open.
    Application::setQuitOnLastWindowClosed(false);
    try {
        new TfrmMain;
        new TfrmText;
        new TfrmAlpha;
        QObject::connect(frmMain, &TfrmMain::closed, &app, &Application::quit, Qt::QueuedConnection);
        frmMain->show();
        Application::exec();
    } catch (const std::exception &error) {
        Dialogs::showException(error);
    } catch (...) {
        Dialogs::showException(std::runtime_error(""));
    }
    delete frmAlpha;
    delete frmText;
    delete frmMain;
    return 0;
}
