#include "dbcontrols.h"
#include "datasource.h"

#include <limits>

namespace {

QString currentValue(const DataSource *source, const QString &field)
{
    return (source && !field.isEmpty()) ? source->value(field) : QString();
}

} // namespace

DBLineEdit::DBLineEdit(QWidget *parent) : QLineEdit(parent)
{
    // Stored values may be longer than a line edit's default limit of 32,767 characters.
    setMaxLength(std::numeric_limits<int>::max());
}

void DBLineEdit::setDataSource(DataSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source)
        connect(m_source, &DataSource::dataChanged, this, &DBLineEdit::refresh);
    refresh();
}

void DBLineEdit::setDataField(const QString &field)
{
    m_field = field;
    refresh();
}

void DBLineEdit::refresh()
{
    setText(currentValue(m_source, m_field));
    setCursorPosition(0);
    setModified(false);
}

DBPlainTextEdit::DBPlainTextEdit(QWidget *parent) : QPlainTextEdit(parent) {}

void DBPlainTextEdit::setDataSource(DataSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source)
        connect(m_source, &DataSource::dataChanged, this, &DBPlainTextEdit::refresh);
    refresh();
}

void DBPlainTextEdit::setDataField(const QString &field)
{
    m_field = field;
    refresh();
}

void DBPlainTextEdit::refresh()
{
    setPlainText(currentValue(m_source, m_field));
    document()->setModified(false);
}
