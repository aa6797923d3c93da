/*
 * Every event passes through QApplication::notify; an exception leaving a handler is shown by
 * Dialogs::showException, and the event then counts as unhandled.
 */
#include "application.h"
#include "dialogs.h"

#include <stdexcept>

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        Dialogs::showException(error);
    } catch (...) {
        Dialogs::showException(std::runtime_error(""));
    }
    return false;
}
