#ifndef REFSOURCE_H
#define REFSOURCE_H

#include <QString>
#include <QStringList>
#include <QVector>

// One function of the shipped reference, as written in a .ref file.
struct RefEntry
{
    QString name;
    QString header;
    QString category;
    QString prototype;
    QString description;
    QString example;
    QString compileOnlyReason;  // set: the example is compiled, not run
    QString uncheckedReason;    // set: the prototype cannot be checked by redeclaration
    QString file;               // where it was written, for messages
    int line = 0;
};

struct Reference
{
    QStringList categories;     // category number k is categories[k - 1]
    QVector<RefEntry> entries;  // in file-name order, then in file order
};

// Reads categories.txt and every .ref file of the folder. Returns false and fills `errors`
// (one "file:line: message" each) when anything is malformed, unknown or repeated.
bool readReference(const QString &folder, Reference *reference, QStringList *errors);

// Parses the text of one .ref file into entries (not yet checked against the categories).
QVector<RefEntry> parseRefText(const QString &text, const QString &fileName, QStringList *errors);

#endif // REFSOURCE_H
