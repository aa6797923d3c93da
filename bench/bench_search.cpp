// Searches: the whole query command (statement, query, list and count filled) beside the bare
// SQLite run of the same statement, on synthetic databases of 100,000 and 1,000,000 rows.

#include "synthetic.h"

#include "main.h"
#include "searchconditions.h"
#include "ui_main.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// The enumerator values are the "case" argument of each run, 0 to 4, so their order must match the
// loop in cases() and the key written above BENCHMARK.
enum Case { FuzzyName, FourConditions, ChinesePurpose, ExactName, ExactCategory };

SearchCriteria criteria(Case which, int rows)
{
    using Category = SearchCriteria::Category;
    switch (which) {
    case FuzzyName:
        return { QStringLiteral("open"), Category::All, 0, {}, {}, true };
    case FourConditions:
        return { QStringLiteral("open"), Category::Number, 3, QStringLiteral("header1"), QStringLiteral("打开"), true };
    case ChinesePurpose:
        return { {}, Category::All, 0, {}, QStringLiteral("打开%文件"), true };
    case ExactName:
        // The name comes from syntheticName(rows), so the exact search finds a row in the database
        // of this same size.
        return { syntheticName(rows), Category::All, 0, {}, {}, false };
    case ExactCategory:
        return { {}, Category::Number, 7, {}, {}, false };
    }
    // Reached only for a value outside the enumeration, giving default criteria.
    return {};
}

void BM_Bare(benchmark::State &state)
{
    const int rows = int(state.range(1));
    // The statement is built once, outside the timed loop; its values are turned into strings
    // because bareRead binds text only.
    const Statement statement = SearchConditions::build(criteria(Case(state.range(0)), rows));
    QStringList values;
    for (const QVariant &value : statement.values)
        values << value.toString();
    const QString path = syntheticDatabase(rows);
    int found = 0;
    for (auto _ : state)
        found = bareRead(path, statement.text, values);
    // The row count of the last iteration, reported so the result can be set beside BM_Command's.
    state.counters["found"] = found;
}

void BM_Command(benchmark::State &state)
{
    const int rows = int(state.range(1));
    const SearchCriteria c = criteria(Case(state.range(0)), rows);
    // Puts the database of this size in place as Functions.mdb before the window is made.
    useSyntheticDatabase(rows);
    TfrmMain window;
    window.ui->edtQFuncName->setText(c.name);
    window.ui->cboQHeader->setEditText(c.header);
    window.ui->edtQFunction->setText(c.purpose);
    window.ui->chkBlur->setChecked(c.fuzzy);
    // Index 0 stands for all categories, and a category number is used directly as the combo
    // index.
    window.ui->cboQCategory->setCurrentIndex(c.category == SearchCriteria::Category::Number ? int(c.categoryNumber) : 0);
    // Each iteration times the whole command behind the query button; the list's length afterwards
    // is reported as found.
    for (auto _ : state)
        window.ui->btnQuery->click();
    state.counters["found"] = window.ui->cboFuncList->count();
}

void cases(benchmark::internal::Benchmark *b)
{
    // Ten runs: each of the five cases at 100,000 and at 1,000,000 rows.
    b->ArgNames({ "case", "rows" });
    for (int rows : { 100000, 1000000 })
        for (int which = FuzzyName; which <= ExactCategory; ++which)
            b->Args({ which, rows });
    b->Unit(benchmark::kMillisecond);
}

} // namespace

// case: 0 fuzzy name "%open%", 1 four fuzzy conditions, 2 purpose "%打开%文件%",
//       3 exact name, 4 exact category
BENCHMARK(BM_Bare)->Apply(cases);
BENCHMARK(BM_Command)->Apply(cases);

int main(int argc, char **argv)
{
    // The offscreen platform is used unless one is already set, so the runs need no display; this
    // must come before QApplication is made.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
