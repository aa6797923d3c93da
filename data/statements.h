#ifndef STATEMENTS_H
#define STATEMENTS_H

#include <QString>
#include <QStringList>
#include <QVariantList>

// A statement as it is sent to the engine: its text and the values bound to its '?'
// placeholders, in order. Text typed by the user only ever travels as a bound value.
struct Statement
{
    QString text;
    QVariantList values;

    bool operator==(const Statement &other) const
    {
        return text == other.text && values == other.values;
    }
};

// The catalogue of every statement the program sends.
namespace Statements {

// Every function name; also the head of every search statement.
QString allNames();

// The categories with their numbers, in stored order.
QString categoryList();

// The distinct values of one column of one table. Only program constants are passed in.
QString distinctValues(const QString &column, const QString &table);

// One function's record: category name, name, prototype, purpose, header, example, and
// the row key, for every row whose name equals the bound value.
Statement detail(const QString &functionName);

// Name of the row-key column in the detail result.
QString rowKeyColumn();

// The same record, picked by its row key (to read a row back after writing it).
Statement detailByKey(qint64 rowKey);

// The columns of a function record the user may edit; the category name is not among them:
// it belongs to the category table.
QStringList editableColumns();

// Writes the editable columns of one row, but only while the row still holds the values it
// was read with: values are the new values in editableColumns() order, the row key, then the
// old values in the same order. Changes no row when another program changed or deleted it.
QString updateRow();

// The number of rows with a given row key (0 or 1).
Statement rowExists(qint64 rowKey);

} // namespace Statements

#endif // STATEMENTS_H
