/*
 * Keeps the entry deque and its optional view in step: each append or removal is made on both, in
 * the same order, so a view line index equals an entry index. removeSelectedFile reads the
 * selection from the view and removes the entry through the queue.
 */
#include "queue/file_queue.h"

#include <utility>

void FileQueue::addToQueue(const std::vector<std::string>& paths) {
    if (m_view) m_view->setRedraw(false);
    for (const std::string& path : paths) {
        m_entries.push_back({path, path});
        if (m_view) m_view->addString(m_entries.back().shown);
    }
    if (m_view) m_view->setRedraw(true);
}

void FileQueue::addEntry(QueueEntry entry) {
    m_entries.push_back(std::move(entry));
    if (m_view) m_view->addString(m_entries.back().shown);
}

void FileQueue::removeAt(int index) {
    if (index < 0 || index >= size()) return;
    if (m_view) m_view->deleteString(index);
    m_entries.erase(m_entries.begin() + index);
}

void FileQueue::shrinkToFit() {
    // Swapping with a fresh deque frees any blocks that an emptied deque still holds.
    if (m_entries.empty()) std::deque<QueueEntry>().swap(m_entries);
}

bool removeSelectedFile(FileQueue& queue, bool printing, const std::function<void()>& beep) {
    QueueView* view = queue.view();
    int sel = view ? view->currentSelection() : -1;
    if (sel < 0 || sel >= queue.size() || (sel == 0 && printing)) {
        if (beep) beep();
        return false;
    }
    view->setCurrentSelection(-1);
    queue.removeAt(sel);
    return true;
}
