// The text report without a window: its lines, its byte count, and the report file.

#include "fixture.h"
#include "report.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A record with every title set and every value empty.
Report::Record titlesOnly()
{
    Report::Record record;
    record.name.title = QStringLiteral("函数名称:");
    record.category.title = QStringLiteral("函数分类:");
    record.prototype.title = QStringLiteral("函数原型:");
    record.purpose.title = QStringLiteral("函数功能:");
    record.header.title = QStringLiteral("头文件:");
    record.example.title = QStringLiteral("使用示例:");
    return record;
}

// Adds values to every field, including a multi-line example with a tab.
Report::Record fopenRecord()
{
    Report::Record record = titlesOnly();
    record.name.value = QStringLiteral("fopen");
    record.category.value = QStringLiteral("文件操作");
    record.prototype.value = QStringLiteral("FILE *fopen(const char *filename, const char *mode);");
    record.purpose.value = QStringLiteral("打开文件，返回文件指针。");
    record.header.value = QStringLiteral("stdio.h");
    record.example.value = QStringLiteral("int main(void)\n{\n\treturn 0;\n}");
    return record;
}

// While it lives, no file of the process may grow beyond `bytes`: a write past it fails
// as on a full disk.
class FileSizeLimit
{
public:
    // SIGXFSZ is ignored first: by default, passing RLIMIT_FSIZE terminates the process, but when
    // ignored the write fails with EFBIG instead. Only the soft limit is changed and the hard
    // limit is kept, so the destructor can restore the old value.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse order: the limit first, then the signal handler.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    // The limits as they were before, restored on destruction.
    rlimit m_previous{};
    // The SIGXFSZ disposition as it was before.
    void (*m_handler)(int) = nullptr;
};

// All names in a folder, hidden ones included but without . and .., sorted by name. Tests use this
// to show that a save left no temporary or partial file behind.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void composeRecord();
    void composeNoRecord();
    void multiLineValues_data();
    void multiLineValues();
    void caption();
    void proposedFileName_data();
    void proposedFileName();
    void byteCount_data();
    void byteCount();
    void encodedBytes();
    void fileBytesNeverHoldsBareBreaks();
    void saveWritesFileBytes();
    void saveReplacesExistingFile();
    void failedSave_data();
    void failedSave();
    void fullDisk();
    void initialFolder_data();
    void initialFolder();
};

// Single-line values follow their title after enough spaces to line them up in one column, so 头文件:
// gets six spaces where the four-character titles get four. The example starts on the line after
// its title, and blank lines separate the fields.
void TestReport::composeRecord()
{
    const QString expected = QStringLiteral(
        "函数名称:    fopen\n"
        "\n"
        "函数分类:    文件操作\n"
        "\n"
        "函数原型:    FILE *fopen(const char *filename, const char *mode);\n"
        "\n"
        "函数功能:    打开文件，返回文件指针。\n"
        "\n"
        "头文件:      stdio.h\n"
        "\n"
        "使用示例:\n"
        "int main(void)\n"
        "{\n"
        "\treturn 0;\n"
        "}");
    QCOMPARE(Report::compose(fopenRecord()), expected);
    // lines() equals compose() split at "\n".
    QCOMPARE(Report::lines(fopenRecord()), expected.split(u'\n'));
}

void TestReport::composeNoRecord()
{
    // Eleven lines: the titles with their spaces and nothing after them; no example line.
    const QStringList expected{ QStringLiteral("函数名称:    "), QString(), QStringLiteral("函数分类:    "),
                                QString(), QStringLiteral("函数原型:    "), QString(),
                                QStringLiteral("函数功能:    "), QString(), QStringLiteral("头文件:      "),
                                QString(), QStringLiteral("使用示例:") };
    QCOMPARE(Report::lines(titlesOnly()), expected);

    // Titles 4 × 13 + 13 + 9 bytes, ten line breaks of 2 bytes each.
    QCOMPARE(Report::byteCount(Report::compose(titlesOnly())), 74 + 10 * 2);
}

// Each row breaks both values with a different kind of line break. Every kind must split a value
// into lines.
void TestReport::multiLineValues_data()
{
    QTest::addColumn<QString>("prototype");
    QTest::addColumn<QString>("example");

    QTest::newRow("LF") << QStringLiteral("int a(void);\nint b(void);") << QStringLiteral("a();\nb();");
    QTest::newRow("CR LF") << QStringLiteral("int a(void);\r\nint b(void);") << QStringLiteral("a();\r\nb();");
    QTest::newRow("CR") << QStringLiteral("int a(void);\rint b(void);") << QStringLiteral("a();\rb();");
    QTest::newRow("paragraph separator") << QStringLiteral("int a(void);\u2029int b(void);")
                                         << QStringLiteral("a();\u2029b();");
}

