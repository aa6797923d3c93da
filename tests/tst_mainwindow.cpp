// The main window at start-up: lists, read-only mode, binding, opacity and the faults of a
// missing or unusable database.

#include "dialogs.h"
#include "fixture.h"
#include "main.h"
#include "schema.h"
#include "sharedquery.h"
#include "ui_main.h"

#include <QFile>
#include <QtTest>

// Each test writes a fixture file into a scratch working directory and then builds a fresh
// TfrmMain, whose construction is what fills the lists. Errors sent through Dialogs are collected
// by the hook rather than checked in some other way.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowLayout();
    void startupState();
    void readOnlySwitching();
    void binding();
    void searchWithoutMatch();
    void opacity();
    void unusableDatabase_data();
    void unusableDatabase();

private:
    // Cleared in init, so each test sees only the errors raised while it runs.
    QStringList m_errors;
};

void TestMainWindow::init()
{
    m_errors.clear();
    // The lambda captures this. cleanup clears the hook so that none stays installed after the
    // test.
    Dialogs::setErrorHook([this](const QString &text) { m_errors << text; });
}

void TestMainWindow::cleanup()
{
    Dialogs::setErrorHook(nullptr);
}

void TestMainWindow::windowLayout()
{
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());
    TfrmMain window;
    QCOMPARE(window.windowTitle(), QStringLiteral("C++Zorvik Ver 1.1"));
    QCOMPARE(window.size(), QSize(688, 489));
    // Equal minimum and maximum sizes make the window fixed-size, which matches the missing
    // maximize button.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    // The three panels tile the 688x489 window exactly. The top one is 105 high. Below it, the
    // left panel is 161 wide and the client panel takes the remaining 527 (161 + 527 = 688, 105 +
    // 384 = 489).
    QCOMPARE(window.ui->PanelTop->geometry(), QRect(0, 0, 688, 105));
    QCOMPARE(window.ui->PanelLeft->geometry(), QRect(0, 105, 161, 384));
    QCOMPARE(window.ui->PanelClient->geometry(), QRect(161, 105, 527, 384));
    QVERIFY(window.ui->btnQuery->isDefault());
    QCOMPARE(window.ui->btnQuery->text(), QStringLiteral("查询(&Q)"));
    QVERIFY(window.ui->cboQHeader->isEditable());
    QVERIFY(!window.ui->cboQCategory->isEditable());
    QVERIFY(window.ui->chkBlur->isChecked());
    // The example editor keeps Tab as typed text, while the prototype editor passes focus on.
    QVERIFY(!window.ui->rcEditExam->tabChangesFocus());
    QVERIFY(window.ui->rcEditFunc->tabChangesFocus());
    QVERIFY(window.ui->edtQFunction->toolTip().contains(QStringLiteral("打开%文件")));
    QVERIFY(m_errors.isEmpty());
}

