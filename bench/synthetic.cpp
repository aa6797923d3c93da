/*
 * Builds the synthetic SQLite function databases the benchmarks run on, plus helpers to use and
 * measure them. syntheticDatabase seeds its generator with the row count, so a given size always
 * yields the same file, and syntheticName replays the first draws to rebuild row 0's name.
 * useSyntheticDatabase links that file as Functions.mdb in the temporary folder. bareRead steps a
 * statement with plain SQLite, and residentMegabytes reads VmRSS from /proc.
 */
#include "synthetic.h"
#include "dbwriter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <fstream>
#include <string>

namespace {

const char *const Stems[] = { "open", "close", "read", "write", "copy", "find", "parse", "print",
                              "scan", "sort", "hash", "lock", "init", "free", "alloc", "seek" };
const char *const Words[] = { "打开", "文件", "字符串", "内存", "缓冲区", "复制", "比较", "格式化",
                              "输出", "读取", "线程", "时间", "转换", "查找", "排序", "指针" };

} // namespace

QString syntheticDatabase(int rows)
{
    const QString dir = QDir::temp().filePath(QStringLiteral("zorvik-bench"));
    QDir().mkpath(dir);
    // The row count is part of the file name, so each size is its own cached file; an existing
    // file is returned without checking its contents.
    const QString path = QStringLiteral("%1/functions-%2-v1.mdb").arg(dir).arg(rows);
    if (QFile::exists(path))
        return path;

    QRandomGenerator random(rows);
    DbWriter writer(path);
    // Categories 1 to 23; each function draws 1 + bounded(23), which is always one of them.
    for (int c = 1; c <= 23; ++c)
        writer.addCategory(c, QStringLiteral("分类%1").arg(c));
    for (int i = 0; i < rows; ++i) {
        // The middle number is below 2^20 and so fits in four base-36 digits, padded to five with
        // '0'; e.g. 35 in row 2 gives "<stem>_0000zread".
        const QString name = QStringLiteral("%1_%2%3")
                                 .arg(QLatin1String(Stems[random.bounded(16)]))
                                 .arg(random.bounded(1 << 20), 5, 36, QLatin1Char('0'))
                                 .arg(QLatin1String(Stems[i % 16]));
        QString purpose;
        // Twelve words drawn from the sixteen-word table make up each purpose.
        for (int w = 0; w < 12; ++w)
            purpose += QString::fromUtf8(Words[random.bounded(16)]);
        writer.addFunction(name, 1 + random.bounded(23), QStringLiteral("header%1.h").arg(random.bounded(40)),
                           QStringLiteral("int %1(void);").arg(name), purpose,
                           QStringLiteral("int main(void) { return %1(); }").arg(name));
    }
    if (!writer.commit())
        qFatal("cannot write %s: %s", qPrintable(path), qPrintable(writer.error()));
    return path;
}

int bareRead(const QString &path, const QString &statement, const QStringList &values)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = statement.toUtf8();
    sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr);
    for (int i = 0; i < values.size(); ++i) {
        const QByteArray value = values.at(i).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because value is destroyed
        // at the end of each pass.
        sqlite3_bind_text(stmt, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }
    int rows = 0;
    size_t bytes = 0;
    // Column 0's text is fetched on every row so that the conversion is timed too; bytes & 0 is
    // always zero, so the result is the row count alone.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char *name = sqlite3_column_text(stmt, 0);
        bytes += name ? size_t(sqlite3_column_bytes(stmt, 0)) : 0;
        ++rows;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows + int(bytes & 0);
}

void useSyntheticDatabase(int rows)
{
    const QString source = syntheticDatabase(rows);
    QDir::setCurrent(QDir::tempPath());
    // The old link is removed first because QFile::link does not replace an existing file; each
    // call therefore switches to the database of the size given.
    QFile::remove(QStringLiteral("Functions.mdb"));
    QFile::link(source, QStringLiteral("Functions.mdb"));
}

QString syntheticName(int rows)
{
    QRandomGenerator random(rows);
    return QStringLiteral("%1_%2%3")
        .arg(QLatin1String(Stems[random.bounded(16)]))
        .arg(random.bounded(1 << 20), 5, 36, QLatin1Char('0'))
        .arg(QLatin1String(Stems[0]));
}

double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind(…, 0) == 0 tests that the line starts with "VmRSS:"; the value is in kB, so
        // "VmRSS:  204800 kB" gives 200. The result is 0 when the line is missing.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}
