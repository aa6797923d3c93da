// The search: the statement builder on its own, and the query command of the main window on
// a small fixture database.

#include "dataerror.h"
#include "dialogs.h"
#include "fixture.h"
#include "main.h"
#include "schema.h"
#include "searchconditions.h"
#include "sharedquery.h"
#include "ui_main.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using Category = SearchCriteria::Category;

// Tests the search in two layers: SearchConditions::build turning a SearchCriteria into statement
// text plus bound values, and the main window's query button running such a statement against a
// fixture database written into a scoped working folder. Each test slot runs between init and
// cleanup, which route error dialogs into m_errors so a test can assert that none appeared. The
// window tests write the fixture before constructing TfrmMain, because the constructed window
// already shows a filled function list. Further tests drop a table through a second connection to
// force failures, and check what the window keeps or clears when a statement fails or a criterion
// is refused.
class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void builder_data();
    void builder();
    void builderRefusesLongCriteria();
    void command_data();
    void command();
    void enterRunsTheQuery_data();
    void enterRunsTheQuery();
    void detailIsBoundAgainAfterSearch();
    void failingStatementLeavesEditorsUnbound();
    void longCriterionChangesNothing();
    void categoryListNotLoadedFindsNothing();

private:
    // Texts passed to the error hook during one test slot; cleared by init so each slot starts
    // empty.
    QStringList m_errors;
};

void TestSearch::init()
{
    m_errors.clear();
    // The lambda captures this, so cleanup must remove the hook before the test object goes away.
    Dialogs::setErrorHook([this](const QString &text) { m_errors << text; });
}

void TestSearch::cleanup()
{
    Dialogs::setErrorHook(nullptr);
}

void TestSearch::builder_data()
{
    QTest::addColumn<QString>("name");
    // The builder test can only express three category states in one int column, so -1 and -2
    // stand for the two non-numeric states and are mapped back in builder.
    QTest::addColumn<int>("category");      // -1: all, -2: unavailable, else the number
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<bool>("fuzzy");
    QTest::addColumn<QString>("where");     // the text after "select 函数名称 from VC函数"
    QTest::addColumn<QVariantList>("values");

    const QString none;
    // With no criteria the statement has no where clause and no values, in fuzzy and exact mode
    // alike.
    QTest::newRow("fuzzy, all empty") << none << -1 << none << none << true << QString() << QVariantList();
    QTest::newRow("exact, all empty") << none << -1 << none << none << false << QString() << QVariantList();
    QTest::newRow("fuzzy name") << "fopen" << -1 << none << none << true
                                << " where 函数名称 like ?" << QVariantList{ "%fopen%" };
    QTest::newRow("exact name") << "fopen" << -1 << none << none << false
                                << " where 函数名称 = ?" << QVariantList{ "fopen" };
    // A category number is written into the text itself rather than bound, so it adds no entry to
    // values.
    QTest::newRow("category alone") << none << 5 << none << none << false << " where 所属类别 = 5" << QVariantList();
    QTest::newRow("fuzzy header") << none << -1 << "stdio" << none << true
                                  << " where 头文件 like ?" << QVariantList{ "%stdio%" };
    QTest::newRow("exact header") << none << -1 << "stdio.h" << none << false
                                  << " where 头文件 = ?" << QVariantList{ "stdio.h" };
    // The purpose is always matched with like; a % typed by the user stays a wildcard, so "打开%文件"
    // wrapped becomes "%打开%文件%".
    QTest::newRow("purpose, exact mode still fuzzy") << none << -1 << none << "打开%文件" << false
                                                     << " where 函数功能 like ?" << QVariantList{ "%打开%文件%" };
    // Conditions join with "and" in the fixed order name, category, header, purpose, and values
    // hold only the three bound ones in that same order.
    QTest::newRow("fuzzy, all four in order") << "f" << 2 << "h" << "件" << true
        << " where 函数名称 like ? and 所属类别 = 2 and 头文件 like ? and 函数功能 like ?"
        << QVariantList{ "%f%", "%h%", "%件%" };
    QTest::newRow("exact, all four in order") << "f" << 12 << "h" << "件" << false
        << " where 函数名称 = ? and 所属类别 = 12 and 头文件 = ? and 函数功能 like ?"
        << QVariantList{ "f", "h", "%件%" };
    // Criteria are not trimmed: two spaces wrap to "%  %".
    QTest::newRow("spaces are kept") << "  " << -1 << " a " << none << true
        << " where 函数名称 like ? and 头文件 like ?" << QVariantList{ "%  %", "% a %" };
    // The quoted text travels only as a bound value, so it never changes the statement text.
    QTest::newRow("quote stays a value") << "x' or '1'='1" << -1 << none << none << false
        << " where 函数名称 = ?" << QVariantList{ "x' or '1'='1" };
    // When the category list could not be loaded the builder emits a condition that is always
    // false, so the search returns nothing instead of everything.
    QTest::newRow("category list unavailable") << none << -2 << none << none << true << " where 0 = 1" << QVariantList();
}