void TestMainWindow::startupState()
{
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());
    TfrmMain window;
    // QVERIFY2 prints any collected error texts when this fails.
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));

    // Every name, sorted, duplicates twice, the null name as an empty entry.
    const QStringList names = window.ui->cboFuncList->items();
    // One entry per fixture row, including both duplicate rows and the null name, so the list size
    // equals the row count.
    QCOMPARE(names.size(), standardRows().size());
    QCOMPARE(window.ui->lblQResult->text(), QStringLiteral("查询结果(10):"));
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(names, sorted);
    QCOMPARE(names.count(QStringLiteral("dup")), 2);
    // The null name sorts first, as an empty string.
    QCOMPARE(names.first(), QString());
    QVERIFY(window.ui->pbQuery->isHidden());

    // Each header once, sorted, the null header as one empty entry; the edit text stays empty.
    QStringList headers;
    for (int i = 0; i < window.ui->cboQHeader->count(); ++i)
        headers << window.ui->cboQHeader->itemText(i);
    // The null header appears once as an empty first entry. The rest are distinct headers in
    // sorted order, and no entry is preselected into the edit text.
    QCOMPARE(headers, (QStringList{ QString(), QStringLiteral("first.h"), QStringLiteral("null.h"),
                                    QStringLiteral("quote.h"), QStringLiteral("second.h"),
                                    QStringLiteral("stdio.h"), QStringLiteral("string.h") }));
    QCOMPARE(window.ui->cboQHeader->currentText(), QString());

    // "All categories" first, then the categories in stored order, each with its own number.
    QComboBox *categories = window.ui->cboQCategory;
    // Four entries: the all-categories entry plus the three stored categories.
    QCOMPARE(categories->count(), 4);
    QCOMPARE(categories->itemText(0), QStringLiteral("所有类别"));
    QCOMPARE(categories->currentIndex(), 0);
    const QStringList expected{ QStringLiteral("文件操作"), QStringLiteral("字符串处理"), QStringLiteral("内存管理") };
    // The item data carries each category's own number, not its position, so the gap between 2 and
    // 5 must survive into the combo box.
    const QList<qint64> numbers{ 1, 2, 5 };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(categories->itemText(i + 1), expected.at(i));
        QCOMPARE(categories->itemData(i + 1).toLongLong(), numbers.at(i));
    }

    // Detail editors empty and bound, read-only mode on, the shared query closed.
    QVERIFY(!window.adoKeep->isActive());
    QCOMPARE(window.ui->edtFuncName->dataField(), Schema::FunctionName);
    QVERIFY(window.ui->edtFuncName->text().isEmpty());
    QVERIFY(window.ui->rcEditExam->toPlainText().isEmpty());
    QVERIFY(!window.ui->btnUpdate->isEnabled());
    QVERIFY(window.ui->edtFuncName->isReadOnly());
    QVERIFY(!window.bDetailOpen);
    // The window starts layered at full alpha, 255.
    QVERIFY(window.isLayered());
    QCOMPARE(window.alpha(), 255);
}

void TestMainWindow::readOnlySwitching()
{
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());
    TfrmMain window;
    // Reports whether each of the five detail editors is editable, in a fixed order, so one
    // comparison covers them all.
    auto editable = [&window]() {
        return QList<bool>{ !window.ui->edtFuncName->isReadOnly(), !window.ui->edtHeader->isReadOnly(),
                            !window.ui->rcEditFunc->isReadOnly(), !window.ui->rcEditFunction->isReadOnly(),
                            !window.ui->rcEditExam->isReadOnly() };
    };
    QCOMPARE(editable(), QList<bool>(5, false));

    // The box starts checked, so the first click unchecks it: every editor becomes editable and
    // update is enabled. The category edit stays read-only in both states.
    window.ui->chkReadOnly->click();
    QVERIFY(!window.ui->chkReadOnly->isChecked());
    QCOMPARE(editable(), QList<bool>(5, true));
    QVERIFY(window.ui->btnUpdate->isEnabled());
    QVERIFY(window.ui->edtCategory->isReadOnly());

    window.ui->chkReadOnly->click();
    QCOMPARE(editable(), QList<bool>(5, false));
    QVERIFY(!window.ui->btnUpdate->isEnabled());
    QVERIFY(window.ui->edtCategory->isReadOnly());
}

void TestMainWindow::binding()
{
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());
    TfrmMain window;

    // The query is closed before its statement is replaced. Opening it with the detail statement
    // for fopen is what fills the bound editors, including the category name looked up for the
    // row.
    window.adoKeep->Close();
    window.adoKeep->setStatement(Statements::detail(QStringLiteral("fopen")));
    window.adoKeep->Open();
    QCOMPARE(window.ui->edtFuncName->text(), QStringLiteral("fopen"));
    QCOMPARE(window.ui->edtCategory->text(), QStringLiteral("文件操作"));
    QCOMPARE(window.ui->edtHeader->text(), QStringLiteral("stdio.h"));
    QVERIFY(window.ui->rcEditFunc->toPlainText().startsWith(QStringLiteral("FILE *fopen")));
    QCOMPARE(window.ui->rcEditFunction->toPlainText(), QStringLiteral("打开文件，返回文件指针。"));
    QVERIFY(window.ui->rcEditExam->toPlainText().contains(QStringLiteral("\tFILE *f")));

    // Unbinding clears every editor and leaves no column named.
    window.BindDataFields(false);
    for (const QString &text : { window.ui->edtFuncName->text(), window.ui->edtCategory->text(),
                                  window.ui->edtHeader->text(), window.ui->rcEditFunc->toPlainText(),
                                  window.ui->rcEditFunction->toPlainText(), window.ui->rcEditExam->toPlainText() })
        QVERIFY(text.isEmpty());
    QVERIFY(window.ui->rcEditExam->dataField().isEmpty());

    // Rebinding refills the editors from the result that is still open; for example, the header
    // returns to stdio.h.
    window.BindDataFields(true);
    QCOMPARE(window.ui->edtHeader->text(), QStringLiteral("stdio.h"));

    // A list statement closes the detail result: the editors go blank.
    window.FillFunctionList({ Statements::allNames(), {} });
    QVERIFY(window.ui->edtFuncName->text().isEmpty());
}

