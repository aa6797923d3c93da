/*
 * Combines a text field with an always-open list view backed by TextListModel. The model shows a
 * shared text column in its own order or through a permutation sorted by TextColumn::less. Typing
 * runs findPrefix and selects the found row without emitting. When the user moves the view's
 * current row, its text goes into the field and itemSelected is emitted. Changes made from code
 * set m_programmatic around the model or selection call, so onCurrentChanged ignores them. The
 * line edit's keys pass through eventFilter for Enter and list movement.
 */
#include "simplecombobox.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <numeric>

// --- TextListModel ---

void TextListModel::setColumn(SharedTextColumn column, bool sorted)
{
    // The reset brackets the whole change so views drop their indexes before m_order stops
    // matching the old column.
    beginResetModel();
    m_column = std::move(column);
    m_sorted = sorted;
    m_order.clear();
    if (m_column && sorted) {
        const TextColumn &c = *m_column;
        bool inOrder = true;
        // An ordered column leaves m_order empty, and sourceRow maps each row to itself;
        // ["a","b","a"] fails at row 2, so an order is built.
        for (int i = 1; i < c.size() && inOrder; ++i)
            inOrder = !c.less(i, i - 1);
        // The names usually arrive in order already (read from the name index).
        if (!inOrder) {
            m_order.resize(c.size());
            std::iota(m_order.begin(), m_order.end(), 0);
            // m_order[i] is the column row shown at list row i: column ["b","a","c"] gives
            // [1,0,2]. Stable sorting keeps equal texts in column order.
            std::stable_sort(m_order.begin(), m_order.end(), [&c](int a, int b) { return c.less(a, b); });
        }
    }
    endResetModel();
}

int TextListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_column ? 0 : m_column->size();
}

QString TextListModel::text(int row) const
{
    // Bounds are checked against list rows before sourceRow maps into the column.
    if (!m_column || row < 0 || row >= m_column->size())
        return QString();
    return m_column->at(sourceRow(row));
}

QVariant TextListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return text(index.row());
}

int TextListModel::findPrefix(const QString &prefix) const
{
    const int rows = rowCount();
    if (rows == 0)
        return -1;
    const QByteArray wanted = prefix.toUtf8();
    const TextColumn &c = *m_column;
    if (m_sorted) {
        // A lower bound: the first row not lessUtf8 than the prefix is the only place an
        // exact-case match can start. E.g. ["close","open","openx"] with "open" ends at 1.
        int low = 0;
        int high = rows;
        while (low < high) {
            const int mid = (low + high) / 2;
            if (TextColumn::lessUtf8(c.utf8(sourceRow(mid)), wanted))
                low = mid + 1;
            else
                high = mid;
        }
        if (low < rows && c.utf8(sourceRow(low)).startsWith(wanted))
            return low;
    }
    // Case-insensitive linear scan, used when the list is unsorted or there is no exact-case
    // match; "OPEN" finds "open…" only here.
    for (int row = 0; row < rows; ++row) {
        if (text(row).startsWith(prefix, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

// --- SimpleComboBox ---

SimpleComboBox::SimpleComboBox(QWidget *parent)
    : QWidget(parent),
      m_edit(new QLineEdit(this)),
      m_view(new QListView(this)),
      m_model(new TextListModel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit);
    layout->addWidget(m_view, 1);

    m_edit->setMaxLength(std::numeric_limits<int>::max());
    m_view->setModel(m_model);
    // Uniform item sizes let the view skip measuring each row, which keeps a million items quick
    // to show.
    m_view->setUniformItemSizes(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Focus given to the box goes to the edit field; the filter then sees its keys.
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);

    connect(m_edit, &QLineEdit::textEdited, this, &SimpleComboBox::onTextEdited);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { onCurrentChanged(current); });
}

void SimpleComboBox::setSorted(bool sorted)
{
    m_sorted = sorted;
    m_programmatic = true;
    // Reapplies the same column, building or dropping the order for the new setting.
    m_model->setColumn(m_model->column(), sorted);
    m_programmatic = false;
}

void SimpleComboBox::clear()
{
    m_programmatic = true;
    m_model->setColumn(nullptr, m_sorted);
    m_edit->clear();
    m_programmatic = false;
}

void SimpleComboBox::addItem(const QString &text)
{
    // The whole shared column is copied before appending, then the model resets, so adding n items
    // one by one costs O(n²); setItems avoids that.
    auto column = m_model->column() ? std::make_shared<TextColumn>(*m_model->column())
                                    : std::make_shared<TextColumn>();
    // A null string is stored as an empty, non-null one.
    column->append(text.isNull() ? QString(QLatin1String("")) : text);
    setItems(std::move(column));
}

void SimpleComboBox::setItems(SharedTextColumn items)
{
    m_programmatic = true;
    m_model->setColumn(std::move(items), m_sorted);
    m_programmatic = false;
}

void SimpleComboBox::setItems(const QStringList &items)
{
    auto column = std::make_shared<TextColumn>();
    column->reserve(int(items.size()));
    for (const QString &item : items)
        column->append(item);
    setItems(std::move(column));
}

int SimpleComboBox::count() const
{
    return m_model->rowCount();
}

QString SimpleComboBox::itemText(int index) const
{
    return m_model->text(index);
}

QStringList SimpleComboBox::items() const
{
    QStringList list;
    list.reserve(count());
    for (int i = 0; i < count(); ++i)
        list << itemText(i);
    return list;
}

int SimpleComboBox::currentIndex() const
{
    // Reads the selection, not the view's current item, so a cleared selection gives -1.
    const QModelIndexList selected = m_view->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void SimpleComboBox::setCurrentIndex(int index)
{
    m_programmatic = true;
    // Any out-of-range index, -1 included, clears the selection.
    if (index < 0 || index >= count()) {
        m_view->selectionModel()->clear();
    } else {
        const QModelIndex item = m_model->index(index);
        m_view->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
        m_view->scrollTo(item, QAbstractItemView::PositionAtTop);
    }
    m_programmatic = false;
}

QString SimpleComboBox::text() const
{
    return m_edit->text();
}

// A text set from code does not raise textEdited, so the list does not move.
void SimpleComboBox::setText(const QString &text)
{
    m_edit->setText(text);
}

void SimpleComboBox::onTextEdited(const QString &text)
{
    // Empty text, or a prefix no item starts with (-1), clears the selection.
    setCurrentIndex(text.isEmpty() ? -1 : m_model->findPrefix(text));
}

void SimpleComboBox::onCurrentChanged(const QModelIndex &current)
{
    if (m_programmatic || !current.isValid())
        return;
    // currentIndex() reads the selection, so the new current row is selected as well; the text set
    // next does not raise textEdited, so findPrefix does not run again.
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
                const bool line = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up;
                const bool down = key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown;
                const int step = (down ? 1 : -1) * (line ? 1 : 10);
                // Up and Down step 1, Page keys step 10; with nothing picked, row 0 is chosen.
                // PageDown at row 95 of 100 clamps to 99.
                const int next = index < 0 ? 0 : std::clamp(index + step, 0, count() - 1);
                // m_programmatic is false here, so onCurrentChanged fills the edit field and emits
                // itemSelected.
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
