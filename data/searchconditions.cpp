/*
 * Turns the criteria panel's input into one search statement. Each non-empty text criterion adds a
 * condition with a bound value, the category adds a literal condition, and all are joined with
 * 'and' after the name-list query.
 */
#include "searchconditions.h"
#include "dataerror.h"
#include "schema.h"

#include <QStringList>

using namespace Schema;

namespace SearchConditions {

namespace {

void checkLength(const QString &text, const QString &criterion)
{
    // Counts UTF-16 code units of the QString, not bytes; exactly 1000 passes.
    if (text.size() > MaxCriterionLength)
        throw DataError(QStringLiteral("查询条件“%1”太长了（%2 个字符），最多只能输入 %3 个字符。")
                            .arg(criterion).arg(text.size()).arg(MaxCriterionLength));
}

QString substring(const QString &text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

} // namespace

Statement build(const SearchCriteria &criteria)
{
    checkLength(criteria.name, QStringLiteral("函数名字"));
    checkLength(criteria.header, QStringLiteral("头文件"));
    checkLength(criteria.purpose, QStringLiteral("函数功能"));

    QStringList conditions;
    QVariantList values;
    auto text = [&](const QString &value, const QString &column, bool like) {
        if (value.isEmpty())
            return;
        conditions << column + (like ? QStringLiteral(" like ?") : QStringLiteral(" = ?"));
        values << (like ? substring(value) : value);
    };

    text(criteria.name, FunctionName, criteria.fuzzy);
    switch (criteria.category) {
    case SearchCriteria::Category::All:
        break;
    case SearchCriteria::Category::Number:
        // Only the integer is written into the text. Example: fuzzy name 'str' with category 3
        // gives name like ? and category = 3, bound to '%str%'.
        conditions << QStringLiteral("%1 = %2").arg(CategoryRef).arg(criteria.categoryNumber);
        break;
    case SearchCriteria::Category::Unavailable:
        // Always false, which keeps the statement valid while it returns no rows.
        conditions << QStringLiteral("0 = 1");
        break;
    }
    text(criteria.header, Header, criteria.fuzzy);
    text(criteria.purpose, Purpose, true);

    Statement statement{ Statements::allNames(), values };
    if (!conditions.isEmpty())
        statement.text += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return statement;
}

} // namespace SearchConditions