void TestMainWindow::searchWithoutMatch()
{
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());
    TfrmMain window;
    // The where clause carries one placeholder and one bound value. A name that is absent from the
    // fixture gives zero rows, an empty list and a hidden gauge.
    window.FillFunctionList({ Statements::allNames() + QStringLiteral(" where 函数名称 = ?"),
                              { QStringLiteral("没有这个函数") } });
    QCOMPARE(window.ui->lblQResult->text(), QStringLiteral("查询结果(0):"));
    QCOMPARE(window.ui->cboFuncList->count(), 0);
    QVERIFY(window.ui->pbQuery->isHidden());
    // With no rows, the detail query is left closed.
    QVERIFY(!window.adoKeep->isActive());
}

void TestMainWindow::opacity()
{
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());
    TfrmMain window;
    // Alpha maps linearly onto opacity: 0 gives 0.0 and 255 gives 1.0.
    window.SetAlpha(0);
    QCOMPARE(window.windowOpacity(), 0.0);
    window.SetAlpha(255);
    QCOMPARE(window.windowOpacity(), 1.0);
    window.setLayered(false);
    window.SetAlpha(128);
    QCOMPARE(window.windowOpacity(), 1.0);   // not layered: drawn opaque
    // Turning layering back on applies the last alpha given: 128 / 255 ≈ 0.502, checked within
    // 0.01.
    window.setLayered(true);
    QVERIFY(qAbs(window.windowOpacity() - 128 / 255.0) < 0.01);
}

void TestMainWindow::unusableDatabase_data()
{
    QTest::addColumn<QByteArray>("content");   // null: no file at all
    QTest::addColumn<QString>("expected");
    // 4096 zero bytes, with a 15-character signature text overwriting bytes 4 to 18; the size
    // stays 4096.
    QByteArray jet(4096, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    QTest::newRow("absent") << QByteArray() << QStringLiteral("找不到函数数据库文件");
    QTest::newRow("text file") << QByteArray("hello") << QStringLiteral("不是 SQLite 数据库");
    // QByteArray("") is empty but not null, so this row writes a zero-length file, unlike the
    // absent row, which writes none.
    QTest::newRow("empty file") << QByteArray("") << QStringLiteral("空文件");
    QTest::newRow("legacy Access") << jet << QStringLiteral("Access (Jet)");
}

void TestMainWindow::unusableDatabase()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    ScopedWorkingDir dir;
    const QString path = dir.file(QStringLiteral("Functions.mdb"));
    // Only null content skips writing the file.
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    TfrmMain window;
    // Exactly one error is reported, and it contains this row's expected text. All lists and combo
    // boxes stay empty.
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.first().contains(expected), qPrintable(m_errors.first()));
    QCOMPARE(window.ui->cboFuncList->count(), 0);
    QCOMPARE(window.ui->lblQResult->text(), QStringLiteral("查询结果(0):"));
    QCOMPARE(window.ui->cboQHeader->count(), 0);
    QCOMPARE(window.ui->cboQCategory->count(), 0);
    QVERIFY(window.ui->pbQuery->isHidden());
    QCOMPARE(QFile::exists(path), !content.isNull());   // nothing created
    // An existing file must also keep its bytes unchanged, so the window must not repair or
    // overwrite it.
    if (!content.isNull())
        QCOMPARE(fileBytes(path), content);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
