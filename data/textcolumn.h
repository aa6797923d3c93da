#ifndef TEXTCOLUMN_H
#define TEXTCOLUMN_H

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cstring>
#include <memory>

// The values of one result column, kept as UTF-8 in one block with an offset per row.
// A million names take a few tens of megabytes this way, against several times that as
// separate strings, and a value becomes a QString only when it is read.
class TextColumn
{
public:
    void reserve(int rows) { m_ends.reserve(rows); m_null.reserve(rows); }
    void append(const char *utf8, qsizetype size);   // utf8 == nullptr: a null value
    void append(const QString &value);               // QString(): a null value

    int size() const { return int(m_ends.size()); }
    bool isNull(int row) const { return m_null.at(row); }
    QByteArrayView utf8(int row) const
    {
        const qsizetype begin = row == 0 ? 0 : m_ends.at(row - 1);
        return QByteArrayView(m_data.constData() + begin, m_ends.at(row) - begin);
    }
    // The value as text; a null value reads as a null QString.
    QString at(int row) const
    {
        return isNull(row) ? QString() : QString::fromUtf8(utf8(row));
    }

    // Code-point order of two rows (UTF-8 byte order is code-point order).
    bool less(int a, int b) const { return lessUtf8(utf8(a), utf8(b)); }
    static bool lessUtf8(QByteArrayView a, QByteArrayView b)
    {
        const int c = std::memcmp(a.data(), b.data(), size_t(std::min(a.size(), b.size())));
        return c < 0 || (c == 0 && a.size() < b.size());
    }

private:
    QByteArray m_data;
    QVector<qsizetype> m_ends;   // end offset of each row in m_data
    QVector<bool> m_null;
};

using SharedTextColumn = std::shared_ptr<const TextColumn>;

#endif // TEXTCOLUMN_H
