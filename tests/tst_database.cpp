// The connection and the shared query, on small fixture databases and broken files.

#include "database.h"
#include "dataerror.h"
#include "datasource.h"
#include "fixture.h"
#include "schema.h"
#include "sharedquery.h"
#include "statements.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

// Each slot writes its own fixture inside a fresh ScopedWorkingDir, so no state carries from one
// test to the next.
class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void missingFileIsNotCreated();
    void refusedFiles_data();
    void refusedFiles();
    void damagedFileFailsInsteadOfShortList();
    void lockedDatabase();
    void queryReadsWholeResult();
    void queryOperations();
    void failedOpenLeavesQueryClosed();
    void boundValuesAreLiteral();
    void detailSkipsRowWithUnknownCategory();
    void dataSourceFollowsQuery();
};

namespace {

// Returns the DataError text from opening the all-names statement, or an empty string when the
// open succeeds. The query is destroyed on return, which closes it.
QString openError(const QString &fileName)
{
    SharedQuery query;
    query.setFileName(fileName);
    query.setStatement({ Statements::allNames(), {} });
    try {
        query.Open();
    } catch (const DataError &error) {
        return error.text();
    }
    return QString();
}

} // namespace

void TestDatabase::missingFileIsNotCreated()
{
    ScopedWorkingDir dir;
    // The working directory is empty, so the default file name refers to a file that does not
    // exist.
    const QString message = openError(FunctionDatabase::defaultFileName());
    QVERIFY2(message.contains(QStringLiteral("找不到函数数据库文件")), qPrintable(message));
    // Opening must report the missing file without leaving a new empty database behind.
    QVERIFY(!QFile::exists(dir.file(QStringLiteral("Functions.mdb"))));
}

void TestDatabase::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("content");      // raw bytes, or empty for a fixture below
    QTest::addColumn<QStringList>("breakSchema"); // statements run on a fixture database
    QTest::addColumn<QString>("expected");

    // The Jet marker is written at offset 4 of a zeroed 2048-byte block. The 15 replaced bytes are
    // exactly the length of the marker text.
    QByteArray jet(2048, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    // The 16-byte SQLite magic, including its trailing zero, is followed by 20 bytes of 0x01. That
    // gives 36 bytes, shorter than SQLite's 100-byte file header.
    QByteArray truncatedHeader("SQLite format 3\0", 16);
    truncatedHeader.append(20, '\x01');

    QTest::newRow("text file") << QByteArray("just some notes\n") << QStringList() << QStringLiteral("不是 SQLite 数据库");
    // Empty content normally means "build a fixture", so the empty-file row marks itself with the
    // "<empty>" sentinel to get a zero-byte file instead.
    QTest::newRow("empty file") << QByteArray("") << QStringList{ QStringLiteral("<empty>") } << QStringLiteral("空文件");
    QTest::newRow("legacy Access file") << jet << QStringList() << QStringLiteral("Access (Jet)");
    QTest::newRow("truncated header") << truncatedHeader << QStringList() << QStringLiteral("截断");
    QTest::newRow("no function table") << QByteArray() << QStringList{ QStringLiteral("drop table VC函数") }
                                      << QStringLiteral("缺少数据表“VC函数”");
    QTest::newRow("no category table") << QByteArray() << QStringList{ QStringLiteral("drop table 函数分类") }
                                      << QStringLiteral("缺少数据表“函数分类”");
    QTest::newRow("missing column") << QByteArray()
                                    << QStringList{ QStringLiteral("alter table VC函数 drop column 示例") }
                                    << QStringLiteral("缺少字段：示例");
}

void TestDatabase::refusedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, breakSchema);
    QFETCH(QString, expected);

    ScopedWorkingDir dir;
    const QString path = dir.file(QStringLiteral("Functions.mdb"));
    // Raw bytes, or the empty-file sentinel, are written as-is. Otherwise a standard fixture is
    // written and breakSchema runs inside it.
    if (!content.isEmpty() || breakSchema == QStringList{ QStringLiteral("<empty>") }) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    } else {
        writeFixture(path, standardCategories(), standardRows(), breakSchema);
    }
    const QByteArray before = fileBytes(path);

    const QString message = openError(QStringLiteral("Functions.mdb"));
    QVERIFY2(message.contains(expected), qPrintable(message));
    // A refused file must be byte-for-byte unchanged, and no rollback journal may be left next to
    // it.
    QCOMPARE(fileBytes(path), before);
    QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
}

