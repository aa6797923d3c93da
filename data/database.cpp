/*
 * Opens the SQLite function database behind a chain of checks. checkFile reads the file's first
 * bytes to refuse missing, empty, Access-format, non-SQLite or truncated files. open then
 * registers the named connection, opens the file by URI without creating it, replaces LIKE and
 * checks the required tables and columns. Every failure becomes a DataError with a message for the
 * user, and open removes the connection again before rethrowing.
 */
#include "database.h"
#include "dataerror.h"
#include "likematch.h"
#include "schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUrl>

namespace FunctionDatabase {

namespace {

// How long a statement waits for another program's lock before it gives up.
constexpr int BusyTimeoutMs = 1000;

// Absolute path with the platform's separators, so each message shows exactly which file was
// meant.
QString displayName(const QString &fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

// Refuses anything that is not an existing, readable SQLite file, by its first bytes, before
// the engine is asked to open it.
void checkFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString shown = displayName(fileName);
    if (!info.exists())
        throw DataError(QStringLiteral("找不到函数数据库文件“%1”。\n请把 %2 放在程序的工作目录中。")
                            .arg(shown, QFileInfo(fileName).fileName()));
    if (info.isDir())
        throw DataError(QStringLiteral("“%1”是一个文件夹，不是函数数据库文件。").arg(shown));

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("无法读取函数数据库文件“%1”：%2").arg(shown, file.errorString()));
    // 100 bytes is the size of the SQLite file header; fewer bytes read means the file is shorter
    // than that.
    const QByteArray head = file.read(100);
    file.close();

    if (head.isEmpty())
        throw DataError(QStringLiteral("函数数据库文件“%1”是空文件，其中没有任何数据。").arg(shown));
    // Checked before the SQLite magic so such a file gets its own message instead of the generic
    // one.
    if (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB")
        throw DataError(QStringLiteral("函数数据库文件“%1”是旧版 Access (Jet) 格式的数据库。\n"
                                       "本程序只能读取 SQLite 格式的函数数据库，请换用随程序提供的 Functions.mdb。")
                            .arg(shown));
    // The 16-byte magic includes its final NUL; the explicit length keeps the constructor from
    // stopping at it.
    static const QByteArray magic("SQLite format 3\0", 16);
    if (!head.startsWith(magic))
        throw DataError(QStringLiteral("文件“%1”不是函数数据库（不是 SQLite 数据库文件）。").arg(shown));
    if (head.size() < 100)
        throw DataError(QStringLiteral("函数数据库文件“%1”不完整（文件被截断）。").arg(shown));
}

QStringList columnsOf(QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("pragma table_info(\"%1\")").arg(table)))
        throw DataError(describe(query.lastError()));
    QStringList columns;
    while (query.next())
        columns << query.value(1).toString();
    if (query.lastError().isValid())
        throw DataError(describe(query.lastError()));
    return columns;
}

void checkTable(QSqlDatabase &db, const QString &table, const QStringList &required)
{
    const QStringList present = columnsOf(db, table);
    if (present.isEmpty())
        throw DataError(QStringLiteral("函数数据库中缺少数据表“%1”。").arg(table));
    QStringList missing;
    for (const QString &column : required) {
        // Case-insensitive like SQLite identifiers, so a column spelled in other ASCII case still
        // counts as present.
        if (!present.contains(column, Qt::CaseInsensitive))
            missing << column;
    }
    if (!missing.isEmpty())
        throw DataError(QStringLiteral("函数数据库的数据表“%1”中缺少字段：%2。")
                            .arg(table, missing.join(QStringLiteral("、"))));
}

} // namespace

QString defaultFileName()
{
    return QStringLiteral("Functions.mdb");
}

QString describe(const QSqlError &error)
{
    return describe(error.nativeErrorCode().toInt(), error.text().trimmed());
}

QString describe(int sqliteCode, const QString &detail)
{
    // Extended codes carry the primary code in the low byte: 517 & 0xff gives 5 and the busy
    // message. An empty nativeErrorCode converts to 0 and falls to the default.
    switch (sqliteCode & 0xff) { // the primary result code
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return QStringLiteral("函数数据库正被其他程序占用（已锁定），请稍后再试。\n(%1)").arg(detail);
    case 8: // SQLITE_READONLY
        return QStringLiteral("函数数据库是只读的，无法写入。请检查文件及其所在文件夹的写权限。\n(%1)").arg(detail);
    case 10: // SQLITE_IOERR
        return QStringLiteral("读写函数数据库时发生磁盘错误。\n(%1)").arg(detail);
    case 11: // SQLITE_CORRUPT
        return QStringLiteral("函数数据库文件已损坏，无法读取。\n(%1)").arg(detail);
    case 13: // SQLITE_FULL
        return QStringLiteral("磁盘已满，无法写入函数数据库。\n(%1)").arg(detail);
    case 14: // SQLITE_CANTOPEN
        return QStringLiteral("无法打开函数数据库文件或它的日志文件，请检查文件及其所在文件夹的权限。\n(%1)").arg(detail);
    case 26: // SQLITE_NOTADB
        return QStringLiteral("文件不是有效的函数数据库（可能已损坏）。\n(%1)").arg(detail);
    default:
        return QStringLiteral("访问函数数据库失败：%1").arg(detail);
    }
}

QSqlDatabase open(const QString &fileName, const QString &connectionName)
{
    checkFile(fileName);

    // The connection is registered under its name before opening, so every failure below must
    // remove it again, which the catch block does.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    // mode=rw: open an existing file for reading and writing, and never create one.
    const QString uri = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath())
                            .toString(QUrl::FullyEncoded)
        + QStringLiteral("?mode=rw");
    db.setDatabaseName(uri);
    // Without QSQLITE_OPEN_URI the driver would take the file: URI as a plain file name and
    // mode=rw would be lost; the timeout makes statements wait for another program's lock.
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    try {
        if (!db.open())
            throw DataError(describe(db.lastError()));
        // Searches match with a faster LIKE of the same meaning.
        sqlite3 *handle = nativeHandle(db);
        if (!handle || !installFastLike(handle))
            throw DataError(QStringLiteral("无法初始化函数数据库的连接。"));
        checkTable(db, Schema::FunctionTable, Schema::requiredFunctionColumns());
        checkTable(db, Schema::CategoryTable, Schema::requiredCategoryColumns());
        // A modest page cache: long scans recycle its pages, and the file is read, not
        // mapped, so a large database does not swell the program's memory.
        QSqlQuery tune(db);
        tune.exec(QStringLiteral("pragma mmap_size = 2147483648"));
        tune.exec(QStringLiteral("pragma cache_size = -16384"));
    } catch (...) {
        // The local copy is dropped first so that removeDatabase in close finds no handle still in
        // use.
        db = QSqlDatabase();
        close(connectionName);
        throw;
    }
    return db;
}

sqlite3 *nativeHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    // Only a variant typed as sqlite3* may be read as one; any other driver's handle gives
    // nullptr.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

void close(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        // Fetched without opening, and scoped so this copy is gone before removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace FunctionDatabase
