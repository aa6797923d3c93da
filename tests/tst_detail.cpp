// Opening a function's record from the list, and writing an edited record back.

#include "dataerror.h"
#include "dialogs.h"
#include "fixture.h"
#include "main.h"
#include "schema.h"
#include "sharedquery.h"
#include "ui_main.h"

#include <QFile>
#include <QListView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <unistd.h>

// Each slot drives a real TfrmMain window over a fixture in a fresh working directory. The dialog
// hooks installed by init answer questions and record errors, so no modal box blocks the run.
class TestDetail : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clickingANameShowsTheRecord();
    void selection_data();
    void selection();
    void updateBeforeSelectionAsksNothing();
    void answerNoWritesNothing();
    void answerYesWritesAndReadsBack();
    void duplicateNameWritesOnlyTheShownRow();
    void conflictingChangeIsDetected_data();
    void conflictingChangeIsDetected();
    void refusedWrites_data();
    void refusedWrites();
    void longValuesRoundTrip();
    void updateAfterSearchIsRefused();

private:
    // Opens the record of the list entry with that name, as a click would.
    void select(TfrmMain &window, const QString &name);
    // A row of the function table read by a connection of its own.
    QStringList storedRow(const QString &path, const QString &where);
    // Runs one statement on a separate connection named "other", as another program would. The
    // connection is scoped so it is gone before removeDatabase.
    void onOtherConnection(const QString &path, const QString &statement);

    // The text of each error dialog the window would have shown.
    QStringList m_errors;
    // Each question is stored as "caption|text", the form the tests compare against.
    QStringList m_questions;
    // The button the question hook returns. init resets it to Yes before each slot.
    QMessageBox::StandardButton m_answer = QMessageBox::Yes;
};

void TestDetail::init()
{
    m_errors.clear();
    m_questions.clear();
    m_answer = QMessageBox::Yes;
    // Both lambdas capture this, so cleanup must clear the hooks before the test object could
    // outlive them.
    Dialogs::setErrorHook([this](const QString &text) { m_errors << text; });
    Dialogs::setQuestionHook([this](const QString &text, const QString &caption) {
        m_questions << caption + QLatin1Char('|') + text;
        return m_answer;
    });
}

void TestDetail::cleanup()
{
    Dialogs::setErrorHook(nullptr);
    Dialogs::setQuestionHook(nullptr);
}

void TestDetail::select(TfrmMain &window, const QString &name)
{
    const int index = window.ui->cboFuncList->items().indexOf(name);
    QVERIFY2(index >= 0, qPrintable(name));
    window.ui->cboFuncList->setCurrentIndex(index);
    // The slot is called by name through the meta-object system, as the list's selection would
    // call it. A false return means no such invokable method exists.
    QVERIFY(QMetaObject::invokeMethod(&window, "cboFuncListSelect"));
}