void TestReport::multiLineValues()
{
    QFETCH(QString, prototype);
    QFETCH(QString, example);
    Report::Record record = titlesOnly();
    record.prototype.value = prototype;
    record.example.value = example;

    const QStringList lines = Report::lines(record);
    // Eleven lines for the titles, one more for the second prototype line and two example lines:
    // 14. The blank line after the prototype moves down to index 6, the example title to 11, and
    // the example lines to 12 and 13.
    QCOMPARE(lines.size(), 11 + 1 + 2);
    QCOMPARE(lines.at(4), QStringLiteral("函数原型:    int a(void);"));
    QCOMPARE(lines.at(5), QStringLiteral("int b(void);"));
    QCOMPARE(lines.at(6), QString());
    QCOMPARE(lines.mid(12), (QStringList{ QStringLiteral("a();"), QStringLiteral("b();") }));
    // No CR or paragraph separator survives into any line.
    for (const QString &line : lines)
        QVERIFY(!line.contains(u'\r') && !line.contains(QChar::ParagraphSeparator));
}

void TestReport::caption()
{
    // An empty name still gives the brackets, with nothing between them.
    QCOMPARE(Report::caption(QStringLiteral("fopen")), QStringLiteral("函数信息 - [fopen]"));
    QCOMPARE(Report::caption(QString()), QStringLiteral("函数信息 - []"));
}

// Slashes and backslashes become underscores, while other characters such as a quote stay as they
// are. An empty name gives an empty proposal.
void TestReport::proposedFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QStringLiteral("fopen") << QStringLiteral("fopen");
    QTest::newRow("none") << QString() << QString();
    QTest::newRow("quote") << QStringLiteral("o'brien") << QStringLiteral("o'brien");
    QTest::newRow("slash") << QStringLiteral("operator/") << QStringLiteral("operator_");
    QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("a_b");
}

void TestReport::proposedFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(Report::proposedFileName(name), expected);
}

// byteCount gives the size of the saved file. The Chinese characters and full-width punctuation
// here count 2 bytes each and ASCII counts 1. Every line break counts 2: LF, CR LF, a lone CR,
// U+2028 and U+2029. For example "头文件:stdio.h" is 3 × 2 + 8 = 14, and "a\r\nb" is 1 + 2 + 1 = 4,
// with CR LF counted as one break.
void TestReport::byteCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");

    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("Latin") << QStringLiteral("fopen") << 5;
    QTest::newRow("Chinese") << QStringLiteral("打开文件") << 8;
    QTest::newRow("full-width punctuation") << QStringLiteral("（，）") << 6;
    QTest::newRow("mixed") << QStringLiteral("头文件:stdio.h") << 14;
    QTest::newRow("tab") << QStringLiteral("\tx") << 2;
    QTest::newRow("LF") << QStringLiteral("a\nb") << 4;
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << 4;
    QTest::newRow("CR") << QStringLiteral("a\rb") << 4;
    QTest::newRow("empty lines") << QStringLiteral("\n\n") << 4;
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << 4;
    QTest::newRow("line separator") << QStringLiteral("a\u2028b") << 4;
    // Not in GBK: kept as four bytes each instead of one "?".
    QTest::newRow("emoji") << QStringLiteral("😀") << 4;
    // ©, like the no-break space two rows down, is counted as four bytes; "x²" is 1 + 4 = 5.
    QTest::newRow("copyright") << QStringLiteral("©") << 4;
    QTest::newRow("superscript two") << QStringLiteral("x²") << 5;
    QTest::newRow("no-break space") << QStringLiteral("a\u00a0b") << 6;
    QTest::newRow("euro") << QStringLiteral("€") << 2;
    QTest::newRow("accented, in GBK") << QStringLiteral("é") << 2;
}

void TestReport::byteCount()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(Report::byteCount(text), qsizetype(bytes));
}

