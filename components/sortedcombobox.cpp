/*
 * Keeps items in case-sensitive code-point order when sorting is on, by binary-searching the item
 * texts, and leaves an editable box's edit text as it was.
 */
#include "sortedcombobox.h"

SortedComboBox::SortedComboBox(QWidget *parent) : QComboBox(parent)
{
    setInsertPolicy(QComboBox::NoInsert);
}

void SortedComboBox::addSortedItem(const QString &text, const QVariant &userData)
{
    int at = count();
    if (m_sorted) {
        int low = 0;
        int high = count();
        // An upper-bound search: items equal to the new text stay before it, so with a, b, b, c
        // inserting b lands at index 3.
        while (low < high) {
            const int mid = (low + high) / 2;
            if (QString::compare(itemText(mid), text, Qt::CaseSensitive) <= 0)
                low = mid + 1;
            else
                high = mid;
        }
        at = low;
    }
    // Inserting can change the current item and with it the edit text, so the text is saved here
    // and put back after the insert.
    const QString editText = isEditable() ? currentText() : QString();
    insertItem(at, text, userData);
    if (isEditable())
        setEditText(editText);
}
