#ifndef DBCONTROLS_H
#define DBCONTROLS_H

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "datasource.h"

// Data-aware editors: each shows one column (its data field) of the current row of its data
// source. With no data field, no open result or no current row the editor is empty.
// The user's edits stay in the editor until the data source's row changes.

class DBLineEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)

public:
    explicit DBLineEdit(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    QString dataField() const { return m_field; }
    void setDataField(const QString &field);

    // Shows the data field's value of the current row again, dropping edits.
    void refresh();

private:
    QPointer<DataSource> m_source;
    QString m_field;
};

class DBPlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)

public:
    explicit DBPlainTextEdit(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    QString dataField() const { return m_field; }
    void setDataField(const QString &field);

    void refresh();

private:
    QPointer<DataSource> m_source;
    QString m_field;
};

#endif // DBCONTROLS_H
