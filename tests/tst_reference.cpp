// The shipped reference, checked against the system: every example is compiled with the
// system compiler (warnings as errors) and run; every prototype is compiled as a
// redeclaration after its header, so a prototype that does not match the library fails.

#include "refsource.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

namespace {

// Result of one compile or run. ok is true only when the process started, finished within its
// limit, ended normally and returned exit code zero. output holds the merged output or the reason
// it failed. A default Outcome is not ok, so a key missing from the hashes fails its test.
struct Outcome
{
    bool ok = false;
    QString output;
};

// Every example compiles as C17 with -Wall and -Wextra turned into errors, so any warning at all
// fails the entry.
const QStringList exampleFlags{ QStringLiteral("-std=c17"), QStringLiteral("-Wall"),
                                 QStringLiteral("-Wextra"), QStringLiteral("-Werror") };
// Appended after the source file on the command line, so the math and thread libraries are linked
// for whatever the example uses from them.
const QStringList exampleLibs{ QStringLiteral("-lm"), QStringLiteral("-pthread") };
// Types a prototype may use that its own header need not declare (va_list, FILE, wchar_t,
// bool): they come from these, as the standard's synopses include them too.
const QString prototypePrelude = QStringLiteral(
    "#include <stdarg.h>\n#include <stdbool.h>\n#include <stddef.h>\n#include <stdio.h>\n");
// A program still running after this limit is killed and reported as a failure.
constexpr int RunTimeLimitMs = 10000;
constexpr int CompileTimeLimitMs = 60000;

// Standard input comes from the null device, so an example that reads input sees end of file
// instead of waiting until the limit. Merged channels give compiler diagnostics and program output
// back as one text.
Outcome run(const QString &program, const QStringList &args, const QString &workDir, int limitMs)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    Outcome outcome;
    // If the program cannot start, ok stays false and output names the program.
    if (!process.waitForStarted()) {
        outcome.output = QStringLiteral("cannot start %1").arg(program);
        return outcome;
    }
    // On timeout the child is killed and then waited for, so it has ended before the QProcess is
    // destroyed.
    if (!process.waitForFinished(limitMs)) {
        process.kill();
        process.waitForFinished();
        outcome.output = QStringLiteral("still running after %1 ms").arg(limitMs);
        return outcome;
    }
    // Only output that was not already read is returned; nothing is read before the process
    // finishes.
    outcome.output = QString::fromUtf8(process.readAll());
    // A crash gives CrashExit, which fails even when the exit code happens to be zero.
    outcome.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!outcome.ok)
        outcome.output += QStringLiteral("\n[exit code %1]").arg(process.exitCode());
    return outcome;
}

// Returns false when the file cannot be opened or the write reports an error. Opening WriteOnly
// truncates an existing file, and the text is stored as UTF-8.
bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// The prototype with its function's name in parentheses, so that a function-like macro of
// the same name does not expand: "FILE *fopen(" becomes "FILE *(fopen)(".
QString redeclaration(const RefEntry &entry)
{
    // The name is escaped, so characters with a regex meaning match literally, and \b keeps it
    // from matching inside a longer name. Only the first match is changed. For example, in "FILE
    // *fopen(const char *filename, ...)" capturedStart is the 'f' of fopen, and its five
    // characters become "(fopen)". A prototype without the name followed by '(' stays as written.
    const QRegularExpression name(QStringLiteral("\\b%1\\s*\\(").arg(QRegularExpression::escape(entry.name)));
    QString text = entry.prototype;
    const QRegularExpressionMatch match = name.match(text);
    if (match.hasMatch())
        text.replace(match.capturedStart(), entry.name.size(), QLatin1Char('(') + entry.name + QLatin1Char(')'));
    // A missing semicolon is added so each line in the generated file is a complete declaration.
    if (!text.trimmed().endsWith(QLatin1Char(';')))
        text += QLatin1Char(';');
    return text;
}

// For example "stdio.h/fopen". This is both the test row name and the hash key, so entries with
// the same header and name would share one slot. The reader reports a name listed twice for one
// header.
QString key(const RefEntry &entry)
{
    return entry.header + QLatin1Char('/') + entry.name;
}

} // namespace

