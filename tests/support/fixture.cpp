/*
 * Builds the SQLite files the tests open and the helpers around them: fixed category and function
 * lists, a writer that turns any such lists into a database file, a scoped working directory and a
 * byte reader. A test usually creates a ScopedWorkingDir first and writes the fixture to a path
 * inside it, so code that opens the database by a relative file name finds it there. The bytes
 * read by fileBytes before and after an operation are then compared to show that a refused
 * operation left the file untouched.
 */
#include "fixture.h"
#include "dbwriter.h"

#include <QDir>
#include <QFile>
#include <QTest>

// The ids 1, 2 and 5 leave a gap, so code that treated a category id as a position in this list
// would pick the wrong name for id 5.
QVector<FixtureCategory> standardCategories()
{
    return { { 1, QStringLiteral("文件操作") },
             { 2, QStringLiteral("字符串处理") },
             { 5, QStringLiteral("内存管理") } };
}

QVector<FixtureRow> standardRows()
{
    // Tests index this list by position (element 0 is fopen) and compare counts against its size,
    // so order and length matter. The two "dup" rows differ in category and header so tests can
    // tell which one was read. A default QString() gives a null name, header, purpose or example.
    return {
        { QStringLiteral("fopen"), 1, QStringLiteral("stdio.h"),
          QStringLiteral("FILE *fopen(const char * restrict filename, const char * restrict mode);"),
          QStringLiteral("打开文件，返回文件指针。"),
          QStringLiteral("#include <stdio.h>\nint main(void)\n{\n\tFILE *f = fopen(\"a.txt\", \"r\");\n\treturn f == NULL;\n}") },
        { QStringLiteral("fclose"), 1, QStringLiteral("stdio.h"), QStringLiteral("int fclose(FILE *stream);"),
          QStringLiteral("关闭文件流。"), QStringLiteral("fclose(f);") },
        { QStringLiteral("strcpy"), 2, QStringLiteral("string.h"),
          QStringLiteral("char *strcpy(char * restrict s1, const char * restrict s2);"),
          QStringLiteral("复制字符串到缓冲区。"), QStringLiteral("strcpy(d, s);") },
        { QStringLiteral("strlen"), 2, QStringLiteral("string.h"), QStringLiteral("size_t strlen(const char *s);"),
          QStringLiteral("计算字符串的长度。"), QStringLiteral("strlen(s);") },
        { QStringLiteral("memcpy"), 5, QStringLiteral("string.h"),
          QStringLiteral("void *memcpy(void * restrict s1, const void * restrict s2, size_t n);"),
          QStringLiteral("复制内存块。"), QStringLiteral("memcpy(d, s, n);") },
        { QStringLiteral("dup"), 1, QStringLiteral("first.h"), QStringLiteral("int dup(int);"),
          QStringLiteral("第一行"), QStringLiteral("dup 1") },
        { QStringLiteral("dup"), 2, QStringLiteral("second.h"), QStringLiteral("int dup(long);"),
          QStringLiteral("第二行"), QStringLiteral("dup 2") },
        { QStringLiteral("o'brien"), 2, QStringLiteral("quote.h"), QStringLiteral("void o_brien(void);"),
          QStringLiteral("名字里有单引号"), QStringLiteral("o'brien();") },
        { QString(), 1, QStringLiteral("null.h"), QStringLiteral("void (*)(void);"), QStringLiteral("没有名字"), QString() },
        { QStringLiteral("noheader"), 5, QString(), QStringLiteral("void noheader(void);"),
          QString(), QStringLiteral("noheader();") },
    };
}

// Categories are added first, then functions, then the extra statements, all before one commit.
// Because QVERIFY2 returns only from this helper, a caller keeps running after a failed commit,
// but the test is already marked failed.
void writeFixture(const QString &path, const QVector<FixtureCategory> &categories,
                  const QVector<FixtureRow> &rows, const QStringList &extraStatements)
{
    DbWriter writer(path);
    for (const FixtureCategory &category : categories)
        writer.addCategory(category.id, category.name);
    for (const FixtureRow &row : rows)
        writer.addFunction(row.name, row.category, row.header, row.prototype, row.purpose, row.example);
    // Tests pass statements such as dropping a table or a column here, to produce a database whose
    // schema is broken.
    for (const QString &statement : extraStatements)
        writer.execAtEnd(statement);
    QVERIFY2(writer.commit(), qPrintable(writer.error()));
}

// The old directory is captured before the switch. m_dir is declared first, so the temporary
// directory already exists when the body runs.
ScopedWorkingDir::ScopedWorkingDir() : m_previous(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

ScopedWorkingDir::~ScopedWorkingDir()
{
    // This runs before the members are destroyed, so the process has already left the temporary
    // directory when QTemporaryDir removes it.
    QDir::setCurrent(m_previous);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives the same empty result as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
