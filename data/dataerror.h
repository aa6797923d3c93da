#ifndef DATAERROR_H
#define DATAERROR_H

#include <QByteArray>
#include <QString>
#include <exception>

// A failure of the function database: a connection that cannot be made, a statement the
// engine rejects, a write that does not go through. The text is meant for the user.
class DataError : public std::exception
{
public:
    explicit DataError(const QString &text) : m_text(text), m_utf8(text.toUtf8()) {}

    QString text() const { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

#endif // DATAERROR_H
