#ifndef SIMPLECOMBOBOX_H
#define SIMPLECOMBOBOX_H

#include "textcolumn.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListView;
class QModelIndex;

// The rows of a list, read from a shared text column, in code-point order when sorted.
class TextListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setColumn(SharedTextColumn column, bool sorted);
    SharedTextColumn column() const { return m_column; }
    bool isSorted() const { return m_sorted; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The column row shown at a list row.
    int sourceRow(int row) const { return m_order.isEmpty() ? row : m_order.at(row); }
    QString text(int row) const;
    // The first list row whose text starts with the prefix (exact case first, then any case),
    // or -1.
    int findPrefix(const QString &prefix) const;

private:
    SharedTextColumn m_column;
    QVector<int> m_order;   // empty: the column's own order
    bool m_sorted = false;
};

// An edit field over a list that is always open. The list is backed by a model with rows of
// one height, so it fills and shows a million items at once. With `sorted` on (the default)
// items are kept in code-point order of their text.
//
// Typing in the edit field moves the list to the first item that starts with the text;
// Enter there picks that item. Picking an item with the mouse or the keyboard emits
// itemSelected() and puts the item's text into the edit field.
class SimpleComboBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool sorted READ isSorted WRITE setSorted)

public:
    explicit SimpleComboBox(QWidget *parent = nullptr);

    bool isSorted() const { return m_sorted; }
    void setSorted(bool sorted);

    // Removes every item and clears the edit field.
    void clear();
    // Adds one item, at its sorted place when sorted.
    void addItem(const QString &text);
    // Replaces all items at once (sorted when sorted); fast for any number of items.
    void setItems(SharedTextColumn items);
    void setItems(const QStringList &items);

    int count() const;
    QString itemText(int index) const;
    QStringList items() const;

    // The picked item, or -1.
    int currentIndex() const;
    // Picks an item (or none, with -1) without emitting itemSelected().
    void setCurrentIndex(int index);

    QString text() const;
    void setText(const QString &text);

    QLineEdit *lineEdit() const { return m_edit; }
    QListView *listView() const { return m_view; }

signals:
    // The user picked an item in the list.
    void itemSelected(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTextEdited(const QString &text);
    void onCurrentChanged(const QModelIndex &current);

    QLineEdit *m_edit;
    QListView *m_view;
    TextListModel *m_model;
    bool m_sorted = true;
    bool m_programmatic = false;
};

#endif // SIMPLECOMBOBOX_H
