#include "application.h"
#include "dialogs.h"
#include "main.h"
#include "placement.h"
#include "text.h"
#include "wndalpha.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <stdexcept>

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    // Qt's own dialogs and buttons (file dialog, Yes/No) in Chinese, like the rest.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        Application::installTranslator(&qtTranslator);
    // Closing the main window ends the program, whatever other windows are open.
    Application::setQuitOnLastWindowClosed(false);
    try {
        new TfrmMain;
        new TfrmText;
        new TfrmAlpha;
        QObject::connect(frmMain, &TfrmMain::closed, &app, &Application::quit, Qt::QueuedConnection);
        Placement::centreOn(frmMain, nullptr);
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
