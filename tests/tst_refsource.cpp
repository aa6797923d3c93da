// The reader of the reference sources.

#include "refsource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks parseRefText on text held in memory, and readReference on a temporary folder that holds a
// categories file and one .ref file.
class TestRefSource : public QObject
{
    Q_OBJECT

private slots:
    void parsesEntries();
    void malformedText_data();
    void malformedText();
    void folderChecks_data();
    void folderChecks();
};

void TestRefSource::parsesEntries()
{
    // The text covers a file-level @header, blank lines, trailing spaces, a prototype over two
    // lines, a tab in the example, and a second entry that sets its own header after @function.
    const QString text = QStringLiteral(
        "@header stdio.h\n"
        "\n"
        "@function fopen\n"
        "@category 文件操作\n"
        "@prototype\n"
        "FILE *fopen(const char * restrict filename,\n"
        "            const char * restrict mode);\n"
        "@description\n"
        "\n"
        "打开文件。   \n"
        "@example\n"
        "#include <stdio.h>\n"
        "int main(void)\n"
        "{\n"
        "\treturn 0;\n"
        "}\n"
        "\n"
        "@function va_start\n"
        "@header stdarg.h\n"
        "@category 可变参数\n"
        "@unchecked 这是宏\n"
        "@compile-only 会阻塞\n"
        "@prototype\n"
        "void va_start(va_list ap, parmN);\n"
        "@description\n"
        "开始。\n"
        "@example\n"
        "int main(void) { return 0; }\n");
    QStringList errors;
    // "t.ref" is the file name shown in error messages.
    const QVector<RefEntry> entries = parseRefText(text, QStringLiteral("t.ref"), &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    QCOMPARE(entries.size(), 2);

    const RefEntry &first = entries.at(0);
    QCOMPARE(first.name, QStringLiteral("fopen"));
    QCOMPARE(first.header, QStringLiteral("stdio.h"));
    QCOMPARE(first.category, QStringLiteral("文件操作"));
    // The inner line break and indentation of the prototype are kept; only the line break before
    // the next directive is dropped.
    QCOMPARE(first.prototype, QStringLiteral("FILE *fopen(const char * restrict filename,\n"
                                             "            const char * restrict mode);"));
    // The blank line before the description and its trailing spaces are trimmed away.
    QCOMPARE(first.description, QStringLiteral("打开文件。"));
    // The blank line after the example is dropped while its tab stays, so examples keep their
    // layout.
    QCOMPARE(first.example, QStringLiteral("#include <stdio.h>\nint main(void)\n{\n\treturn 0;\n}"));
    QVERIFY(first.compileOnlyReason.isEmpty());
    QVERIFY(first.uncheckedReason.isEmpty());
    QCOMPARE(first.line, 3);

    const RefEntry &second = entries.at(1);
    // An @header inside an entry overrides the file-level stdio.h for that entry only.
    QCOMPARE(second.header, QStringLiteral("stdarg.h"));
    QCOMPARE(second.uncheckedReason, QStringLiteral("这是宏"));
    QCOMPARE(second.compileOnlyReason, QStringLiteral("会阻塞"));
}

void TestRefSource::malformedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unknown directive") << QStringLiteral("@function f\n@sample\n") << QStringLiteral("unknown directive @sample");
    QTest::newRow("text outside a block") << QStringLiteral("@function f\n@category x\nstray\n") << QStringLiteral("t.ref:3: text outside a block");
    QTest::newRow("field before function") << QStringLiteral("@category x\n") << QStringLiteral("before the first @function");
    QTest::newRow("function without name") << QStringLiteral("@function\n") << QStringLiteral("needs a name");
}

void TestRefSource::malformedText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QStringList errors;
    // The returned entries are ignored; only the errors are checked.
    parseRefText(text, QStringLiteral("t.ref"), &errors);
    QVERIFY2(errors.join(QLatin1Char('\n')).contains(expected), qPrintable(errors.join(QLatin1Char('\n'))));
}

void TestRefSource::folderChecks_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QString>("expected");   // empty: the folder is accepted

    // One complete entry in category 甲, which the categories file written below allows.
    const QString good = QStringLiteral("@function f\n@category 甲\n@prototype\nint f(void);\n"
                                        "@description\n说明。\n@example\nint main(void) { return 0; }\n");
    QTest::newRow("valid") << good << QString();
    // 丙 is not listed in categories.txt, so the folder check rejects it.
    QTest::newRow("unknown category") << QString(good).replace(QStringLiteral("@category 甲"), QStringLiteral("@category 丙"))
                                      << QStringLiteral("unknown category 丙");
    QTest::newRow("empty description") << QString(good).replace(QStringLiteral("说明。"), QString())
                                       << QStringLiteral("no description");
    QTest::newRow("no example") << QString(good).replace(QStringLiteral("@example\nint main(void) { return 0; }\n"), QString())
                                << QStringLiteral("no example");
    // The same name twice under h.h is an error. The next row gives the second copy its own header
    // g.h, which is accepted.
    QTest::newRow("same name twice") << good + good << QStringLiteral("listed twice for h.h");
    QTest::newRow("same name, other header") << good + QString(good).replace(QStringLiteral("@function f\n"),
                                                                             QStringLiteral("@function f\n@header g.h\n"))
                                             << QString();
}

void TestRefSource::folderChecks()
{
    QFETCH(QString, entries);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    auto write = [&dir](const QString &name, const QString &text) {
        QFile file(dir.filePath(name));
        // QVERIFY here returns only from the lambda. A failed open is recorded, but folderChecks
        // goes on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    };
    // categories.txt lists the allowed categories one per line. The .ref file gets "@header h.h"
    // in front, so the entries in a row need no header of their own.
    write(QStringLiteral("categories.txt"), QStringLiteral("甲\n乙\n"));
    write(QStringLiteral("h.h.ref"), QStringLiteral("@header h.h\n") + entries);

    Reference reference;
    QStringList errors;
    const bool ok = readReference(dir.path(), &reference, &errors);
    // Categories are read even when the folder fails its checks.
    QCOMPARE(reference.categories, (QStringList{ QStringLiteral("甲"), QStringLiteral("乙") }));
    if (expected.isEmpty()) {
        QVERIFY2(ok, qPrintable(errors.join(QLatin1Char('\n'))));
    } else {
        // On an expected error, readReference returns false and the joined errors contain the
        // row's text.
        QVERIFY(!ok);
        QVERIFY2(errors.join(QLatin1Char('\n')).contains(expected), qPrintable(errors.join(QLatin1Char('\n'))));
    }
}

QTEST_GUILESS_MAIN(TestRefSource)
#include "tst_refsource.moc"