void TestDatabase::damagedFileFailsInsteadOfShortList()
{
    ScopedWorkingDir dir;
    const QString path = dir.file(QStringLiteral("Functions.mdb"));
    QVector<FixtureRow> rows;
    // 20000 rows make the file span many pages, so overwriting its second half leaves the schema
    // at the start readable. Opening then fails on the damaged data pages instead of returning a
    // partial name list.
    for (int i = 0; i < 20000; ++i)
        rows.append({ QStringLiteral("function_%1").arg(i, 6, 10, QLatin1Char('0')), 1,
                      QStringLiteral("h.h"), QStringLiteral("p"), QStringLiteral("功能"), QStringLiteral("e") });
    writeFixture(path, standardCategories(), rows);

    // Overwrite the second half of the file, past the schema page, with garbage.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    file.seek(size / 2);
    // size - size / 2 covers odd sizes. For example, with size 1001 the seek goes to 500 and 501
    // bytes are written, reaching the end.
    file.write(QByteArray(int(size - size / 2), '\xA5'));
    file.close();
    const QByteArray before = fileBytes(path);

    const QString message = openError(QStringLiteral("Functions.mdb"));
    QVERIFY2(message.contains(QStringLiteral("损坏")), qPrintable(message));
    QCOMPARE(fileBytes(path), before);
}

void TestDatabase::lockedDatabase()
{
    ScopedWorkingDir dir;
    const QString path = dir.file(QStringLiteral("Functions.mdb"));
    writeFixture(path, standardCategories(), standardRows());

    {
        // The connection lives in an inner scope so that it and its query are destroyed before
        // removeDatabase. Its exclusive transaction keeps the file locked while openError runs.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(path);
        QVERIFY(other.open());
        QSqlQuery lock(other);
        QVERIFY(lock.exec(QStringLiteral("begin exclusive")));

        const QString message = openError(QStringLiteral("Functions.mdb"));
        QVERIFY2(message.contains(QStringLiteral("锁定")), qPrintable(message));

        QVERIFY(lock.exec(QStringLiteral("rollback")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    // Once the lock is released, the same open succeeds with no error text.
    QVERIFY(openError(QStringLiteral("Functions.mdb")).isEmpty());
}

void TestDatabase::queryReadsWholeResult()
{
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());

    SharedQuery query;
    query.setStatement({ Statements::allNames(), {} });
    query.Open();
    // RecordCount must equal all ten fixture rows, counting the null name and both "dup" rows.
    QCOMPARE(query.RecordCount(), standardRows().size());
    QStringList names;
    // FindNext advances one row per pass, so after RecordCount steps the query reports eof.
    for (int i = 0; i < query.RecordCount(); ++i) {
        names << query.FieldByName(Schema::FunctionName).AsString();
        query.FindNext();
    }
    QVERIFY(query.eof());
    QCOMPARE(names.count(QStringLiteral("dup")), 2);
    QVERIFY(names.contains(QStringLiteral("")));   // the null name reads as empty text

    // Statement results read straight from the name index come back in order already.
    QStringList sorted = names;
    // The names are compared with a sorted copy to check that they already arrive in sorted order.
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(names, sorted);
}

void TestDatabase::queryOperations()
{
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());

    SharedQuery query;
    // Closing a query that was never opened must not throw. Reading a field with nothing open must
    // throw.
    query.Close();                      // harmless with nothing open
    QVERIFY_THROWS_EXCEPTION(DataError, query.FieldByName(Schema::FunctionName));

    query.setStatement({ Statements::distinctValues(Schema::Header, Schema::FunctionTable), {} });
    query.Open();
    QVERIFY(query.isActive());
    // Replacing the statement of an open query is refused.
    QVERIFY_THROWS_EXCEPTION(DataError, query.setStatement({ Statements::allNames(), {} }));
    QVERIFY_THROWS_EXCEPTION(DataError, query.FieldByName(QStringLiteral("没有这个字段")));
    // A second Close is harmless, and a closed query reports zero records.
    query.Close();
    query.Close();
    QVERIFY(!query.isActive());
    QCOMPARE(query.RecordCount(), 0);
}

void TestDatabase::failedOpenLeavesQueryClosed()
{
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());

    SharedQuery query;
    // The invalid SQL must throw and leave the query closed, and the same SharedQuery must accept
    // and run a valid statement afterwards.
    query.setStatement({ QStringLiteral("select nothing from nowhere"), {} });
    QVERIFY_THROWS_EXCEPTION(DataError, query.Open());
    QVERIFY(!query.isActive());
    // The connection itself is fine: the next statement runs.
    query.setStatement({ Statements::allNames(), {} });
    query.Open();
    QCOMPARE(query.RecordCount(), standardRows().size());
}

