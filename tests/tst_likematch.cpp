// The faster LIKE used by searches must give exactly SQLite's own answers: both are asked
// the same questions, hand-picked and generated, and must agree on every one.

#include "fixture.h"
#include "likematch.h"
#include "searchconditions.h"
#include "sharedquery.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// Each test compares two answers over the same corpus. builtin() asks SQLite through an in-memory
// table, and fast() walks m_corpus in memory. Both return the set of corpus indexes that match, so
// the comparison ignores row order.
class TestLikeMatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void handPicked_data();
    void handPicked();
    void generated();
    void searchesMatchPlainStatements_data();
    void searchesMatchPlainStatements();

private:
    QSet<int> builtin(const QString &pattern);
    QSet<int> fast(const QString &pattern);

    // Filled once in initTestCase. Index i is both the id stored in table t and the id fast()
    // reports, so the two result sets are comparable only while this list and the table stay in
    // step.
    QStringList m_corpus;
};

namespace {

// A named connection keeps this database apart from Qt's default connection, and cleanupTestCase
// removes it by the same name.
const QString Connection = QStringLiteral("builtin-like");

// The texts cover ASCII and non-ASCII letter case, literal '%' and '_', multibyte UTF-8 including
// a character outside the BMP, repeated runs that force backtracking, tab and newline, and one
// null entry.
QStringList corpus()
{
    return {
        QString(), QStringLiteral(" "), QStringLiteral("fopen"), QStringLiteral("FOPEN"), QStringLiteral("fOpEn_s"),
        QStringLiteral("str_len"), QStringLiteral("strlen"), QStringLiteral("100%"), QStringLiteral("a%b_c"),
        QStringLiteral("打开文件"), QStringLiteral("打开一个文件，返回文件指针"), QStringLiteral("以只读方式打开%文件"),
        QStringLiteral("文件打开"), QStringLiteral("复制内存块"), QStringLiteral("内存"), QStringLiteral("内"),
        QStringLiteral("emoji 😀 文件"), QStringLiteral("😀"), QStringLiteral("©²½ Ärger ärger"),
        QStringLiteral("aaa"), QStringLiteral("aaaa"), QStringLiteral("abab"), QStringLiteral("abcabc"),
        QStringLiteral("header1.h"), QStringLiteral("header12.h"), QStringLiteral("stdio.h"),
        QStringLiteral("tab\there"), QStringLiteral("line\nbreak"), QStringLiteral("  two spaces  "),
        QStringLiteral("Zorvik"), QStringLiteral("zORVIK"), QStringLiteral("x"), QStringLiteral("xy"),
    };
}

} // namespace

void TestLikeMatch::initTestCase()
{
    m_corpus = corpus();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
    db.setDatabaseName(QStringLiteral(":memory:"));
    QVERIFY(db.open());
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("create table t (id integer, s text)")));
    for (int i = 0; i < m_corpus.size(); ++i) {
        query.prepare(QStringLiteral("insert into t values (?, ?)"));
        query.addBindValue(i);
        // A null QString is bound as a typed SQL NULL. In SQL, NULL LIKE anything is never true,
        // so that row never appears in builtin()'s result.
        query.addBindValue(m_corpus.at(i).isNull() ? QVariant(QMetaType::fromType<QString>()) : m_corpus.at(i));
        QVERIFY(query.exec());
    }
}

void TestLikeMatch::cleanupTestCase()
{
    // The handle from database() is a temporary that is gone before removeDatabase runs, so Qt
    // does not see the connection as still in use.
    QSqlDatabase::database(Connection).close();
    QSqlDatabase::removeDatabase(Connection);
}

QSet<int> TestLikeMatch::builtin(const QString &pattern)
{
    QSqlQuery query(QSqlDatabase::database(Connection));
    query.prepare(QStringLiteral("select id from t where s like ?"));
    query.addBindValue(pattern);
    // A failing query aborts the whole run rather than returning an empty set, which could
    // otherwise agree with an empty fast() result and pass.
    if (!query.exec())
        qFatal("builtin like failed: %s", qPrintable(query.lastError().text()));
    QSet<int> ids;
    while (query.next())
        ids.insert(query.value(0).toInt());
    return ids;
}

QSet<int> TestLikeMatch::fast(const QString &pattern)
{
    // The pattern is compiled once per call from UTF-8 bytes, and each text is passed as a pointer
    // plus byte length, so matching works on bytes rather than QChars.
    const LikePattern compiled(pattern.toUtf8());
    QSet<int> ids;
    for (int i = 0; i < m_corpus.size(); ++i) {
        // Mirrors SQLite, where the NULL row never satisfies LIKE.
        if (m_corpus.at(i).isNull())
            continue;
        const QByteArray text = m_corpus.at(i).toUtf8();
        if (compiled.matches(text.constData(), text.size()))
            ids.insert(i);
    }
    return ids;
}

