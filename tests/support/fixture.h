#ifndef FIXTURE_H
#define FIXTURE_H

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

// One row of a fixture's function table. A null QString is stored as SQL null.
struct FixtureRow
{
    QString name;
    qint64 category = 1;
    QString header;
    QString prototype;
    QString purpose;
    QString example;
};

struct FixtureCategory
{
    int id;
    QString name;
};

// The small database most tests use: three categories with a gap in the numbering
// (1, 2, 5), a duplicate name, a name with a single quote, a null name and a null header.
QVector<FixtureCategory> standardCategories();
QVector<FixtureRow> standardRows();

// Writes a database with the program's schema to `path`; fails the test on error.
void writeFixture(const QString &path, const QVector<FixtureCategory> &categories,
                  const QVector<FixtureRow> &rows, const QStringList &extraStatements = {});

// Runs the test in a fresh temporary working directory and returns to the old one after.
class ScopedWorkingDir
{
public:
    ScopedWorkingDir();
    ~ScopedWorkingDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// The bytes of a file (empty when it does not exist).
QByteArray fileBytes(const QString &path);

#endif // FIXTURE_H
