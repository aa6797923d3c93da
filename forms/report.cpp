/*
 * Builds the plain-text report of one function record and writes it as a GB18030 file. lines()
 * joins each titled field and a blank line, with every break turned into LF, and ends with the
 * example's title and its lines; compose() joins those lines. fileBytes() turns every break into
 * CR LF and then encodes, so byteCount() counts exactly what save() writes. save() checks the
 * codec, the encoding, the path and the folder before anything is written, and then replaces the
 * file through QSaveFile.
 */
#include "report.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

namespace Report {

namespace {

// The Chinese code page of the report file and of its byte count.
constexpr char FileEncoding[] = "GB18030";

// The report is built with LF breaks; fileBytes() swaps every one of them for this, so "a\nb" is
// written as "a\r\nb".
const QString FileLineBreak = QStringLiteral("\r\n");

// A plain-text editor's raw text separates its blocks with ParagraphSeparator, so both Unicode
// separators count as breaks here.
bool isBreak(QChar ch)
{
    return ch == u'\n' || ch == u'\r' || ch == QChar::ParagraphSeparator
           || ch == QChar::LineSeparator;
}

// The text with every line break (CR LF counting as one) replaced by `lineBreak`.
QString withLineBreaks(const QString &text, const QString &lineBreak)
{
    QString result;
    // One extra sixteenth leaves room for breaks that grow from one character to two; 160
    // characters reserve 170.
    result.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (!isBreak(ch)) {
            result.append(ch);
            continue;
        }
        // CR LF is one break, so "a\r\nb" gives a single lineBreak. The bounds check lets a CR at
        // the very end stand as a break by itself.
        if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        result.append(lineBreak);
    }
    return result;
}

QString titled(const Field &field, int gap)
{
    // The value's breaks become LF so that lines() can split the whole report on LF alone.
    return field.title + QString(gap, u' ') + withLineBreaks(field.value, QStringLiteral("\n"));
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QStringList lines(const Record &record)
{
    const QString report = titled(record.name, TitleGap) + u'\n' + u'\n'
                           + titled(record.category, TitleGap) + u'\n' + u'\n'
                           + titled(record.prototype, TitleGap) + u'\n' + u'\n'
                           + titled(record.purpose, TitleGap) + u'\n' + u'\n'
                           + titled(record.header, HeaderTitleGap) + u'\n' + u'\n'
                           + record.example.title;
    // Each blank line between fields becomes an empty entry of the list.
    QStringList result = report.split(u'\n');
    // An empty example adds no line; any other adds each of its lines.
    if (!record.example.value.isEmpty())
        result += withLineBreaks(record.example.value, QStringLiteral("\n")).split(u'\n');
    return result;
}

QString compose(const Record &record)
{
    return lines(record).join(u'\n');
}

QString caption(const QString &functionName)
{
    return QStringLiteral("函数信息 - [%1]").arg(functionName);
}

QString proposedFileName(const QString &functionName)
{
    QString name = functionName;
    for (QChar &ch : name) {
        // Only '/', '\' and NUL are replaced; any other character, ':' included, stays as it is.
        if (ch == u'/' || ch == u'\\' || ch == QChar::Null)
            ch = u'_';
    }
    return name;
}

QByteArray fileBytes(const QString &text, bool *ok)
{
    // A fresh encoder on each call, so no error state carries over from one text to the next.
    QStringEncoder encoder(FileEncoding);
    if (!encoder.isValid()) {
        if (ok)
            *ok = false;
        return QByteArray();
    }
    const QByteArray bytes = encoder.encode(withLineBreaks(text, FileLineBreak));
    if (ok)
        *ok = !encoder.hasError();
    return bytes;
}

qsizetype byteCount(const QString &text)
{
    return fileBytes(text).size();
}

bool save(const QString &path, const QString &text, QString *errorMessage)
{
    // Always returns false, so each check below can end with return fail(...).
    auto fail = [&](const QString &reason) {
        if (errorMessage)
            *errorMessage = QStringLiteral("无法保存文件“%1”。\n%2").arg(nativePath(path), reason);
        return false;
    };

    // fileBytes() reports a missing codec and a bad character in the same way, so the codec is
    // checked here first to give it its own message.
    if (!QStringEncoder(FileEncoding).isValid())
        return fail(QStringLiteral("系统缺少 GB18030 编码的支持。"));
    bool encoded = true;
    const QByteArray bytes = fileBytes(text, &encoded);
    if (!encoded)
        return fail(QStringLiteral("文本中有无法编码的字符（不成对的代理项），请删除后再保存。"));

    const QFileInfo info(path);
    if (path.isEmpty())
        return fail(QStringLiteral("没有指定文件名。"));
    if (info.isDir())
        return fail(QStringLiteral("这是一个文件夹，请另选一个文件名。"));

    // The content goes to a temporary file beside the target, which then takes the target's
    // place; until then an existing file stays as it was.
    QSaveFile file(path);
    // The open failure is explained by the first matching cause: a read-only existing file, then a
    // missing folder, then anything else about the folder.
    if (!file.open(QIODevice::WriteOnly)) {
        if (info.exists() && !info.isWritable())
            return fail(QStringLiteral("文件是只读的，不能覆盖。"));
        if (!info.absoluteDir().exists())
            return fail(QStringLiteral("文件夹“%1”不存在。").arg(nativePath(info.absolutePath())));
        return fail(QStringLiteral("不能在文件夹“%1”中写入文件，请检查权限或另选一个文件夹。")
                        .arg(nativePath(info.absolutePath())));
    }
    // A short write or a failed commit discards the temporary file. `info` was taken before
    // writing, so exists() still tells whether an older file was left untouched.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        file.cancelWriting();
        QString reason = QStringLiteral("写入没有完成，磁盘空间可能已满。");
        if (info.exists())
            reason += QStringLiteral("原有的文件没有改动。");
        return fail(reason);
    }
    return true;
}

QString initialFolder(const QString &programFolder, const QString &documentsFolder)
{
    const QFileInfo program(programFolder);
    // An empty, missing, non-folder or unwritable program folder falls back to the documents
    // folder.
    if (!programFolder.isEmpty() && program.isDir() && program.isWritable())
        return programFolder;
    return documentsFolder;
}

} // namespace Report
