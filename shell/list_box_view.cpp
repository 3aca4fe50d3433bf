#include "shell/list_box_view.h"

void ListBoxView::setRedraw(bool on) {
    m_list->setUpdatesEnabled(on);
    if (on) m_list->viewport()->update();
}

void ListBoxView::addString(std::string_view text) {
    m_list->addItem(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void ListBoxView::deleteString(int index) {
    QListWidgetItem* removed = m_list->item(index);
    QList<QListWidgetItem*> chosen = m_list->selectedItems();
    chosen.removeAll(removed);
    delete m_list->takeItem(index);
    // The list moves its current line on to the next one and, while it has the focus, selects
    // it: a line nobody chose. Only what was selected before stays selected.
    for (QListWidgetItem* item : m_list->selectedItems())
        if (!chosen.contains(item)) item->setSelected(false);
}

int ListBoxView::currentSelection() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.front());
}

void ListBoxView::setCurrentSelection(int index) {
    if (index < 0) {
        m_list->clearSelection();
        m_list->setCurrentRow(-1);
    } else {
        m_list->setCurrentRow(index);
    }
}