void TestLikeMatch::handPicked_data()
{
    QTest::addColumn<QString>("pattern");
    // Example: "a%a" must yield {19, 20} (aaa, aaaa), and "FOPEN" yields {2, 3} because SQLite
    // ignores ASCII case. "_存" must yield only 14 (内存), which means '_' has to consume the whole
    // three-byte UTF-8 character. Backslashes stay literal, since plain LIKE has no escape
    // character.
    const char *const patterns[] = {
        "", "%", "%%", "_", "__", "%_%", "_%", "%_", "fopen", "FOPEN", "%open%", "%OPEN%", "f%n", "f%",
        "%n", "str_len", "str\\_len", "%\\_%", "%100%%", "a%b_c", "%打开%文件%", "打开%", "%文件", "%文件%",
        "%打开%文件", "打开_文件", "%打_%", "内", "内_", "%内%", "_存", "%😀%", "_", "😀", "%_😀%", "%ärger%",
        "%ÄRGER%", "%Ärger%", "a%a", "aa%aa", "%a%a%a%a%", "ab%ab", "%abc%abc", "abc%abc%", "%b%c",
        "header1%", "header1_.h", "%.h", "%tab\there%", "%line\nbreak%", "  %  ", "% %", "%  %", "z%k",
        "ZORVIK", "%x%y%", "x_", "_y", "%ab%", "%ba%", "%%%a%%%",
    };
    // Each row is tagged with its own pattern text.
    for (const char *pattern : patterns)
        QTest::newRow(pattern) << QString::fromUtf8(pattern);
}

void TestLikeMatch::handPicked()
{
    QFETCH(QString, pattern);
    QCOMPARE(fast(pattern), builtin(pattern));
}

void TestLikeMatch::generated()
{
    // Patterns cut from the corpus texts, with '%' and '_' put in at random places and
    // letters' case flipped: thousands of questions both must answer alike.
    QRandomGenerator random(20261216);
    // The fixed seed makes every run ask the same 3000 patterns, so a failure reproduces.
    for (int round = 0; round < 3000; ++round) {
        const QString source = m_corpus.at(random.bounded(int(m_corpus.size())));
        QString pattern;
        for (const QChar c : source) {
            // Each roll from 0 to 9 decides one character. A tenth of the time it becomes '%', a
            // tenth '_', a tenth it is dropped, a tenth it is case-flipped, and the other six
            // tenths it is copied. A null or empty source gives an empty pattern unless a '%' is
            // added below.
            const int roll = random.bounded(10);
            if (roll == 0)
                pattern += QLatin1Char('%');
            else if (roll == 1)
                pattern += QLatin1Char('_');
            else if (roll == 2)
                continue;
            else if (roll == 3)
                pattern += c.isUpper() ? c.toLower() : c.toUpper();
            else
                pattern += c;
        }
        // Each end independently gets a '%' with probability one in three.
        if (random.bounded(3) == 0)
            pattern.prepend(QLatin1Char('%'));
        if (random.bounded(3) == 0)
            pattern.append(QLatin1Char('%'));
        QCOMPARE(fast(pattern), builtin(pattern));
    }
}

void TestLikeMatch::searchesMatchPlainStatements_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("purpose");
    QTest::newRow("name") << "open" << "" << "";
    QTest::newRow("name, upper case") << "OPEN" << "" << "";
    QTest::newRow("one Chinese character") << "" << "" << "件";
    QTest::newRow("two Chinese characters") << "" << "" << "文件";
    QTest::newRow("keywords with %") << "" << "" << "打开%文件";
    QTest::newRow("wildcards everywhere") << "s_r" << "%.h" << "复制%";
    QTest::newRow("header") << "" << "string" << "";
}

// Runs one search twice. The first run goes through SharedQuery. The second sends the same
// statement text and bound values through a separate plain QSQLITE connection to the same fixture
// file. The test then requires identical name lists.
void TestLikeMatch::searchesMatchPlainStatements()
{
    QFETCH(QString, name);
    QFETCH(QString, header);
    QFETCH(QString, purpose);
    ScopedWorkingDir dir;
    writeFixture(dir.file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());
    const Statement statement = SearchConditions::build({ name, SearchCriteria::Category::All, 0, header, purpose, true });

    SharedQuery accelerated;
    accelerated.setStatement(statement);
    accelerated.Open();
    QStringList fastRows;
    // FindNext advances after each read, so the loop reads exactly RecordCount records by the name
    // column.
    for (int i = 0; i < accelerated.RecordCount(); ++i, accelerated.FindNext())
        fastRows << accelerated.FieldByName(QStringLiteral("函数名称")).AsString();

    QStringList plainRows;
    {
        QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        plain.setDatabaseName(dir.file(QStringLiteral("Functions.mdb")));
        QVERIFY(plain.open());
        QSqlQuery query(plain);
        query.prepare(statement.text);
        for (const QVariant &value : statement.values)
            query.addBindValue(value);
        QVERIFY(query.exec());
        while (query.next())
            plainRows << query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    // QStringList comparison is order-sensitive, so the row order must match too, unlike the set
    // comparisons above.
    QCOMPARE(fastRows, plainRows);
}

QTEST_GUILESS_MAIN(TestLikeMatch)
#include "tst_likematch.moc"
