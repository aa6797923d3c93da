/*
 * Appends one row to a TextColumn's byte block, end offsets and null flags.
 */
#include "textcolumn.h"

void TextColumn::append(const char *utf8, qsizetype size)
{
    if (utf8)
        m_data.append(utf8, size);
    // A null row still gets an end, so it spans zero bytes.
    m_ends.append(m_data.size());
    m_null.append(utf8 == nullptr);
}

void TextColumn::append(const QString &value)
{
    if (value.isNull()) {
        append(nullptr, 0);
        return;
    }
    const QByteArray bytes = value.toUtf8();
    append(bytes.constData(), bytes.size());
}
