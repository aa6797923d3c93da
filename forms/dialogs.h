#ifndef DIALOGS_H
#define DIALOGS_H

#include <QMessageBox>
#include <QString>

#include <exception>
#include <functional>

class QWidget;

// The program's message boxes. Tests replace them with hooks, so that no box ever waits for
// a click that will not come.
namespace Dialogs {

// Shows a failure's text in a message box captioned with the program's name.
void showException(const std::exception &error, QWidget *parent = nullptr);
void showError(const QString &text, QWidget *parent = nullptr);

// Asks a yes/no question with the information icon; returns Yes or No.
QMessageBox::StandardButton askYesNo(const QString &text, const QString &caption,
                                     QWidget *parent = nullptr);

using ErrorHook = std::function<void(const QString &text)>;
using QuestionHook =
    std::function<QMessageBox::StandardButton(const QString &text, const QString &caption)>;

// With a hook set, the hook answers instead of a message box. Pass nullptr to remove it.
void setErrorHook(ErrorHook hook);
void setQuestionHook(QuestionHook hook);

} // namespace Dialogs

#endif // DIALOGS_H
