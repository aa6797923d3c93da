#ifndef DATABASE_H
#define DATABASE_H

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

struct sqlite3;

// The connection to the function database: a SQLite file, named relative to the working
// directory. Opening never creates a file and never writes to one it refuses.
namespace FunctionDatabase {

// The file the program opens.
QString defaultFileName();

// Checks that fileName names an existing SQLite database with the program's tables and
// columns, and opens it as the named connection. Throws DataError with a message for the
// user when it cannot; no connection is left behind then.
QSqlDatabase open(const QString &fileName, const QString &connectionName);

// SQLite's own handle of an open connection, or nullptr.
sqlite3 *nativeHandle(const QSqlDatabase &db);

// Closes and removes the named connection, if it exists.
void close(const QString &connectionName);

// A message for the user describing a failed statement or connection.
QString describe(const QSqlError &error);
QString describe(int sqliteCode, const QString &detail);

} // namespace FunctionDatabase

#endif // DATABASE_H