void TestSearch::builder()
{
    QFETCH(QString, name);
    QFETCH(int, category);
    QFETCH(QString, header);
    QFETCH(QString, purpose);
    QFETCH(bool, fuzzy);
    QFETCH(QString, where);
    QFETCH(QVariantList, values);

    // Starts from the "all categories" case, then overrides only the category part for -2 or a
    // real number.
    SearchCriteria criteria{ name, Category::All, 0, header, purpose, fuzzy };
    if (category == -2)
        criteria.category = Category::Unavailable;
    else if (category >= 0)
        criteria = { name, Category::Number, category, header, purpose, fuzzy };
    // Both halves are checked: the exact text, and the bound values in placeholder order.
    const Statement statement = SearchConditions::build(criteria);
    QCOMPARE(statement.text, QStringLiteral("select 函数名称 from VC函数") + where);
    QCOMPARE(statement.values, values);
}

void TestSearch::builderRefusesLongCriteria()
{
    // A string exactly at the limit: building with it in all three text fields must not throw,
    // otherwise the test fails.
    const QString limit(SearchConditions::MaxCriterionLength, QLatin1Char('a'));
    SearchConditions::build({ limit, Category::All, 0, limit, limit, true });
    // Checks each field separately, so every one of the three enforces the limit on its own.
    for (int field = 0; field < 3; ++field) {
        SearchCriteria criteria;
        (field == 0 ? criteria.name : field == 1 ? criteria.header : criteria.purpose) = limit + QLatin1Char('a');
        QVERIFY_THROWS_EXCEPTION(DataError, SearchConditions::build(criteria));
    }
}

void TestSearch::command_data()
{
    QTest::addColumn<QString>("name");
    // Index 0 selects all categories; other indexes select entries as the fixture's category list
    // fills the box.
    QTest::addColumn<int>("categoryIndex");   // index in the category box: 0 = all
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<bool>("fuzzy");
    QTest::addColumn<QStringList>("expected"); // names, in list order

    const QString none;
    // All ten fixture names as the list shows them, including an empty name and two rows named
    // "dup".
    const QStringList everything{ "", "dup", "dup", "fclose", "fopen", "memcpy", "noheader", "o'brien", "strcpy", "strlen" };
    QTest::newRow("fuzzy, all empty: every function") << none << 0 << none << none << true << everything;
    QTest::newRow("exact, all empty: every function") << none << 0 << none << none << false << everything;
    QTest::newRow("fuzzy name") << "str" << 0 << none << none << true << QStringList{ "strcpy", "strlen" };
    QTest::newRow("exact name") << "strlen" << 0 << none << none << false << QStringList{ "strlen" };
    // Exact mode compares with =, so a prefix alone finds nothing.
    QTest::newRow("exact name, part only") << "str" << 0 << none << none << false << QStringList();
    QTest::newRow("duplicate names") << "dup" << 0 << none << none << false << QStringList{ "dup", "dup" };
    QTest::newRow("single quote") << "o'b" << 0 << none << none << true << QStringList{ "o'brien" };
    // In fuzzy mode the typed % and _ act as like wildcards; in exact mode the same characters
    // must match literally and find nothing.
    QTest::newRow("fuzzy: % is a wildcard") << "f%n" << 0 << none << none << true << QStringList{ "fopen" };
    QTest::newRow("fuzzy: _ is one character") << "str_en" << 0 << none << none << true << QStringList{ "strlen" };
    QTest::newRow("exact: _ is a plain character") << "str_en" << 0 << none << none << false << QStringList();
    QTest::newRow("exact: % is a plain character") << "f%" << 0 << none << none << false << QStringList();
    QTest::newRow("fuzzy ignores letter case") << "FOPEN" << 0 << none << none << true << QStringList{ "fopen" };
    QTest::newRow("exact respects letter case") << "FOPEN" << 0 << none << none << false << QStringList();
    // A single space finds nothing because no fixture name contains one.
    QTest::newRow("spaces are characters") << " " << 0 << none << none << true << QStringList();
    // Box index 3 holds a category whose number is not 3, so the box index must not be used as the
    // category number.
    QTest::newRow("category with a gap in numbering") << none << 3 << none << none << true << QStringList{ "memcpy", "noheader" };
    QTest::newRow("category and name") << "dup" << 2 << none << none << false << QStringList{ "dup" };
    QTest::newRow("fuzzy header") << none << 0 << "std" << none << true << QStringList{ "fclose", "fopen" };
    QTest::newRow("exact header") << none << 0 << "string.h" << none << false << QStringList{ "memcpy", "strcpy", "strlen" };
    QTest::newRow("Chinese keywords with %") << none << 0 << none << "复制%块" << true << QStringList{ "memcpy" };
    QTest::newRow("Chinese keyword, exact mode") << none << 0 << none << "文件" << false << QStringList{ "fclose", "fopen" };
    // Only the five rows whose purpose contains "。" match; a row with a null purpose does not
    // satisfy like.
    QTest::newRow("fuzzy purpose excludes null purpose") << none << 0 << none << "。" << true
        << QStringList{ "fclose", "fopen", "memcpy", "strcpy", "strlen" };
    QTest::newRow("all four") << "f" << 1 << "stdio" << "打开" << true << QStringList{ "fopen" };
    QTest::newRow("no match") << "没有这个函数" << 0 << none << none << true << QStringList();
}