// fileBytes gives the exact bytes of the file and sets ok. byteCount must match the size of that
// result, here 50 bytes.
void TestReport::encodedBytes()
{
    const QString text = QStringLiteral("头文件:      stdio.h\r\n\n使用示例:\r\tx;\u2029©😀€");
    const QByteArray expected("\xcd\xb7\xce\xc4\xbc\xfe\x3a\x20\x20\x20\x20\x20\x20\x73\x74\x64\x69\x6f"
                              "\x2e\x68\x0d\x0a\x0d\x0a\xca\xb9\xd3\xc3\xca\xbe\xc0\xfd\x3a\x0d\x0a\x09"
                              "\x78\x3b\x0d\x0a\x81\x30\x84\x38\x94\x39\xfc\x36\xa2\xe3",
                              50);
    bool ok = false;
    QCOMPARE(Report::fileBytes(text, &ok), expected);
    QVERIFY(ok);
    QCOMPARE(Report::byteCount(text), expected.size());

    // A lone surrogate is no character: it is reported, not quietly written.
    QString broken = QStringLiteral("ab");
    broken.insert(1, QChar(0xD800));
    Report::fileBytes(broken, &ok);
    QVERIFY(!ok);
}

// Every kind of break becomes exactly one CR LF. "\r\r\n" is two breaks: a lone CR, then CR LF.
// There are six breaks before the x and six after it, so the result is six CR LF pairs, x, then
// six more.
void TestReport::fileBytesNeverHoldsBareBreaks()
{
    const QByteArray bytes = Report::fileBytes(
        QStringLiteral("\r\r\n\n\r\n\r\u2029x\n\u2028\r\n\n\n\r"));
    QCOMPARE(bytes, QByteArray("\r\n\r\n\r\n\r\n\r\n\r\nx\r\n\r\n\r\n\r\n\r\n\r\n"));
    // No byte order mark is written at the start of the file.
    QVERIFY(!bytes.startsWith("\xef\xbb\xbf"));
}

// The saved file equals fileBytes of the same text.
void TestReport::saveWritesFileBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fopen.txt"));
    const QString text = Report::compose(fopenRecord());
    QString error;
    QVERIFY2(Report::save(path, text, &error), qPrintable(error));
    const QByteArray bytes = fileBytes(path);
    QCOMPARE(bytes, Report::fileBytes(text));
    QVERIFY(bytes.startsWith("\xba\xaf\xca\xfd\xc3\xfb\xb3\xc6:    fopen\r\n\r\n"));   // 函数名称:
    QVERIFY(bytes.endsWith("\treturn 0;\r\n}"));
    // Equal counts mean each LF and each CR in the file is part of a CR LF pair.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    // Only the report is in the folder, with nothing left beside it.
    QCOMPARE(entries(dir.path()), QStringList{ QStringLiteral("fopen.txt") });

    // An empty report makes an empty file.
    QVERIFY(Report::save(path, QString(), &error));
    QVERIFY(QFile::exists(path));
    QCOMPARE(fileBytes(path), QByteArray());
}

// A 4096-byte file is replaced completely: only the two bytes of 短 remain, with no tail of the old
// content and no other file in the folder.
void TestReport::saveReplacesExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
    }
    QString error;
    QVERIFY2(Report::save(path, QStringLiteral("短"), &error), qPrintable(error));
    QCOMPARE(fileBytes(path), QByteArray("\xb6\xcc"));
    QCOMPARE(entries(dir.path()), QStringList{ QStringLiteral("report.txt") });
}

void TestReport::failedSave_data()
{
    // The needsNonRoot rows depend on permission bits and are skipped for the superuser.
    QTest::addColumn<QString>("target");      // relative to the test folder, or absolute
    QTest::addColumn<QString>("message");     // part of the message
    QTest::addColumn<bool>("needsNonRoot");

    QTest::newRow("folder chosen") << QStringLiteral("sub") << QStringLiteral("这是一个文件夹") << false;
    QTest::newRow("missing folder") << QStringLiteral("missing/report.txt") << QStringLiteral("不存在")
                                    << false;
    // A target in /proc, where files cannot be created; this row also runs as the superuser.
    QTest::newRow("folder not writable") << QStringLiteral("/proc/zorvik-report.txt")
                                         << QStringLiteral("不能在文件夹") << false;
    QTest::newRow("read-only folder") << QStringLiteral("locked/report.txt") << QStringLiteral("不能在文件夹")
                                      << true;
    QTest::newRow("read-only file") << QStringLiteral("readonly.txt") << QStringLiteral("只读") << true;
}

