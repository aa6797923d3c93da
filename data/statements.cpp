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

Statement detail(const QString &functionName)
{
    const QString text =
        QStringLiteral("select %1, %2, %3, %4, %5, %6, %7.rowid as %8 from %7 inner join %9 "
                       "on %10 = %11 where %2 = ?")
            .arg(CategoryName, FunctionName, Prototype, Purpose, Header, Example,
                 FunctionTable, rowKeyColumn(), CategoryTable)
            .arg(CategoryRef, CategoryId);
    return { text, { functionName } };
}

} // namespace Statements
