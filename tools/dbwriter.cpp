/*
 * Builds a new SQLite database in a ".part" file next to the target path through a Qt SQL
 * connection of its own, and replaces the target only when commit succeeds. The constructor opens
 * the connection, starts one transaction and creates the tables; the add methods insert rows;
 * commit creates the indexes, runs the deferred statements, commits and renames. The first failure
 * is kept in m_error and turns every later step into a no-op, so callers can make all their calls
 * and check once at commit. The destructor drops the connection and any leftover part file.
 */
#include "dbwriter.h"
#include "refsource.h"
#include "schema.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

using namespace Schema;

DbWriter::DbWriter(const QString &path)
    : m_path(path), m_tempPath(path + QStringLiteral(".part"))
{
    // The counter makes each writer's connection name unique in the process, e.g. suffix 1 for the
    // first writer and 2 for the second, even across threads.
    static std::atomic<int> serial{ 0 };
    m_connection = QStringLiteral("zorvik-writer-%1").arg(++serial);
    // A part file left from an earlier run is removed so SQLite starts from an empty file.
    QFile::remove(m_tempPath);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(m_tempPath);
        // On failure the message is kept and construction stops; the table statements below then
        // do nothing because isOk() is false.
        if (!db.open()) {
            fail(db.lastError().text());
            return;
        }
        // No journal and no syncing; the target path only changes through the rename in commit.
        QSqlQuery(db).exec(QStringLiteral("pragma journal_mode = off"));
        QSqlQuery(db).exec(QStringLiteral("pragma synchronous = off"));
        // One transaction spans all inserts until commit.
        db.transaction();
    }
    for (const QString &statement : createTableStatements())
        exec(statement);
}

DbWriter::~DbWriter()
{
    // The connection may already be gone after commit; the handle lives in an inner scope so it is
    // released before removeDatabase.
    if (QSqlDatabase::contains(m_connection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
    // After a successful commit the part file was renamed away, so this finds nothing.
    QFile::remove(m_tempPath);
}

void DbWriter::fail(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message;
}

void DbWriter::exec(const QString &statement)
{
    if (!isOk())
        return;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(statement))
        fail(QStringLiteral("%1: %2").arg(statement, query.lastError().text()));
}

void DbWriter::addCategory(int id, const QString &name)
{
    if (!isOk())
        return;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // Table and column names come from Schema; the values are bound as parameters.
    query.prepare(QStringLiteral("insert into %1 (%2, %3) values (?, ?)")
                      .arg(CategoryTable, CategoryId, CategoryName));
    query.addBindValue(id);
    query.addBindValue(name);
    if (!query.exec())
        fail(query.lastError().text());
}

void DbWriter::addFunction(const QString &name, qint64 category, const QString &header,
                           const QString &prototype, const QString &purpose,
                           const QString &example)
{
    if (!isOk())
        return;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("insert into %1 (%2, %3, %4, %5, %6, %7) values (?, ?, ?, ?, ?, ?)")
                      .arg(FunctionTable, FunctionName, CategoryRef, Header, Prototype, Purpose, Example));
    // A null QString becomes a typed null variant, stored as SQL null, while an empty non-null
    // string is stored as ''.
    auto text = [](const QString &value) {
        return value.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value);
    };
    query.addBindValue(text(name));
    query.addBindValue(category);
    query.addBindValue(text(header));
    query.addBindValue(text(prototype));
    query.addBindValue(text(purpose));
    query.addBindValue(text(example));
    if (!query.exec())
        fail(query.lastError().text());
}

bool DbWriter::commit()
{
    // Indexes are built after all rows are in, and the execAtEnd statements run after the indexes.
    for (const QString &statement : createIndexStatements() + m_atEnd)
        exec(statement);
    if (isOk()) {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (!db.commit())
            fail(db.lastError().text());
        // The connection is closed and the handle released before removeDatabase.
        db.close();
    }
    if (QSqlDatabase::contains(m_connection))
        QSqlDatabase::removeDatabase(m_connection);
    if (!isOk())
        return false;
    // QFile::rename does not overwrite an existing file, so the old one is removed first.
    QFile::remove(m_path);
    if (!QFile::rename(m_tempPath, m_path)) {
        fail(QStringLiteral("cannot move the database into place: %1").arg(m_path));
        return false;
    }
    return true;
}

bool writeReferenceDatabase(const Reference &reference, const QString &path, QString *error)
{
    DbWriter writer(path);
    for (int i = 0; i < reference.categories.size(); ++i)
        writer.addCategory(i + 1, reference.categories.at(i));
    for (const RefEntry &entry : reference.entries) {
        // indexOf plus 1 matches those ids; a category not in the list gives 0.
        writer.addFunction(entry.name, reference.categories.indexOf(entry.category) + 1,
                           entry.header, entry.prototype, entry.description, entry.example);
    }
    const bool ok = writer.commit();
    // error is written only on failure and only when a pointer was given.
    if (!ok && error)
        *error = writer.error();
    return ok;
}