void TestSearch::command()
{
    QFETCH(QString, name);
    QFETCH(int, categoryIndex);
    QFETCH(QString, header);
    QFETCH(QString, purpose);
    QFETCH(bool, fuzzy);
    QFETCH(QStringList, expected);

    // The fixture must exist before TfrmMain is constructed, since construction already reads the
    // database.
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());
    TfrmMain window;
    window.ui->edtQFuncName->setText(name);
    window.ui->cboQCategory->setCurrentIndex(categoryIndex);
    window.ui->cboQHeader->setEditText(header);
    window.ui->edtQFunction->setText(purpose);
    // The fuzzy check box decides between like and = for name and header.
    window.ui->chkBlur->setChecked(fuzzy);

    window.ui->btnQuery->click();
    // Any error dialog raised during the query is printed in the failure message.
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
    QCOMPARE(window.ui->cboFuncList->items(), expected);
    // The result label carries the number of matches, e.g. "查询结果(2):" for the fuzzy name "str".
    QCOMPARE(window.ui->lblQResult->text(), QStringLiteral("查询结果(%1):").arg(expected.size()));
    // After the query the progress bar is hidden again and the detail query is left closed.
    QVERIFY(window.ui->pbQuery->isHidden());
    QVERIFY(!window.adoKeep->isActive());
}

void TestSearch::enterRunsTheQuery_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("name") << "edtQFuncName" << "strc" << QStringList{ "strcpy" };
    QTest::newRow("header") << "cboQHeader" << "stdio" << QStringList{ "fclose", "fopen" };
    QTest::newRow("purpose") << "edtQFunction" << "复制%块" << QStringList{ "memcpy" };
}

void TestSearch::enterRunsTheQuery()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());
    TfrmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *target = window.findChild<QWidget *>(field);
    QVERIFY(target);
    // For the header combo box the text goes to its line edit, which is also the widget that
    // receives the Return key.
    if (auto *box = qobject_cast<QComboBox *>(target))
        target = box->lineEdit();
    target->setFocus();
    // All three fields end up as QLineEdit here, so the cast cannot yield null for these rows.
    qobject_cast<QLineEdit *>(target)->insert(typed);
    QTest::keyClick(target, Qt::Key_Return);
    // Polls until the list matches, in case the query runs through the event loop rather than
    // during keyClick.
    QTRY_COMPARE(window.ui->cboFuncList->items(), expected);
    // An editable combo box can insert its text as a new item when Return is pressed; the
    // unchanged count shows the header list was not extended.
    QCOMPARE(window.ui->cboQHeader->count(), 7);   // Enter added nothing to the header list
}

