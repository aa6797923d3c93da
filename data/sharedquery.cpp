/*
 * Holds a whole query result in memory, read straight through the SQLite handle of a connection
 * opened lazily on first use. Open binds the statement, copies every row into per-column stores
 * and only then makes the result current. FindNext and FieldByName walk and read it, each change
 * announced by stateChanged. UpdateBatch writes the current row back in an immediate transaction
 * and reopens the result on its key; setStatement is refused while a result is open.
 */
#include "sharedquery.h"
#include "database.h"
#include "dataerror.h"

#include <sqlite3.h>

// The connection name carries the object's address in hex, so two live instances never share a
// connection.
SharedQuery::SharedQuery(QObject *parent)
    : QObject(parent),
      m_fileName(FunctionDatabase::defaultFileName()),
      m_connectionName(QStringLiteral("zorvik-shared-%1").arg(quintptr(this), 0, 16))
{
}

SharedQuery::~SharedQuery()
{
    FunctionDatabase::close(m_connectionName);
}

void SharedQuery::setFileName(const QString &fileName)
{
    Close();
    // Dropping the connection makes the next database() call open the new file.
    if (m_connected) {
        FunctionDatabase::close(m_connectionName);
        m_connected = false;
    }
    m_fileName = fileName;
}

void SharedQuery::Close()
{
    const bool wasActive = m_active;
    m_active = false;
    m_fieldNames.clear();
    m_columns.clear();
    m_rowCount = 0;
    m_row = 0;
    if (wasActive)
        emit stateChanged();
}

void SharedQuery::setStatement(const Statement &statement)
{
    if (m_active)
        throw DataError(QStringLiteral("查询已打开，不能更改其语句。"));
    m_statement = statement;
}

QSqlDatabase SharedQuery::database()
{
    if (!m_connected) {
        // If open throws, m_connected stays false and open has already removed the connection, so
        // the next call tries again.
        FunctionDatabase::open(m_fileName, m_connectionName);
        m_connected = true;
    }
    return QSqlDatabase::database(m_connectionName, false);
}

