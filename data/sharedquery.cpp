#include "sharedquery.h"
#include "database.h"
#include "dataerror.h"

#include <sqlite3.h>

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

[[noreturn]] void fail(sqlite3 *db)
{
    throw DataError(FunctionDatabase::describe(sqlite3_extended_errcode(db),
                                               QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace

void SharedQuery::Open()
{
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
    if (!statement.stmt)
        throw DataError(QStringLiteral("查询语句是空的。"));
    const int parameters = sqlite3_bind_parameter_count(statement.stmt);
    if (parameters != m_statement.values.size())
        throw DataError(QStringLiteral("查询语句需要 %1 个参数，却给了 %2 个。")
                            .arg(parameters).arg(m_statement.values.size()));
    for (int i = 0; i < parameters; ++i) {
        const QVariant &value = m_statement.values.at(i);
        int rc;
        if (value.isNull())
            rc = sqlite3_bind_null(statement.stmt, i + 1);
        else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
            rc = sqlite3_bind_int64(statement.stmt, i + 1, value.toLongLong());
        else {
            const QByteArray bytes = value.toString().toUtf8();
            rc = sqlite3_bind_text64(statement.stmt, i + 1, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK)
            fail(db);
    }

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
