#include "sharedquery.h"
#include "database.h"
#include "dataerror.h"

#include <QSqlQuery>
#include <QSqlRecord>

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

void SharedQuery::Open()
{
    Close();
    QSqlDatabase db = database();

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(m_statement.text))
        throw DataError(FunctionDatabase::describe(query.lastError()));
    for (const QVariant &value : m_statement.values)
        query.addBindValue(value);
    if (!query.exec())
        throw DataError(FunctionDatabase::describe(query.lastError()));

    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    QVector<QVector<QString>> columns(names.size());

    int rows = 0;
    if (columns.size() == 1) {
        QVector<QString> &only = columns[0];
        while (query.next()) {
            only.append(query.value(0).toString());
            ++rows;
        }
    } else {
        while (query.next()) {
            for (int c = 0; c < columns.size(); ++c)
                columns[c].append(query.value(c).toString());
            ++rows;
        }
    }
    // A damaged file can fail half way through the rows: never pass that off as a short list.
    if (query.lastError().isValid())
        throw DataError(FunctionDatabase::describe(query.lastError()));

    m_fieldNames = names;
    m_columns = std::move(columns);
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
    return Field(m_columns.at(index).at(m_row));
}