QStringList TestDetail::storedRow(const QString &path, const QString &where)
{
    QStringList row;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        query.exec(QStringLiteral("select 函数名称, 头文件, 函数原型, 函数功能, 示例 from VC函数 where ") + where);
        if (query.next()) {
            // The five columns are read in table order: name, header, prototype, purpose, example.
            for (int i = 0; i < 5; ++i)
                row << (query.value(i).isNull() ? QStringLiteral("<null>") : query.value(i).toString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    return row;
}

void TestDetail::onOtherConnection(const QString &path, const QString &statement)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY2(query.exec(statement), qPrintable(statement));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

void TestDetail::clickingANameShowsTheRecord()
{
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());
    TfrmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QListView *list = window.ui->cboFuncList->listView();
    const int row = window.ui->cboFuncList->items().indexOf(QStringLiteral("strlen"));
    const QModelIndex item = list->model()->index(row, 0);
    // The item is scrolled into view first so its visual rectangle lies inside the viewport where
    // the click lands.
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    QCOMPARE(window.ui->edtFuncName->text(), QStringLiteral("strlen"));
    QCOMPARE(window.ui->cboFuncList->text(), QStringLiteral("strlen"));
    QVERIFY(window.bDetailOpen);

    // Typing a name and pressing Enter in the list's edit field opens it too.
    window.ui->cboFuncList->lineEdit()->clear();
    window.ui->cboFuncList->lineEdit()->setFocus();
    // Only the prefix "memc" is typed, and Enter must open memcpy. The unchanged entry count shows
    // that no search replaced the list.
    QTest::keyClicks(window.ui->cboFuncList->lineEdit(), QStringLiteral("memc"));
    QTest::keyClick(window.ui->cboFuncList->lineEdit(), Qt::Key_Return);
    QCOMPARE(window.ui->edtFuncName->text(), QStringLiteral("memcpy"));
    QCOMPARE(window.ui->cboFuncList->count(), standardRows().size());   // no search ran
}

void TestDetail::selection_data()
{
    QTest::addColumn<QString>("name");
    // The six values are compared in the order the editors are read in selection().
    QTest::addColumn<QStringList>("shown");   // category, name, header, prototype, purpose, example
    const QVector<FixtureRow> rows = standardRows();
    QTest::newRow("fopen") << "fopen"
        << QStringList{ "文件操作", "fopen", "stdio.h", rows.at(0).prototype, rows.at(0).purpose, rows.at(0).example };
    QTest::newRow("single quote in the name") << "o'brien"
        << QStringList{ "字符串处理", "o'brien", "quote.h", "void o_brien(void);", "名字里有单引号", "o'brien();" };
    QTest::newRow("duplicate name: first row") << "dup"
        << QStringList{ "文件操作", "dup", "first.h", "int dup(int);", "第一行", "dup 1" };
    // noheader has a null header and a null purpose, and both must appear as empty text.
    QTest::newRow("null purpose reads empty") << "noheader"
        << QStringList{ "内存管理", "noheader", "", "void noheader(void);", "", "noheader();" };
}

void TestDetail::selection()
{
    QFETCH(QString, name);
    QFETCH(QStringList, shown);
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());
    TfrmMain window;
    select(window, name);
    const QStringList actual{ window.ui->edtCategory->text(), window.ui->edtFuncName->text(),
                              window.ui->edtHeader->text(), window.ui->rcEditFunc->toPlainText(),
                              window.ui->rcEditFunction->toPlainText(), window.ui->rcEditExam->toPlainText() };
    QCOMPARE(actual, shown);
    QVERIFY(window.adoKeep->isActive());
    QVERIFY(window.bDetailOpen);
    QVERIFY(m_errors.isEmpty());
}

void TestDetail::updateBeforeSelectionAsksNothing()
{
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());
    TfrmMain window;
    // Before any record is opened, Update must neither ask a question nor report an error.
    window.ui->chkReadOnly->click();
    window.ui->btnUpdate->click();
    QVERIFY(m_questions.isEmpty());
    QVERIFY(m_errors.isEmpty());
}

void TestDetail::answerNoWritesNothing()
{
    ScopedWorkingDir dir;
    const QString path = dir.file(QStringLiteral("Functions.mdb"));
    writeFixture(path, standardCategories(), standardRows());
    const QByteArray before = fileBytes(path);
    TfrmMain window;
    window.ui->chkReadOnly->click();
    select(window, QStringLiteral("strlen"));
    window.ui->rcEditFunction->setPlainText(QStringLiteral("改过的说明"));

    // Answering No must leave the file's bytes unchanged and keep the user's edit in the editor.
    m_answer = QMessageBox::No;
    window.ui->btnUpdate->click();
    QCOMPARE(m_questions, QStringList{ QStringLiteral("修改提示|确定要更新内容?") });
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(window.ui->rcEditFunction->toPlainText(), QStringLiteral("改过的说明"));
}

