/*
 * FieldLink ties an editor to one column of a data source. Setting the source reconnects
 * dataChanged to refresh, and setting either the source or the field refreshes at once. refresh
 * passes the value, or an empty string, to the editor's show function, which also clears the
 * modified flag so a shown value does not count as an edit.
 */
#include "dbcontrols.h"

#include <limits>

void FieldLink::setDataSource(DataSource *source)
{
    if (m_source)
        QObject::disconnect(m_source, nullptr, m_editor, nullptr);
    m_source = source;
    if (m_source)
        QObject::connect(m_source, &DataSource::dataChanged, m_editor, [this]() { refresh(); });
    refresh();
}

void FieldLink::setDataField(const QString &field)
{
    m_field = field;
    refresh();
}

void FieldLink::refresh()
{
    m_show((m_source && !m_field.isEmpty()) ? m_source->value(m_field) : QString());
}

DBLineEdit::DBLineEdit(QWidget *parent)
    : QLineEdit(parent),
      m_link(this, [this](const QString &value) {
          setText(value);
          setCursorPosition(0);
          setModified(false);
      })
{
    // Stored values may be longer than a line edit's default limit of 32,767 characters.
    setMaxLength(std::numeric_limits<int>::max());
}

DBPlainTextEdit::DBPlainTextEdit(QWidget *parent)
    : QPlainTextEdit(parent),
      m_link(this, [this](const QString &value) {
          setPlainText(value);
          document()->setModified(false);
      })
{
}
