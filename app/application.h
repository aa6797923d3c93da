#ifndef APPLICATION_H
#define APPLICATION_H

#include <QApplication>

// The application object. A failure that leaves an event handler is shown in a message box
// and the program goes on.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

#endif // APPLICATION_H
