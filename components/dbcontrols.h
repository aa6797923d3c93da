#ifndef DBCONTROLS_H
#define DBCONTROLS_H

#include "datasource.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <functional>

// Data-aware editors: each shows one column (its data field) of the current row of its data
// source. With no data field, no open result or no current row the editor is empty.
// The user's edits stay in the editor until the data source's row changes.

// What both editors share: the data source, the data field, and showing the field's value
// whenever the source's row changes.
class FieldLink
{
public:
    using Show = std::function<void(const QString &value)>;
    FieldLink(QObject *editor, Show show) : m_editor(editor), m_show(std::move(show)) {}

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    QString dataField() const { return m_field; }
    void setDataField(const QString &field);
    // Shows the data field's value of the current row again, dropping edits.
    void refresh();

private:
    QObject *m_editor;
    Show m_show;
    QPointer<DataSource> m_source;
    QString m_field;
};

class DBLineEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)

public:
    explicit DBLineEdit(QWidget *parent = nullptr);

    void setDataSource(DataSource *source) { m_link.setDataSource(source); }
    DataSource *dataSource() const { return m_link.dataSource(); }
    QString dataField() const { return m_link.dataField(); }
    void setDataField(const QString &field) { m_link.setDataField(field); }
    void refresh() { m_link.refresh(); }

private:
    FieldLink m_link;
};

class DBPlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)

public:
    explicit DBPlainTextEdit(QWidget *parent = nullptr);

    void setDataSource(DataSource *source) { m_link.setDataSource(source); }
    DataSource *dataSource() const { return m_link.dataSource(); }
    QString dataField() const { return m_link.dataField(); }
    void setDataField(const QString &field) { m_link.setDataField(field); }
    void refresh() { m_link.refresh(); }

private:
    FieldLink m_link;
};

#endif // DBCONTROLS_H
