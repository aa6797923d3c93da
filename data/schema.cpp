#include "schema.h"

namespace Schema {

QStringList requiredFunctionColumns()
{
    return { FunctionName, CategoryRef, Header, Prototype, Purpose, Example };
}

QStringList requiredCategoryColumns()
{
    return { CategoryId, CategoryName };
}

QStringList createTableStatements()
{
    return {
        QStringLiteral("create table %1 (%2 integer primary key, %3 text not null)")
            .arg(CategoryTable, CategoryId, CategoryName),
        QStringLiteral("create table %1 (%2 integer primary key, %3 text, %4 integer, "
                       "%5 text, %6 text, %7 text, %8 text)")
            .arg(FunctionTable, FunctionId, FunctionName, CategoryRef, Header, Prototype,
                 Purpose, Example),
    };
}

QStringList createIndexStatements()
{
    return {
        // The name index also covers the start-up list, so that list is read from the
        // (smaller) index, already in order.
        QStringLiteral("create index %1_name on %1 (%2)").arg(FunctionTable, FunctionName),
        // Exact header searches, and the header list.
        QStringLiteral("create index %1_header on %1 (%2, %3)").arg(FunctionTable, Header, FunctionName),
        // Holds every column a search looks at: a category search reads only its part of
        // this index, and a search by purpose or by several criteria scans it instead of the
        // much wider table.
        QStringLiteral("create index %1_search on %1 (%2, %3, %4, %5)")
            .arg(FunctionTable, CategoryRef, FunctionName, Header, Purpose),
    };
}

} // namespace Schema
