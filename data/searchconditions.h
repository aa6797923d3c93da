#ifndef SEARCHCONDITIONS_H
#define SEARCHCONDITIONS_H

#include "statements.h"

#include <QString>

// What the user asks for in the criteria panel.
struct SearchCriteria
{
    enum class Category {
        All,          // no category filter
        Number,       // only the category with `categoryNumber`
        Unavailable,  // the category list could not be loaded: nothing matches
    };

    QString name;
    Category category = Category::All;
    qint64 categoryNumber = 0;
    QString header;
    QString purpose;   // '%' between keywords matches any run of characters
    bool fuzzy = true;
};

namespace SearchConditions {

// The longest criterion passed to the engine (very long LIKE patterns are refused by SQLite).
constexpr int MaxCriterionLength = 1000;

// The search statement: every function name, restricted by the criteria.
//
// Fuzzy mode: name, header and purpose match as substrings ('%' and '_' keep their LIKE
// meaning). Exact mode: name and header must be equal; the purpose still matches as a
// substring. In both modes an empty criterion (no characters at all) is no filter; spaces
// are characters and take part as typed. Text only ever travels as bound values; the
// category number is written as a decimal integer.
//
// Throws DataError when a criterion is longer than MaxCriterionLength.
Statement build(const SearchCriteria &criteria);

} // namespace SearchConditions

#endif // SEARCHCONDITIONS_H
