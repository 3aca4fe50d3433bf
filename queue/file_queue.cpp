#include "queue/file_queue.h"

#include <utility>

std::string lowerCase(std::string_view text, LowerRule rule) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = char(c - 'A' + 'a');
        } else if (rule == LowerRule::Ansi && c == 0xC3 && i + 1 < out.size() &&
                   (static_cast<unsigned char>(out[i + 1]) & 0xC0) == 0x80) {
            // U+00C0..U+00DE are encoded C3 80..C3 9E; their small letters are C3 A0..C3 BE.
            // A lead byte without its continuation stays; the byte after it is taken on its own.
            auto d = static_cast<unsigned char>(out[i + 1]);
            if (d <= 0x9E && d != 0x97) out[i + 1] = char(d + 0x20);
            ++i;
        }
    }
    return out;
}

void FileQueue::addToQueue(const std::vector<std::string>& paths, LowerRule rule) {
    if (m_view) m_view->setRedraw(false);
    for (const std::string& path : paths) {
        m_entries.push_back({path, lowerCase(path, rule)});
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
    if (m_entries.empty()) m_entries.shrink_to_fit();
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