void TestDetail::answerYesWritesAndReadsBack()
{
    ScopedWorkingDir dir;
    const QString path = dir.file(QStringLiteral("Functions.mdb"));
    writeFixture(path, standardCategories(), standardRows());
    TfrmMain window;
    window.ui->chkReadOnly->click();
    select(window, QStringLiteral("strlen"));
    window.ui->edtFuncName->setText(QStringLiteral("strnlen"));
    window.ui->edtHeader->setText(QStringLiteral("string2.h"));
    window.ui->rcEditFunc->setPlainText(QStringLiteral("size_t strnlen(const char *s,\n               size_t n);"));
    window.ui->rcEditFunction->setPlainText(QStringLiteral("计算长度，最多 n 个字节。"));
    window.ui->rcEditExam->setPlainText(QStringLiteral("int main(void)\n{\n\treturn 0;\n}"));
    // The category editor is changed only to show that its text is not stored. After the write it
    // shows the name read back from the category table.
    window.ui->edtCategory->setText(QStringLiteral("不会写入"));   // the category name is never written

    window.ui->btnUpdate->click();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
    // All five columns are checked, including a multi-line prototype and a tab in the example. The
    // old name must no longer exist.
    QCOMPARE(storedRow(path, QStringLiteral("函数名称 = 'strnlen'")),
             (QStringList{ "strnlen", "string2.h", "size_t strnlen(const char *s,\n               size_t n);",
                           "计算长度，最多 n 个字节。", "int main(void)\n{\n\treturn 0;\n}" }));
    QVERIFY(storedRow(path, QStringLiteral("函数名称 = 'strlen'")).isEmpty());
    // The editors show what is stored, the category from the category table.
    QCOMPARE(window.ui->edtFuncName->text(), QStringLiteral("strnlen"));
    QCOMPARE(window.ui->edtCategory->text(), QStringLiteral("字符串处理"));
    QVERIFY(window.adoKeep->isActive());
}

void TestDetail::duplicateNameWritesOnlyTheShownRow()
{
    ScopedWorkingDir dir;
    const QString path = dir.file(QStringLiteral("Functions.mdb"));
    writeFixture(path, standardCategories(), standardRows());
    TfrmMain window;
    window.ui->chkReadOnly->click();
    select(window, QStringLiteral("dup"));
    QCOMPARE(window.ui->edtHeader->text(), QStringLiteral("first.h"));
    window.ui->rcEditExam->setPlainText(QStringLiteral("改过"));
    window.ui->btnUpdate->click();
    QVERIFY(m_errors.isEmpty());
    // Only the shown first.h row may change. The second.h row with the same name must keep all its
    // values, so the update cannot pick its row by name alone.
    QCOMPARE(storedRow(path, QStringLiteral("头文件 = 'first.h'")).value(4), QStringLiteral("改过"));
    QCOMPARE(storedRow(path, QStringLiteral("头文件 = 'second.h'")),
             (QStringList{ "dup", "second.h", "int dup(long);", "第二行", "dup 2" }));
}

void TestDetail::conflictingChangeIsDetected_data()
{
    QTest::addColumn<QString>("otherChange");
    QTest::addColumn<QString>("expected");
    // Each change runs on another connection between opening the record and writing it. The first
    // changes the row, the second deletes it.
    QTest::newRow("changed") << "update VC函数 set 函数功能 = '别人改的' where 函数名称 = 'strlen'" << "已被其他程序修改";
    QTest::newRow("deleted") << "delete from VC函数 where 函数名称 = 'strlen'" << "已被其他程序删除";
}

void TestDetail::conflictingChangeIsDetected()
{
    QFETCH(QString, otherChange);
    QFETCH(QString, expected);
    ScopedWorkingDir dir;
    const QString path = dir.file(QStringLiteral("Functions.mdb"));
    writeFixture(path, standardCategories(), standardRows());
    TfrmMain window;
    window.ui->chkReadOnly->click();
    select(window, QStringLiteral("strlen"));
    window.ui->rcEditExam->setPlainText(QStringLiteral("我的修改"));

    onOtherConnection(path, otherChange);
    // The row as the other connection left it. The refused write must leave exactly this in place.
    const QStringList theirs = storedRow(path, QStringLiteral("函数名称 = 'strlen'"));
    try {
        // The DataError is expected to come out of click() itself. Reaching QFAIL means the write
        // was not refused.
        window.ui->btnUpdate->click();
        QFAIL("the conflicting write went through");
    } catch (const DataError &error) {
        QVERIFY2(error.text().contains(expected), qPrintable(error.text()));
    }
    QCOMPARE(storedRow(path, QStringLiteral("函数名称 = 'strlen'")), theirs);   // nothing overwritten
    QCOMPARE(window.ui->rcEditExam->toPlainText(), QStringLiteral("我的修改"));
}

void TestDetail::refusedWrites_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    QTest::newRow("read-only database") << "query_only" << "只读";
    QTest::newRow("read-only file") << "chmod" << "只读";
    QTest::newRow("locked by another program") << "lock" << "锁定";
}

