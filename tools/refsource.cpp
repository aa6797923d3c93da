/*
 * Reads the reference sources. categories.txt gives the category list, one per non-blank line, and
 * each .ref file is parsed line by line into RefEntry records. Lines starting with '@' are
 * directives; other lines belong to the block opened by @prototype, @description or @example, and
 * every directive closes that block. readReference then checks each entry for required fields, a
 * known category and a unique header-and-name pair. Errors are appended rather than stopping the
 * run, so one run reports every problem, and success means this call added none.
 */
#include "refsource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// An unreadable file adds an error and yields empty text, which then gives no categories or no
// entries.
QString readUtf8(const QString &path, QStringList *errors)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors->append(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// Drops leading and trailing blank lines and the line-end whitespace of each line's end.
QString finishBlock(QStringList lines)
{
    // For example ["", "int f();  ", ""] becomes "int f();".
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        // Removing '\r' makes CRLF files give the same text; tabs are kept.
        while (!line.isEmpty() && (line.endsWith(QLatin1Char(' ')) || line.endsWith(QLatin1Char('\r'))))
            line.chop(1);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QVector<RefEntry> parseRefText(const QString &text, const QString &fileName, QStringList *errors)
{
    QVector<RefEntry> entries;
    QString fileHeader;
    // Points into entries and is re-taken right after each append, since appending may move the
    // stored entries.
    RefEntry *current = nullptr;
    QString *block = nullptr;       // the block the plain lines belong to
    QStringList blockLines;

    auto closeBlock = [&]() {
        if (block)
            *block = finishBlock(blockLines);
        block = nullptr;
        blockLines.clear();
    };
    auto error = [&](int line, const QString &message) {
        errors->append(QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(message));
    };

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &raw = lines.at(i);
        const int lineNo = i + 1;
        // Only '@' in the first column starts a directive; an indented '@' line is block text.
        // Blank lines outside a block are ignored.
        if (!raw.startsWith(QLatin1Char('@'))) {
            if (block)
                blockLines.append(raw);
            else if (!raw.trimmed().isEmpty())
                error(lineNo, QStringLiteral("text outside a block"));
            continue;
        }

        // Closing first ends a block's text at the next directive, so block never points into
        // entries while an append moves them.
        closeBlock();
        const QString line = raw.trimmed();
        // The directive is the text up to the first space, and the rest is the argument, trimmed:
        // "@header  stdio.h " gives "@header" and "stdio.h".
        const int space = line.indexOf(QLatin1Char(' '));
        const QString directive = space < 0 ? line : line.left(space);
        const QString argument = space < 0 ? QString() : line.mid(space + 1).trimmed();

        if (directive == QLatin1String("@function")) {
            entries.append(RefEntry());
            current = &entries.last();
            current->name = argument;
            // Each entry starts with the file-level header given before it.
            current->header = fileHeader;
            current->file = fileName;
            current->line = lineNo;
            if (argument.isEmpty())
                error(lineNo, QStringLiteral("@function needs a name"));
            continue;
        }
        // An @header before any @function sets the header for all following entries; one after an
        // @function changes only that entry.
        if (directive == QLatin1String("@header")) {
            if (current)
                current->header = argument;
            else
                fileHeader = argument;
            continue;
        }
        // All other directives need a current entry; they are reported and skipped.
        if (!current) {
            error(lineNo, QStringLiteral("%1 before the first @function").arg(directive));
            continue;
        }
        // A bare @compile-only or @unchecked stores "?" so the reason still counts as set; the
        // block directives ignore their argument and only start collecting lines.
        if (directive == QLatin1String("@category"))
            current->category = argument;
        else if (directive == QLatin1String("@compile-only"))
            current->compileOnlyReason = argument.isEmpty() ? QStringLiteral("?") : argument;
        else if (directive == QLatin1String("@unchecked"))
            current->uncheckedReason = argument.isEmpty() ? QStringLiteral("?") : argument;
        else if (directive == QLatin1String("@prototype"))
            block = &current->prototype;
        else if (directive == QLatin1String("@description"))
            block = &current->description;
        else if (directive == QLatin1String("@example"))
            block = &current->example;
        else
            error(lineNo, QStringLiteral("unknown directive %1").arg(directive));
    }
    // Ends the last block at the end of the text.
    closeBlock();
    return entries;
}

bool readReference(const QString &folder, Reference *reference, QStringList *errors)
{
    const QDir dir(folder);
    // Counting from the list's current size means success reflects only this call, even if the
    // caller's list already had errors.
    const int errorsBefore = errors->size();

    const QString categoriesPath = dir.filePath(QStringLiteral("categories.txt"));
    const QString categoriesText = readUtf8(categoriesPath, errors);
    // Category k ends up at index k - 1, with blank lines skipped and names trimmed.
    reference->categories.clear();
    for (const QString &line : categoriesText.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            reference->categories.append(line.trimmed());
    }
    if (reference->categories.isEmpty())
        errors->append(QStringLiteral("%1: no categories").arg(categoriesPath));
    // A set smaller than the list means some name appears twice.
    if (QSet<QString>(reference->categories.cbegin(), reference->categories.cend()).size()
        != reference->categories.size())
        errors->append(QStringLiteral("%1: a category is listed twice").arg(categoriesPath));

    reference->entries.clear();
    // Sorting by name keeps the entry order stable between runs.
    const QStringList files = dir.entryList({ QStringLiteral("*.ref") }, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const QString path = dir.filePath(name);
        reference->entries += parseRefText(readUtf8(path, errors), name, errors);
    }

    QSet<QString> seen;
    for (const RefEntry &entry : reference->entries) {
        const QString where = QStringLiteral("%1:%2: %3").arg(entry.file).arg(entry.line).arg(entry.name);
        // The fields refer to the entry's own strings; whitespace-only counts as missing.
        const struct { const QString &value; const char *what; } fields[] = {
            { entry.header, "header" },       { entry.category, "category" },
            { entry.prototype, "prototype" }, { entry.description, "description" },
            { entry.example, "example" },
        };
        for (const auto &field : fields) {
            if (field.value.trimmed().isEmpty())
                errors->append(QStringLiteral("%1: no %2").arg(where, QLatin1String(field.what)));
        }
        // An empty category is already reported as missing, so only non-empty unknown names are
        // reported here.
        if (!entry.category.isEmpty() && !reference->categories.contains(entry.category))
            errors->append(QStringLiteral("%1: unknown category %2").arg(where, entry.category));
        // The key joins header and name, so the same name under different headers is allowed.
        const QString key = entry.header + QLatin1Char('\n') + entry.name;
        if (seen.contains(key))
            errors->append(QStringLiteral("%1: listed twice for %2").arg(where, entry.header));
        seen.insert(key);
    }
    return errors->size() == errorsBefore;
}
