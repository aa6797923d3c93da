#include "dialogs.h"
#include "dataerror.h"

#include <QCoreApplication>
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

} // namespace Dialogs
