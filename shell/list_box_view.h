// The list box that shows the file queue, as the queue sees it.
#pragma once

#include <QListWidget>

#include "queue/file_queue.h"

class ListBoxView : public QueueView {
  public:
    explicit ListBoxView(QListWidget* list) : m_list(list) {}

    void setRedraw(bool on) override;
    void addString(std::string_view text) override;
    void deleteString(int index) override;
    int currentSelection() const override;
    void setCurrentSelection(int index) override;

  private:
    QListWidget* m_list;
};
