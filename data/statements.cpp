/*
 * Builds the text of each statement from the schema's table and column names and pairs it with
 * bound values where input is involved. The detail statements share one join that exposes the
 * function row's rowid under rowKeyColumn(), so a row read by name can be written and re-read by
 * key.
 */
#include "statements.h"
#include "schema.h"

using namespace Schema;

namespace Statements {

QString allNames()
{
    return QStringLiteral("select %1 from %2").arg(FunctionName, FunctionTable);
}

QString categoryList()
{
    return QStringLiteral("select %1, %2 from %3").arg(CategoryName, CategoryId, CategoryTable);
}

QString distinctValues(const QString &column, const QString &table)
{
    return QStringLiteral("select distinct ") + column + QStringLiteral(" from ") + table;
}

QString rowKeyColumn()
{
    return QStringLiteral("行键");
}

namespace {

QString detailSelect()
{
    // The first arg() fills the nine lowest markers, %1 to %9; %10 and %11 are then the lowest
    // left, so the second arg() puts the join condition's two columns in place.
    return QStringLiteral("select %1, %2, %3, %4, %5, %6, %7.rowid as %8 from %7 inner join %9 "
                          "on %10 = %11")
        .arg(CategoryName, FunctionName, Prototype, Purpose, Header, Example, FunctionTable,
             rowKeyColumn(), CategoryTable)
        .arg(CategoryRef, CategoryId);
}

} // namespace

Statement detail(const QString &functionName)
{
    return { detailSelect() + QStringLiteral(" where %1 = ?").arg(FunctionName), { functionName } };
}

Statement detailByKey(qint64 rowKey)
{
    return { detailSelect() + QStringLiteral(" where %1.rowid = ?").arg(FunctionTable), { rowKey } };
}

QStringList editableColumns()
{
    return { FunctionName, Header, Prototype, Purpose, Example };
}

QString updateRow()
{
    QStringList assignments;
    QStringList unchanged;
    for (const QString &column : editableColumns()) {
        assignments << column + QStringLiteral(" = ?");
        unchanged << column + QStringLiteral(" is ?");
    }
    // The old values are compared with `is`, not `=`, so a column read as null still matches a
    // null old value. With five editable columns this gives 5 + 1 + 5 = 11 placeholders.
    return QStringLiteral("update %1 set %2 where rowid = ? and %3")
        .arg(FunctionTable, assignments.join(QStringLiteral(", ")), unchanged.join(QStringLiteral(" and ")));
}

Statement rowExists(qint64 rowKey)
{
    return { QStringLiteral("select count(*) from %1 where rowid = ?").arg(FunctionTable), { rowKey } };
}

} // namespace Statements
