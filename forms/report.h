#ifndef REPORT_H
#define REPORT_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// The plain-text report of one function record, and the report file. Nothing here needs a
// window: any front end can compose, count and save a report.
namespace Report {

// A titled value of the report. The titles are the captions the main window shows.
struct Field
{
    QString title;
    QString value;
};

// One record as the report shows it. The example's title stands on a line of its own,
// its lines follow.
struct Record
{
    Field name;
    Field category;
    Field prototype;
    Field purpose;
    Field header;
    Field example;
};

// Spaces between a title and its value: the four-character titles and the three-character
// header title each take 13 bytes with them, so every value starts in the same column.
inline constexpr int TitleGap = 4;
inline constexpr int HeaderTitleGap = 6;

// The lines of the report, in order. A value that holds line breaks continues over several
// lines; its breaks come out as '\n' whatever they were.
QStringList lines(const Record &record);
// The lines joined with '\n', with no line break after the last one.
QString compose(const Record &record);

// "函数信息 - [name]"
QString caption(const QString &functionName);
// The file name the save dialog proposes: the function's name, with the characters that
// would make it a path replaced.
QString proposedFileName(const QString &functionName);

// The text as the report file holds it: GB18030 (equal to GBK for every character GBK has),
// every line break (LF, CR, CR LF, paragraph or line separator) as CR LF, no byte-order mark.
// `ok` turns false when the text holds something that is no character (a lone surrogate).
QByteArray fileBytes(const QString &text, bool *ok = nullptr);
// The length of fileBytes(text): a Latin letter counts 1, a Chinese character 2, a line
// break 2.
qsizetype byteCount(const QString &text);

// Writes fileBytes(text) to `path` in full or not at all: an existing file is replaced only
// once the new content is complete, and no temporary file stays behind. On failure returns
// false and puts a message for the user in `errorMessage`.
bool save(const QString &path, const QString &text, QString *errorMessage);

// The folder the save dialog starts in: the program's folder while files can be written
// there, otherwise the user's documents folder.
QString initialFolder(const QString &programFolder, const QString &documentsFolder);

} // namespace Report

#endif // REPORT_H
