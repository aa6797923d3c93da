#ifndef DIALOGS_H
#define DIALOGS_H

#include <QMessageBox>
#include <QString>

#include <exception>
#include <functional>

class QFileDialog;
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

// What a save dialog shows and proposes.
struct SaveFileRequest
{
    QString title;
    QString nameFilter;     // "文本文件(*.txt)"
    QString defaultSuffix;  // added to a name typed without one
    QString folder;         // where the dialog starts
    QString fileName;       // the name it proposes
};

// Sets up a dialog for saving as the request asks. It asks before replacing an existing file.
void setUpSaveDialog(QFileDialog &dialog, const SaveFileRequest &request);

// Asks for the file to save to: its full path, or an empty string when the user cancels.
QString askSaveFileName(const SaveFileRequest &request, QWidget *parent = nullptr);

using SaveFileHook = std::function<QString(const SaveFileRequest &request)>;

// With a hook set, the hook chooses the file instead of a dialog. Pass nullptr to remove it.
void setSaveFileHook(SaveFileHook hook);

} // namespace Dialogs

#endif // DIALOGS_H