void TestReport::failedSave()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    QFETCH(bool, needsNonRoot);
    if (needsNonRoot && geteuid() == 0)
        QSKIP("file permissions do not hold back the superuser");

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("locked")));
    const QByteArray old("old report\r\n");
    for (const QString &name : { QStringLiteral("locked/report.txt"), QStringLiteral("readonly.txt") }) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // readonly.txt can only be read by its owner. The locked folder can be read and entered but
    // not written, so nothing in it can be created or replaced.
    QFile::setPermissions(dir.filePath(QStringLiteral("readonly.txt")), QFile::ReadOwner);
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner);
    // The locked folder's contents before the save, used to show the save added nothing there.
    const QStringList before = entries(dir.filePath(QStringLiteral("locked")));

    const QString path = QDir::isAbsolutePath(target) ? target : dir.filePath(target);
    QString error;
    // A failed save returns false and its message names the path in native separators. The checks
    // below show that nothing changed: old contents stay, no entries are added, and sub stays
    // empty.
    QVERIFY(!Report::save(path, QStringLiteral("新的内容"), &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(error.contains(QDir::toNativeSeparators(path)));

    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("readonly.txt"))), old);
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("locked/report.txt"))), old);
    QCOMPARE(entries(dir.filePath(QStringLiteral("locked"))), before);
    QCOMPARE(entries(dir.path()), (QStringList{ QStringLiteral("locked"), QStringLiteral("readonly.txt"),
                                                QStringLiteral("sub") }));
    QVERIFY(entries(dir.filePath(QStringLiteral("sub"))).isEmpty());
    // Write permission is given back so the temporary folder can be removed.
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// 200000 copies of 中 at 2 bytes each is 400000 bytes, well past the 64 KiB limit, so the write
// fails partway.
void TestReport::fullDisk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    const QByteArray old("old report\r\n");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const QString text(200000, QChar(u'中'));
    QString error;
    bool saved = true;
    {
        // The limit ends with this block, so the test's own reads and checks afterward are not
        // limited.
        FileSizeLimit limit(64 * 1024);
        saved = Report::save(path, text, &error);
    }
    QVERIFY(!saved);
    // The message must say the disk may be full and that the existing file was left unchanged. The
    // file must still hold the old bytes, with no partial file next to it.
    QVERIFY2(error.contains(QStringLiteral("磁盘空间可能已满")), qPrintable(error));
    QVERIFY(error.contains(QStringLiteral("原有的文件没有改动")));
    QCOMPARE(fileBytes(path), old);
    QCOMPARE(entries(dir.path()), QStringList{ QStringLiteral("report.txt") });

    // Without an old file the message does not speak of one, and nothing is left behind.
    const QString fresh = dir.filePath(QStringLiteral("fresh.txt"));
    {
        FileSizeLimit limit(64 * 1024);
        saved = Report::save(fresh, text, &error);
    }
    QVERIFY(!saved);
    QVERIFY(!error.contains(QStringLiteral("原有的文件")));
    QCOMPARE(entries(dir.path()), QStringList{ QStringLiteral("report.txt") });
}

void TestReport::initialFolder_data()
{
    // "writable" and "locked" are folders created below, "missing" is never created, and an empty
    // value means no program folder.
    QTest::addColumn<QString>("program");   // "" none, "writable", "locked", "missing"
    QTest::addColumn<bool>("programChosen");
    QTest::addColumn<bool>("needsNonRoot");

    QTest::newRow("writable program folder") << QStringLiteral("writable") << true << false;
    QTest::newRow("read-only program folder") << QStringLiteral("locked") << false << true;
    QTest::newRow("program folder gone") << QStringLiteral("missing") << false << false;
    QTest::newRow("no program folder") << QString() << false << false;
}

// initialFolder chooses the program folder only when it exists and can be written. A read-only,
// missing or empty program folder falls back to the documents folder.
void TestReport::initialFolder()
{
    QFETCH(QString, program);
    QFETCH(bool, programChosen);
    QFETCH(bool, needsNonRoot);
    if (needsNonRoot && geteuid() == 0)
        QSKIP("file permissions do not hold back the superuser");

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("writable")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("locked")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("documents")));
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner);
    const QString programFolder = program.isEmpty() ? QString() : dir.filePath(program);
    const QString documents = dir.filePath(QStringLiteral("documents"));

    QCOMPARE(Report::initialFolder(programFolder, documents), programChosen ? programFolder : documents);
    // Write permission is given back so the temporary folder can be removed.
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
