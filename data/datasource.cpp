/*
 * Bridges SharedQuery to bound controls: it forwards stateChanged as dataChanged and reads
 * current-row values through FieldByName, answering empty where that would throw.
 */
#include "datasource.h"
#include "sharedquery.h"

DataSource::DataSource(QObject *parent) : QObject(parent) {}

void DataSource::setDataSet(SharedQuery *query)
{
    if (m_query)
        disconnect(m_query, nullptr, this, nullptr);
    m_query = query;
    if (m_query)
        connect(m_query, &SharedQuery::stateChanged, this, &DataSource::dataChanged);
    emit dataChanged();
}

bool DataSource::hasCurrentRow() const
{
    return m_query && m_query->isActive() && !m_query->eof();
}

QString DataSource::value(const QString &column) const
{
    if (!hasCurrentRow() || column.isEmpty() || !m_query->hasField(column))
        return QString();
    return m_query->FieldByName(column).AsString();
}
