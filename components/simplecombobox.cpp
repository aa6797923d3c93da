#include "simplecombobox.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// Code-point order, the order in which the database's name index returns the names.
bool lessThan(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

} // namespace

SimpleComboBox::SimpleComboBox(QWidget *parent)
    : QWidget(parent),
      m_edit(new QLineEdit(this)),
      m_view(new QListView(this)),
      m_model(new QStringListModel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit);
    layout->addWidget(m_view, 1);

    m_edit->setMaxLength(std::numeric_limits<int>::max());
    m_view->setModel(m_model);
    m_view->setUniformItemSizes(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);

    connect(m_edit, &QLineEdit::textEdited, this, &SimpleComboBox::onTextEdited);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { onCurrentChanged(current); });
}

void SimpleComboBox::setSorted(bool sorted)
{
    m_sorted = sorted;
    if (sorted)
        setItems(m_model->stringList());
}

void SimpleComboBox::clear()
{
    m_programmatic = true;
    m_model->setStringList(QStringList());
    m_edit->clear();
    m_programmatic = false;
}

void SimpleComboBox::addItem(const QString &text)
{
    QStringList list = m_model->stringList();
    const auto at = m_sorted ? std::upper_bound(list.begin(), list.end(), text, lessThan)
                             : list.end();
    const int row = int(at - list.begin());
    m_programmatic = true;
    m_model->insertRows(row, 1);
    m_model->setData(m_model->index(row), text);
    m_programmatic = false;
}

void SimpleComboBox::setItems(QStringList items)
{
    // The names usually arrive in order already (read from the name index): check first.
    if (m_sorted && !std::is_sorted(items.cbegin(), items.cend(), lessThan))
        std::stable_sort(items.begin(), items.end(), lessThan);
    m_programmatic = true;
    m_model->setStringList(items);
    m_programmatic = false;
}

int SimpleComboBox::count() const
{
    return m_model->rowCount();
}

QString SimpleComboBox::itemText(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    return m_model->stringList().at(index);
}

QStringList SimpleComboBox::items() const
{
    return m_model->stringList();
}

int SimpleComboBox::currentIndex() const
{
    const QModelIndexList selected = m_view->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void SimpleComboBox::setCurrentIndex(int index)
{
    m_programmatic = true;
    if (index < 0 || index >= count()) {
        m_view->selectionModel()->clear();
    } else {
        const QModelIndex item = m_model->index(index);
        m_view->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
        m_view->scrollTo(item);
    }
    m_programmatic = false;
}

QString SimpleComboBox::text() const
{
    return m_edit->text();
}

void SimpleComboBox::setText(const QString &text)
{
    m_edit->setText(text);
}

int SimpleComboBox::findPrefix(const QString &prefix) const
{
    const QStringList list = m_model->stringList();
    if (m_sorted) {
        const auto at = std::lower_bound(list.cbegin(), list.cend(), prefix, lessThan);
        if (at != list.cend() && at->startsWith(prefix))
            return int(at - list.cbegin());
    }
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

void SimpleComboBox::onTextEdited(const QString &text)
{
    const int row = text.isEmpty() ? -1 : findPrefix(text);
    setCurrentIndex(row);
}

void SimpleComboBox::onCurrentChanged(const QModelIndex &current)
{
    if (m_programmatic || !current.isValid())
        return;
    m_view->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    m_edit->setText(current.data().toString());
    emit itemSelected(current.row());
}

bool SimpleComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int index = currentIndex();
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter on a name that matches an item opens it; otherwise it goes on to the
            // window (and its default button).
            if (index >= 0) {
                m_edit->setText(itemText(index));
                emit itemSelected(index);
                return true;
            }
            break;
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
            if (count() > 0) {
                const int step = (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) ? 1 : 10;
                const int sign = (key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown) ? 1 : -1;
                const int next = index < 0 ? 0 : std::clamp(index + sign * step, 0, count() - 1);
                m_view->setCurrentIndex(m_model->index(next));
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
