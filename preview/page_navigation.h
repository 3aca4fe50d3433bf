// Which page of a listing the preview shows, and what it knows of the page count.
#pragma once

#include <optional>
#include <string>

#include "preview/preview_keys.h"

/// The page shown and the pages known to exist. The count is learnt from layout passes: a pass
/// that stops after page n has seen page n + 1 begin, and one that reaches the end of the
/// file knows the count. A move to the last page before the count is known waits for it.
class PageNavigation {
  public:
    /// The page shown, 1-based.
    int page() const { return m_page; }
    /// The page count once known.
    std::optional<int> pageCount() const { return m_count; }
    /// Pages known to exist: the count once known, else at least the page shown.
    int knownPages() const;
    /// True while a move to the last page waits for the count.
    bool waitingForLastPage() const { return m_waitingForLast; }

    /// Carries out a page move (previous, next, first, last); other actions are ignored.
    /// True when the page to show changed.
    bool apply(PreviewAction action);

    /// Moves to page `page`: held within the count once it is known, else taken as asked (a
    /// page past the end is corrected by the pass that draws it). True when the page changed.
    bool goTo(int page);

    /// Learns from a layout pass that saw `pages` pages, `complete` when it reached the end of
    /// the file. The page shown is brought back onto the listing when it lies past the end, and
    /// a waiting move to the last page is carried out. True when the page to show changed.
    bool learn(int pages, bool complete);

    /// Forgets what is known of the pages (the file, the settings or the printer changed),
    /// keeping the page shown, which the next pass checks.
    void forgetCount();

    /// Starts over on page 1 of a new file.
    void reset();

    /// "Page 3 of 12"; "Page 3 of ..." while the count is unknown; "No pages" for a listing
    /// without pages.
    std::string label() const;
    /// The count as the page box shows it after the page number: "of 12", "of ...".
    std::string countLabel() const;

  private:
    int m_page = 1;
    int m_seen = 1;  // pages seen to exist, while the count is unknown
    std::optional<int> m_count;
    bool m_waitingForLast = false;
};