void TestDatabase::boundValuesAreLiteral()
{
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());

    SharedQuery query;
    // The quoted name and the or-clause text check that the detail statement matches names
    // literally. The or-clause text must match no row, and "dup" must match both of its rows.
    const struct { QString name; int rows; } cases[] = {
        { QStringLiteral("o'brien"), 1 },
        { QStringLiteral("dup"), 2 },
        { QStringLiteral("x' or '1'='1"), 0 },
        { QStringLiteral("fopen"), 1 },
    };
    for (const auto &c : cases) {
        query.Close();
        query.setStatement(Statements::detail(c.name));
        query.Open();
        QCOMPARE(query.RecordCount(), c.rows);
        if (c.rows > 0)
            QCOMPARE(query.FieldByName(Schema::FunctionName).AsString(), c.name);
    }
    query.Close();
    query.setStatement(Statements::detail(QStringLiteral("fopen")));
    query.Open();
    // fopen's category 1 must come back as its name, so the detail result carries the category
    // table's name column. The example keeps its tab.
    QCOMPARE(query.FieldByName(Schema::CategoryName).AsString(), QStringLiteral("文件操作"));
    QCOMPARE(query.FieldByName(Schema::Header).AsString(), QStringLiteral("stdio.h"));
    QVERIFY(query.FieldByName(Schema::Example).AsString().contains(QLatin1Char('\t')));
}

void TestDatabase::detailSkipsRowWithUnknownCategory()
{
    ScopedWorkingDir dir;
    // Category 99 is not among 1, 2 and 5. The all-names statement still lists the orphan row, but
    // the detail statement returns nothing for it.
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(),
                 { { QStringLiteral("orphan"), 99, QStringLiteral("o.h"), QStringLiteral("p"),
                     QStringLiteral("f"), QStringLiteral("e") } });
    SharedQuery query;
    query.setStatement({ Statements::allNames(), {} });
    query.Open();
    QCOMPARE(query.RecordCount(), 1);
    query.Close();
    query.setStatement(Statements::detail(QStringLiteral("orphan")));
    query.Open();
    QCOMPARE(query.RecordCount(), 0);
}

void TestDatabase::dataSourceFollowsQuery()
{
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());

    SharedQuery query;
    DataSource source;
    source.setDataSet(&query);
    // The spy counts dataChanged from the source: one on Open, one on FindNext and one on Close,
    // which makes 3 at the end.
    QSignalSpy changed(&source, &DataSource::dataChanged);

    query.setStatement(Statements::detail(QStringLiteral("dup")));
    query.Open();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(source.value(Schema::Header), QStringLiteral("first.h"));
    // An unknown field name reads as an empty string instead of throwing.
    QCOMPARE(source.value(QStringLiteral("不存在")), QString());
    query.FindNext();
    QCOMPARE(source.value(Schema::Header), QStringLiteral("second.h"));
    query.Close();
    QCOMPARE(changed.size(), 3);
    QVERIFY(!source.hasCurrentRow());
    QCOMPARE(source.value(Schema::Header), QString());
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
