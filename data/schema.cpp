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
        QStringLiteral("create index %1_header on %1 (%2)").arg(FunctionTable, Header),
        QStringLiteral("create index %1_category on %1 (%2)").arg(FunctionTable, CategoryRef),
    };
}

} // namespace Schema
