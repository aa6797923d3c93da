#ifndef SHAREDQUERY_H
#define SHAREDQUERY_H

#include "statements.h"
#include "textcolumn.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

// One column value of the current row.
class Field
{
public:
    Field() = default;
    explicit Field(const QString &value) : m_value(value) {}
    // The value as text; an empty string for a null value.
    QString AsString() const { return m_value.isNull() ? QString(QLatin1String("")) : m_value; }
    bool isNull() const { return m_value.isNull(); }

private:
    QString m_value;
};

// The query every operation of the main window shares. It connects to its database file on
// the first Open() and keeps the connection; a failed connection is tried again on the next
// Open(). Open() reads the whole result (a static cursor), so RecordCount() is exact and the
// rows stay readable however the file changes afterwards.
//
// Use: Close(), setStatement(), Open(), read, and for a list Close() again.
class SharedQuery : public QObject
{
    Q_OBJECT

public:
    explicit SharedQuery(QObject *parent = nullptr);
    ~SharedQuery() override;

    // The database file, relative to the working directory unless absolute.
    void setFileName(const QString &fileName);
    QString fileName() const { return m_fileName; }

    // Ends the open result, if any; harmless when none is open.
    void Close();
    bool isActive() const { return m_active; }

    // Replaces the whole statement. Allowed only while closed.
    void setStatement(const Statement &statement);
    const Statement &statement() const { return m_statement; }

    // Runs the statement and positions on the first row. Throws DataError on failure, and
    // the query stays closed.
    void Open();

    int RecordCount() const { return m_rowCount; }
    int recNo() const { return m_row; }     // 0-based position of the current row
    bool eof() const { return !m_active || m_row >= m_rowCount; }
    void FindNext();                        // moves to the next row

    QStringList fieldNames() const { return m_fieldNames; }
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    // The named column of the current row. Throws DataError when there is no open result,
    // no current row or no such column.
    Field FieldByName(const QString &name) const;
    // Every value of one column of the result, in result order (for filling long lists).
    // The column stays valid after the query is closed.
    SharedTextColumn columnValues(int index) const { return m_columns.at(index); }

    // Writes the current row back: `edits` maps column names to the values shown to the user;
    // the row's editable columns are written in one transaction, and only while the stored
    // row still holds the values it was read with. Then the row is read again, so the result
    // shows what is stored. Throws DataError (nothing written, the result left as it was)
    // when no row is open, another program changed or deleted the row, or the write fails.
    void UpdateBatch(const QHash<QString, QString> &edits);

    // The connection, made if necessary. Throws DataError when it cannot be made.
    QSqlDatabase database();

signals:
    // The result was opened or closed, or the current row moved.
    void stateChanged();

private:
    QString m_fileName;
    QString m_connectionName;
    bool m_connected = false;
    Statement m_statement;
    bool m_active = false;
    QStringList m_fieldNames;
    QVector<SharedTextColumn> m_columns;
    int m_rowCount = 0;
    int m_row = 0;
};

#endif // SHAREDQUERY_H