// initTestCase does all the compiling and running in parallel and stores the outcomes by key. The
// data-driven slots only look those outcomes up, so each entry is reported separately even though
// the work was shared.
class TestReference : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyHeaderHasEntries();
    void examples_data();
    void examples();
    void prototypes_data();
    void prototypes();

private:
    void checkExample(const RefEntry &entry, int index);
    void checkPrototypes(const QString &header, const QVector<RefEntry> &entries);

    // Filled once by initTestCase and only read after that.
    Reference m_reference;
    // Holds the example-N and proto-header folders. The folder is removed when the test object is
    // destroyed.
    QTemporaryDir m_work;
    // Guards both outcome hashes while pool threads insert into them.
    QMutex m_lock;
    // One outcome per entry, including unchecked ones.
    QHash<QString, Outcome> m_examples;
    // Only entries with an empty uncheckedReason have an outcome here.
    QHash<QString, Outcome> m_prototypes;
};

void TestReference::initTestCase()
{
    QStringList errors;
    // When the reference cannot be read, the whole test stops and shows the reader's errors.
    QVERIFY2(readReference(QStringLiteral(ZORVIK_REFERENCE_DIR), &m_reference, &errors),
             qPrintable(errors.join(QLatin1Char('\n'))));
    QVERIFY(m_work.isValid());

    // Checked entries grouped by header, so one compile can cover all of a header's prototypes.
    QHash<QString, QVector<RefEntry>> byHeader;
    for (const RefEntry &entry : std::as_const(m_reference.entries)) {
        if (entry.uncheckedReason.isEmpty())
            byHeader[entry.header].append(entry);
    }

    // Compile and run everything up front, on every core; the test functions then report
    // each entry under its own name.
    QThreadPool pool;
    // Each task gets its own index for its example-N folder, so no two tasks touch the same files.
    // m_reference is not changed while the pool runs.
    for (int i = 0; i < m_reference.entries.size(); ++i)
        pool.start([this, i]() { checkExample(m_reference.entries.at(i), i); });
    for (auto it = byHeader.cbegin(); it != byHeader.cend(); ++it) {
        const QString header = it.key();
        const QVector<RefEntry> entries = it.value();
        // header and entries are captured by value, because the loop variables go out of scope
        // before the tasks run.
        pool.start([this, header, entries]() { checkPrototypes(header, entries); });
    }
    // Waiting here is required: the test slots read the hashes without taking m_lock, which is
    // only correct once every task has finished.
    pool.waitForDone();
}

// Writes the example, compiles it with gcc and, unless compileOnlyReason is set, runs it. The
// stored outcome is the last step taken, prefixed with the step's name when that step failed.
void TestReference::checkExample(const RefEntry &entry, int index)
{
    const QString dir = m_work.filePath(QStringLiteral("example-%1").arg(index));
    // mkpath creates the entry folder together with its empty run subfolder.
    QDir().mkpath(dir + QStringLiteral("/run"));
    const QString source = dir + QStringLiteral("/example.c");
    const QString program = dir + QStringLiteral("/example");
    Outcome outcome;
    if (!writeFile(source, entry.example)) {
        outcome.output = QStringLiteral("cannot write %1").arg(source);
    } else {
        outcome = run(QStringLiteral("gcc"),
                      exampleFlags + QStringList{ QStringLiteral("-o"), program, source } + exampleLibs,
                      dir, CompileTimeLimitMs);
        // Entries marked compile-only stop after a successful compile, so the compile outcome is
        // what gets stored.
        if (!outcome.ok)
            outcome.output.prepend(QStringLiteral("compile: "));
        else if (entry.compileOnlyReason.isEmpty()) {
            // Run in an empty folder of its own, with no input.
            outcome = run(program, {}, dir + QStringLiteral("/run"), RunTimeLimitMs);
            if (!outcome.ok)
                outcome.output.prepend(QStringLiteral("run: "));
        }
    }
    // The lock is taken only for the insert; compiling and running happen without it.
    QMutexLocker locker(&m_lock);
    m_examples.insert(key(entry), outcome);
}