namespace {

// A prepared statement that is finalised however the reading ends.
struct PreparedStatement
{
    sqlite3_stmt *stmt = nullptr;
    ~PreparedStatement() { sqlite3_finalize(stmt); }
};

// Binds the values to the statement's placeholders in order; returns the SQLite result code.
int bindValues(sqlite3_stmt *stmt, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        int rc;
        if (value.isNull()) {
            rc = sqlite3_bind_null(stmt, i + 1);
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
            rc = sqlite3_bind_int64(stmt, i + 1, value.toLongLong());
        } else {
            const QByteArray bytes = value.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt, i + 1, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

[[noreturn]] void fail(sqlite3 *db)
{
    throw DataError(FunctionDatabase::describe(sqlite3_extended_errcode(db),
                                               QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace

void SharedQuery::Open()
{
    // Closed first, so a failure anywhere below leaves the query inactive rather than showing an
    // old result.
    Close();
    sqlite3 *db = FunctionDatabase::nativeHandle(database());
    if (!db)
        throw DataError(QStringLiteral("无法访问函数数据库的连接。"));

    // Read straight through SQLite: a list of a million names is read at the engine's own
    // speed and kept as UTF-8 (see TextColumn).
    PreparedStatement statement;
    const QByteArray text = m_statement.text.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement.stmt, nullptr) != SQLITE_OK)
        fail(db);
    // Text that is empty or only a comment prepares without error but yields no statement.
    if (!statement.stmt)
        throw DataError(QStringLiteral("查询语句是空的。"));
    const int parameters = sqlite3_bind_parameter_count(statement.stmt);
    // Unbound placeholders would quietly be NULL in SQLite; a count mismatch is refused instead.
    if (parameters != m_statement.values.size())
        throw DataError(QStringLiteral("查询语句需要 %1 个参数，却给了 %2 个。")
                            .arg(parameters).arg(m_statement.values.size()));
    if (bindValues(statement.stmt, m_statement.values) != SQLITE_OK)
        fail(db);

    const int columnCount = sqlite3_column_count(statement.stmt);
    QStringList names;
    QVector<std::shared_ptr<TextColumn>> columns;
    for (int c = 0; c < columnCount; ++c) {
        names << QString::fromUtf8(sqlite3_column_name(statement.stmt, c));
        columns.append(std::make_shared<TextColumn>());
    }

    int rows = 0;
    int rc;
    while ((rc = sqlite3_step(statement.stmt)) == SQLITE_ROW) {
        for (int c = 0; c < columnCount; ++c) {
            const auto *value = reinterpret_cast<const char *>(sqlite3_column_text(statement.stmt, c));
            columns[c]->append(value, value ? sqlite3_column_bytes(statement.stmt, c) : 0);
        }
        ++rows;
    }
    // A damaged file can fail half way through the rows: never pass that off as a short list.
    if (rc != SQLITE_DONE)
        fail(db);

    // Members change only after every row was read, so a failing step leaves nothing half loaded.
    m_fieldNames = names;
    m_columns.clear();
    for (const auto &column : columns)
        m_columns.append(column);
    m_rowCount = rows;
    m_row = 0;
    m_active = true;
    emit stateChanged();
}

void SharedQuery::FindNext()
{
    // m_row may reach m_rowCount, one past the last row, which FieldByName answers with an empty
    // Field.
    if (!m_active || m_row >= m_rowCount)
        return;
    ++m_row;
    emit stateChanged();
}

int SharedQuery::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        if (m_fieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Field SharedQuery::FieldByName(const QString &name) const
{
    if (!m_active)
        throw DataError(QStringLiteral("查询没有打开，无法读取字段“%1”。").arg(name));
    const int index = fieldIndex(name);
    if (index < 0)
        throw DataError(QStringLiteral("查询结果中没有字段“%1”。").arg(name));
    if (m_row >= m_rowCount)
        return Field();
    return Field(m_columns.at(index)->at(m_row));
}

namespace {

// Runs one statement to its end on the raw connection; returns the SQLite result code.
int run(sqlite3 *db, const QString &text, const QVariantList &values = {}, qint64 *firstValue = nullptr)
{
    PreparedStatement statement;
    const QByteArray sql = text.toUtf8();
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement.stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = bindValues(statement.stmt, values);
    if (rc != SQLITE_OK)
        return rc;
    // firstValue ends up holding the first column of the last row, and stays untouched when no row
    // comes back.
    while ((rc = sqlite3_step(statement.stmt)) == SQLITE_ROW) {
        if (firstValue)
            *firstValue = sqlite3_column_int64(statement.stmt, 0);
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

} // namespace

void SharedQuery::UpdateBatch(const QHash<QString, QString> &edits)
{
    if (!m_active || eof())
        throw DataError(QStringLiteral("没有打开的函数记录，无法更新。\n请先在函数列表中选择一个函数。"));
    const int keyColumn = fieldIndex(Statements::rowKeyColumn());
    if (keyColumn < 0)
        throw DataError(QStringLiteral("当前的查询结果不能写回数据库。"));
    const qint64 rowKey = m_columns.at(keyColumn)->at(m_row).toLongLong();

    QVariantList values;
    QVariantList oldValues;
    for (const QString &column : Statements::editableColumns()) {
        const Field old = FieldByName(column);
        // A stored null becomes a null QString variant, which bindValues binds as SQL NULL, so it
        // writes back as null.
        const QVariant oldValue = old.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(old.AsString());
        const auto edit = edits.constFind(column);
        // An untouched value is written back as it was, so a null stays null.
        values << ((edit == edits.cend() || *edit == old.AsString()) ? oldValue : QVariant(*edit));
        oldValues << oldValue;
    }

    sqlite3 *db = FunctionDatabase::nativeHandle(database());
    if (!db)
        throw DataError(QStringLiteral("无法访问函数数据库的连接。"));
    auto failWrite = [db](int rc) {
        // The message is taken before the rollback, which would replace sqlite3_errmsg.
        const QString message = FunctionDatabase::describe(rc, QString::fromUtf8(sqlite3_errmsg(db)));
        // A failed begin leaves no transaction open, so rollback runs only when one is.
        if (!sqlite3_get_autocommit(db))
            run(db, QStringLiteral("rollback"));
        throw DataError(QStringLiteral("更新失败，数据库中的内容没有改变。\n") + message);
    };

    // begin immediate takes the write lock at once, so a busy database fails here before anything
    // is written.
    int rc = run(db, QStringLiteral("begin immediate"));
    if (rc != SQLITE_OK)
        failWrite(rc);
    // Placeholders are filled in order: the new values, the row key, then the values as read, one
    // per editable column each.
    rc = run(db, Statements::updateRow(), values + QVariantList{ rowKey } + oldValues);
    if (rc != SQLITE_OK)
        failWrite(rc);
    // Any count other than one is rolled back unwritten; rowExists's first column then picks the
    // deleted message (0, also when no row comes back) or the changed one.
    if (sqlite3_changes(db) != 1) {
        qint64 remaining = 0;
        run(db, Statements::rowExists(rowKey).text, Statements::rowExists(rowKey).values, &remaining);
        run(db, QStringLiteral("rollback"));
        throw DataError(remaining == 0
            ? QStringLiteral("这条记录已被其他程序删除，本次没有写入任何内容。\n您的修改仍保留在窗口中。")
            : QStringLiteral("这条记录在您打开之后已被其他程序修改。为免覆盖别人的修改，本次没有写入。\n"
                             "您的修改仍保留在窗口中；请重新选择该函数查看最新内容后再修改。"));
    }
    rc = run(db, QStringLiteral("commit"));
    if (rc != SQLITE_OK)
        failWrite(rc);

    // Show what is stored now.
    Close();
    // The result now is that of detailByKey for the same key, with the current row back at 0.
    setStatement(Statements::detailByKey(rowKey));
    Open();
}
