#ifndef DATASOURCE_H
#define DATASOURCE_H

#include <QObject>
#include <QPointer>

#include "sharedquery.h"

// Links data-aware controls to the shared query: it tells them when the current row changes
// and hands out the values of the columns they are bound to.
class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(QObject *parent = nullptr);

    void setDataSet(SharedQuery *query);
    SharedQuery *dataSet() const { return m_query; }

    // True when a result is open and has a current row.
    bool hasCurrentRow() const;
    // The value of a column in the current row; empty when there is no current row or the
    // result lacks the column.
    QString value(const QString &column) const;

signals:
    // The current row changed, or the result was opened or closed.
    void dataChanged();

private:
    QPointer<SharedQuery> m_query;
};

#endif // DATASOURCE_H