void TestDetail::refusedWrites()
{
    QFETCH(QString, how);
    QFETCH(QString, expected);
    // Permission bits do not stop the superuser from writing, so the chmod case would not be
    // refused.
    if (how == QLatin1String("chmod") && geteuid() == 0)
        QSKIP("file permissions do not bind the superuser");

    ScopedWorkingDir dir;
    const QString path = dir.file(QStringLiteral("Functions.mdb"));
    writeFixture(path, standardCategories(), standardRows());
    if (how == QLatin1String("chmod"))
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    TfrmMain window;
    window.ui->chkReadOnly->click();
    select(window, QStringLiteral("strlen"));
    window.ui->rcEditExam->setPlainText(QStringLiteral("我的修改"));
    const QByteArray before = fileBytes(path);

    // A default-constructed handle is invalid, so isValid below tells whether the lock branch ran
    // and needs undoing.
    QSqlDatabase locker;
    if (how == QLatin1String("query_only")) {
        QSqlQuery(window.adoKeep->database()).exec(QStringLiteral("pragma query_only = 1"));
    } else if (how == QLatin1String("lock")) {
        locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        locker.setDatabaseName(path);
        QVERIFY(locker.open());
        QVERIFY(QSqlQuery(locker).exec(QStringLiteral("begin exclusive")));
    }

    try {
        window.ui->btnUpdate->click();
        QFAIL("the write was not refused");
    } catch (const DataError &error) {
        QVERIFY2(error.text().contains(expected), qPrintable(error.text()));
    }
    if (locker.isValid()) {
        QSqlQuery(locker).exec(QStringLiteral("rollback"));
        locker.close();
        // The handle is reset before removeDatabase so no live copy of the connection remains.
        locker = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    }
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(window.ui->rcEditExam->toPlainText(), QStringLiteral("我的修改"));
    // The connection is usable again afterwards: no transaction was left open.
    if (how == QLatin1String("lock")) {
        window.ui->btnUpdate->click();
        QCOMPARE(storedRow(path, QStringLiteral("函数名称 = 'strlen'")).value(4), QStringLiteral("我的修改"));
    }
}

void TestDetail::longValuesRoundTrip()
{
    ScopedWorkingDir dir;
    const QString path = dir.file(QStringLiteral("Functions.mdb"));
    writeFixture(path, standardCategories(), standardRows());
    TfrmMain window;
    window.ui->chkReadOnly->click();
    select(window, QStringLiteral("strlen"));

    QString longName;
    for (int i = 0; i < 40000; ++i)
        longName += QChar(i % 2 ? u'名' : u'x');
    const QString longExample = QString(40000, QLatin1Char('e')) + QStringLiteral("\n\t尾");
    window.ui->edtFuncName->setText(longName);
    window.ui->rcEditExam->setPlainText(longExample);
    // QLineEdit's default maximum length is 32767, so this checks that the name editor keeps all
    // 40000 characters.
    QCOMPARE(window.ui->edtFuncName->text().size(), 40000);
    window.ui->btnUpdate->click();
    QVERIFY(m_errors.isEmpty());

    // SQLite's length() counts characters, so this selects only the row whose name has all 40000
    // of them.
    const QStringList stored = storedRow(path, QStringLiteral("length(函数名称) = 40000"));
    QCOMPARE(stored.value(0), longName);
    QCOMPARE(stored.value(4), longExample);
    QCOMPARE(window.ui->edtFuncName->text(), longName);
    QCOMPARE(window.ui->rcEditExam->toPlainText(), longExample);
}

void TestDetail::updateAfterSearchIsRefused()
{
    ScopedWorkingDir dir;
    const QString path = dir.file(QStringLiteral("Functions.mdb"));
    writeFixture(path, standardCategories(), standardRows());
    TfrmMain window;
    window.ui->chkReadOnly->click();
    select(window, QStringLiteral("strlen"));
    // Running a search after opening a record leaves no open record, so the following Update must
    // be refused with the "choose a function first" message and no change to the file.
    window.ui->btnQuery->click();
    const QByteArray before = fileBytes(path);
    try {
        window.ui->btnUpdate->click();
        QFAIL("an update without an open record was not refused");
    } catch (const DataError &error) {
        QVERIFY2(error.text().contains(QStringLiteral("请先在函数列表中选择一个函数")), qPrintable(error.text()));
    }
    QCOMPARE(fileBytes(path), before);
}

QTEST_MAIN(TestDetail)
#include "tst_detail.moc"
