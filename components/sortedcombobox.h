#ifndef SORTEDCOMBOBOX_H
#define SORTEDCOMBOBOX_H

#include <QComboBox>

// A combo box that can keep its items sorted: with `sorted` on, addItem() puts each item at
// its place in code-point order. Adding items never changes the edit text of an editable box.
class SortedComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(bool sorted READ isSorted WRITE setSorted)

public:
    explicit SortedComboBox(QWidget *parent = nullptr);

    bool isSorted() const { return m_sorted; }
    void setSorted(bool sorted) { m_sorted = sorted; }

    void addSortedItem(const QString &text, const QVariant &userData = QVariant());

private:
    bool m_sorted = false;
};

#endif // SORTEDCOMBOBOX_H