void TestReference::checkPrototypes(const QString &header, const QVector<RefEntry> &entries)
{
    // Slashes in the header become underscores so the folder name stays one path component, e.g.
    // "sys/stat.h" gives "proto-sys_stat.h".
    const QString dir = m_work.filePath(QStringLiteral("proto-%1").arg(QString(header).replace(QLatin1Char('/'), QLatin1Char('_'))));
    QDir().mkpath(dir);
    // -fsyntax-only checks declarations without producing output. With -Werror, a redeclaration
    // that conflicts with the header's declaration fails the compile.
    const QStringList flags{ QStringLiteral("-std=c17"), QStringLiteral("-Wall"), QStringLiteral("-Werror"),
                             // glibc spells some array parameters as arrays (tmpnam's char[L_tmpnam])
                             QStringLiteral("-Wno-array-parameter"), QStringLiteral("-fsyntax-only") };
    // Builds one source file: the prelude, the header, then one redeclaration per entry. name only
    // chooses the file name inside the header's folder.
    auto check = [&](const QVector<RefEntry> &some, const QString &name) {
        QString text = prototypePrelude + QStringLiteral("#include <%1>\n").arg(header);
        for (const RefEntry &entry : some)
            text += redeclaration(entry) + QLatin1Char('\n');
        const QString source = dir + QLatin1Char('/') + name + QStringLiteral(".c");
        if (!writeFile(source, text))
            return Outcome{ false, QStringLiteral("cannot write %1").arg(source) };
        return run(QStringLiteral("gcc"), flags + QStringList{ source }, dir, CompileTimeLimitMs);
    };

    // All of a header's prototypes in one file; only when that fails, one file each.
    const Outcome all = check(entries, QStringLiteral("all"));
    // When the combined file passed, every entry of the header gets that same outcome.
    QMutexLocker locker(&m_lock);
    for (int i = 0; i < entries.size(); ++i) {
        if (all.ok) {
            m_prototypes.insert(key(entries.at(i)), all);
        } else {
            // The lock is released during each per-entry compile so other threads can record
            // results. It is taken again before the insert.
            locker.unlock();
            const Outcome one = check({ entries.at(i) }, QStringLiteral("entry-%1").arg(i));
            locker.relock();
            m_prototypes.insert(key(entries.at(i)), one);
        }
    }
}

// Counts all entries per header, unchecked ones included, and logs a sorted summary such as
// "stdio.h: 2". The test fails only when the reference holds no entries at all.
void TestReference::everyHeaderHasEntries()
{
    QHash<QString, int> perHeader;
    for (const RefEntry &entry : std::as_const(m_reference.entries))
        ++perHeader[entry.header];
    QStringList summary;
    for (auto it = perHeader.cbegin(); it != perHeader.cend(); ++it)
        summary << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    summary.sort();
    qInfo("%lld entries; %s", qint64(m_reference.entries.size()), qPrintable(summary.join(QStringLiteral(", "))));
    QVERIFY(!perHeader.isEmpty());
}

// One row per entry: an unchecked entry still has its example compiled and run, it only skips the
// prototype check.
void TestReference::examples_data()
{
    QTest::addColumn<QString>("entry");
    for (const RefEntry &entry : std::as_const(m_reference.entries))
        QTest::newRow(qPrintable(key(entry))) << key(entry);
}

void TestReference::examples()
{
    QFETCH(QString, entry);
    // value() gives a default Outcome (not ok, empty output) for a key that was never stored.
    const Outcome outcome = m_examples.value(entry);
    QVERIFY2(outcome.ok, qPrintable(entry + QStringLiteral(": ") + outcome.output));
}

// Same filter as in initTestCase, so every row here has a stored prototype outcome.
void TestReference::prototypes_data()
{
    QTest::addColumn<QString>("entry");
    for (const RefEntry &entry : std::as_const(m_reference.entries)) {
        if (entry.uncheckedReason.isEmpty())
            QTest::newRow(qPrintable(key(entry))) << key(entry);
    }
}

void TestReference::prototypes()
{
    QFETCH(QString, entry);
    const Outcome outcome = m_prototypes.value(entry);
    QVERIFY2(outcome.ok, qPrintable(entry + QStringLiteral(": ") + outcome.output));
}

QTEST_GUILESS_MAIN(TestReference)
#include "tst_reference.moc"
