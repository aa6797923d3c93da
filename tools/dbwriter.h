#ifndef DBWRITER_H
#define DBWRITER_H

#include <QString>
#include <QStringList>

struct Reference;

// Writes a new function database file with the program's schema. Used by the build (the
// shipped database), the tests (fixture databases) and the benchmarks (synthetic ones).
class DbWriter
{
public:
    // Creates `path` anew (an existing file is replaced only by commit()).
    explicit DbWriter(const QString &path);
    ~DbWriter();

    bool isOk() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    void addCategory(int id, const QString &name);
    // A null QString is stored as SQL null.
    void addFunction(const QString &name, qint64 category, const QString &header,
                     const QString &prototype, const QString &purpose, const QString &example);
    // Runs any statement on the new database.
    void exec(const QString &statement);
    // Runs a statement last, after the indexes are made (fixtures use it to break the
    // schema on purpose).
    void execAtEnd(const QString &statement) { m_atEnd.append(statement); }

    // Finishes the file and moves it into place. Returns false (and sets error()) on failure.
    bool commit();

private:
    void fail(const QString &message);

    QString m_path;
    QString m_tempPath;
    QString m_connection;
    QString m_error;
    QStringList m_atEnd;
};

// Builds a database from the reference: categories numbered 1, 2, 3 ... in their order.
bool writeReferenceDatabase(const Reference &reference, const QString &path, QString *error);

#endif // DBWRITER_H
