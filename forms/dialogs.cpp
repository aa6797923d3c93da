/*
 * Sends every message box and save dialog to a hook when one is set, and to a real box or dialog
 * otherwise. Each hook is a function-local static, created empty on first use and replaced or
 * cleared through its setter. Error boxes are captioned with programName().
 */
#include "dialogs.h"
#include "dataerror.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace Dialogs {

namespace {

ErrorHook &errorHook()
{
    static ErrorHook hook;
    return hook;
}

QuestionHook &questionHook()
{
    static QuestionHook hook;
    return hook;
}

SaveFileHook &saveFileHook()
{
    static SaveFileHook hook;
    return hook;
}

// The program sets no title of its own: message boxes carry the program file's name.
QString programName()
{
    const QString path = QCoreApplication::applicationFilePath();
    return path.isEmpty() ? QCoreApplication::applicationName() : QFileInfo(path).completeBaseName();
}

} // namespace

void showError(const QString &text, QWidget *parent)
{
    if (errorHook()) {
        errorHook()(text);
        return;
    }
    QMessageBox::critical(parent, programName(), text);
}

void showException(const std::exception &error, QWidget *parent)
{
    // A DataError shows its own text(); any other exception shows what(), read as UTF-8.
    if (const auto *dataError = dynamic_cast<const DataError *>(&error))
        showError(dataError->text(), parent);
    else
        showError(QString::fromUtf8(error.what()), parent);
}

QMessageBox::StandardButton askYesNo(const QString &text, const QString &caption, QWidget *parent)
{
    if (questionHook())
        return questionHook()(text, caption);
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    // The box has only Yes and No, so exec() returns the pressed button's value, cast back to the
    // enum.
    return QMessageBox::StandardButton(box.exec());
}

void setErrorHook(ErrorHook hook)
{
    errorHook() = std::move(hook);
}

void setQuestionHook(QuestionHook hook)
{
    questionHook() = std::move(hook);
}

void setUpSaveDialog(QFileDialog &dialog, const SaveFileRequest &request)
{
    dialog.setWindowTitle(request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(request.nameFilter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Clearing this option keeps the overwrite confirmation on.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setSizeGripEnabled(true);
    dialog.setDirectory(request.folder);
    dialog.selectFile(request.fileName);
}

QString askSaveFileName(const SaveFileRequest &request, QWidget *parent)
{
    if (saveFileHook())
        return saveFileHook()(request);
    QFileDialog dialog(parent);
    setUpSaveDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string should the accepted dialog select no file.
    return dialog.selectedFiles().value(0);
}

void setSaveFileHook(SaveFileHook hook)
{
    saveFileHook() = std::move(hook);
}

} // namespace Dialogs
