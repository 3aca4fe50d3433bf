#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// One queued file: the path as received, which is what is opened, and the name the list, the
/// heading, the status line and the job title show: the path as the file system spells it,
/// or a name of its own (standard input is "stdin").
struct QueueEntry {
    std::string path;
    std::string shown;
    bool operator==(const QueueEntry&) const = default;
};

/// The list that shows the queue, one line per entry, in the same order. The queue tells it
/// every line it gains or loses; the list repaints itself as its lines change.
class QueueView {
  public:
    virtual ~QueueView() = default;
    /// Stops (false) drawing while a batch of lines is appended, or resumes it (true) and
    /// repaints the whole list.
    virtual void setRedraw(bool on) = 0;
    virtual void addString(std::string_view text) = 0;
    virtual void deleteString(int index) = 0;
    /// The selected line, negative when none.
    virtual int currentSelection() const = 0;
    /// Selects line `index`; -1 selects nothing.
    virtual void setCurrentSelection(int index) = 0;
};

/// The ordered list of files waiting to be printed, mirrored entry for entry in a view.
/// Entries are appended at the end and removed at an index; duplicates are allowed. A print
/// run takes them from the head, which costs the same however long the queue.
class FileQueue {
  public:
    explicit FileQueue(QueueView* view = nullptr) : m_view(view) {}

    /// Appends `paths` to the queue and the view, each shown as it is spelt (a file system that
    /// tells capitals from small letters names another file by another case), drawing the
    /// view once for the whole batch.
    void addToQueue(const std::vector<std::string>& paths);

    /// Appends one entry whose shown name is given, not made of its path (standard input is
    /// opened through a path of the system's but shown as "stdin").
    void addEntry(QueueEntry entry);
    /// Removes entry `index` from the queue and the view.
    void removeAt(int index);

    bool empty() const { return m_entries.empty(); }
    int size() const { return int(m_entries.size()); }
    const QueueEntry& at(int index) const { return m_entries[size_t(index)]; }
    const std::deque<QueueEntry>& entries() const { return m_entries; }
    QueueView* view() const { return m_view; }

    /// Releases the queue's storage once it is empty.
    void shrinkToFit();

  private:
    std::deque<QueueEntry> m_entries;
    QueueView* m_view;
};

/// Removes the entry selected in the queue's view. Refuses, calling `beep`, when nothing is
/// selected or when the selection is the head while a print run prints it. Returns true when
/// an entry was removed; afterwards nothing is selected.
bool removeSelectedFile(FileQueue& queue, bool printing, const std::function<void()>& beep);