void TestSearch::detailIsBoundAgainAfterSearch()
{
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());
    TfrmMain window;
    window.ui->btnQuery->click();
    // After a search the detail editors are bound to their schema columns again, so opening a
    // detail record fills them.
    QCOMPARE(window.ui->edtFuncName->dataField(), Schema::FunctionName);
    QCOMPARE(window.ui->rcEditExam->dataField(), Schema::Example);
    window.adoKeep->setStatement(Statements::detail(QStringLiteral("fclose")));
    window.adoKeep->Open();
    QCOMPARE(window.ui->edtFuncName->text(), QStringLiteral("fclose"));
    // The category editor shows the category's name, not its number.
    QCOMPARE(window.ui->edtCategory->text(), QStringLiteral("文件操作"));
}

void TestSearch::failingStatementLeavesEditorsUnbound()
{
    ScopedWorkingDir dir;
    const QString path = dir.file(QStringLiteral("Functions.mdb"));
    writeFixture(path, standardCategories(), standardRows());
    TfrmMain window;
    const QStringList before = window.ui->cboFuncList->items();

    // Another program takes the table away under the running window.
    {
        // A separately named connection leaves the window's own connection untouched.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(path);
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("drop table VC函数")));
        other.close();
    }
    // Called after the block closes, once no QSqlDatabase object for "other" remains, as Qt
    // requires before removing a connection.
    QSqlDatabase::removeDatabase(QStringLiteral("other"));

    // The failing statement surfaces as a DataError thrown out of the button click.
    QVERIFY_THROWS_EXCEPTION(DataError, window.ui->btnQuery->click());
    // The editors stay unbound after the failure, so they do not point at a query that never
    // opened.
    QVERIFY(window.ui->edtFuncName->dataField().isEmpty());
    QVERIFY(window.ui->rcEditExam->dataField().isEmpty());
    QCOMPARE(window.ui->cboFuncList->count(), 0);   // cleared before the statement ran
    QVERIFY(window.ui->pbQuery->isHidden());
    // Guards that the cleared list is due to the search: the window did show functions before it.
    QVERIFY(!before.isEmpty());
}

void TestSearch::longCriterionChangesNothing()
{
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());
    TfrmMain window;
    window.adoKeep->setStatement(Statements::detail(QStringLiteral("fopen")));
    window.adoKeep->Open();

    // One character more than the limit, in the purpose field only.
    window.ui->edtQFunction->setText(QString(SearchConditions::MaxCriterionLength + 1, QChar(0x6587)));
    try {
        window.ui->btnQuery->click();
        QFAIL("a criterion over the limit was not refused");
    } catch (const DataError &error) {
        // The error text names the column whose criterion was too long.
        QVERIFY2(error.text().contains(QStringLiteral("函数功能")), qPrintable(error.text()));
    }
    // The list keeps all fixture rows, so the length check runs before the list is cleared, unlike
    // the failing-statement case.
    QCOMPARE(window.ui->cboFuncList->count(), standardRows().size());
    // The detail record opened before the search stays open and bound.
    QCOMPARE(window.ui->edtFuncName->text(), QStringLiteral("fopen"));   // still bound, still shown
}

void TestSearch::categoryListNotLoadedFindsNothing()
{
    ScopedWorkingDir dir;
    const QString path = dir.file(QStringLiteral("Functions.mdb"));
    writeFixture(path, standardCategories(), standardRows());
    TfrmMain window;
    // The category list's load fails (the table is gone): it keeps only "all categories".
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(path);
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("drop table 函数分类")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    // Reloading the categories now fails and throws, leaving only the "all categories" entry in
    // the box.
    QVERIFY_THROWS_EXCEPTION(DataError, window.FillCategoryList());
    QCOMPARE(window.ui->cboQCategory->count(), 1);

    // With the category list unavailable the search is expected to match nothing, like the builder
    // row that yields "where 0 = 1", rather than every function.
    window.ui->btnQuery->click();
    QCOMPARE(window.ui->cboFuncList->count(), 0);
    QCOMPARE(window.ui->lblQResult->text(), QStringLiteral("查询结果(0):"));
}

// Creates the application object that the widgets in these tests need and runs every private slot
// in declaration order.
QTEST_MAIN(TestSearch)
#include "tst_search.moc"
