/*
 * Keeps the 1-based page shown in step with what layout passes reveal about the page count. apply,
 * goTo and learn each report whether the page changed, so a caller redraws only then. The count
 * becomes known only through a complete learn, and forgetCount drops it again while keeping the
 * page. A move to the last page made before the count is known is parked in a flag until the next
 * complete learn; any other move cancels it.
 */
#include "preview/page_navigation.h"

#include <algorithm>

int PageNavigation::knownPages() const {
    // Counts the page shown even when it lies beyond m_seen. For example, with m_seen 4 on page 2
    // this gives 4, so Next may still move forward.
    return m_count ? *m_count : std::max(m_seen, m_page);
}

bool PageNavigation::apply(PreviewAction action) {
    const int before = m_page;
    // A waiting move to the last page is cancelled by any other move, so a later complete pass
    // does not jump away from where the user went.
    if (action != PreviewAction::LastPage) m_waitingForLast = false;
    switch (action) {
        case PreviewAction::PreviousPage:
            m_page = std::max(1, m_page - 1);
            break;
        case PreviewAction::NextPage:
            // With m_seen 3 on page 3, Next stays on 3 until a pass shows that page 4 begins.
            m_page = std::max(1, std::min(knownPages(), m_page + 1));
            break;
        case PreviewAction::FirstPage:
            m_page = 1;
            break;
        case PreviewAction::LastPage:
            // With no count there is no page to move to, so the page stays and false is returned;
            // perform still reports the move through waitingForLastPage.
            if (m_count)
                m_page = std::max(1, *m_count);
            else
                m_waitingForLast = true;
            break;
        default:
            return false;
    }
    return m_page != before;
}

bool PageNavigation::goTo(int page) {
    const int before = m_page;
    m_waitingForLast = false;
    // With a count of 12, goTo(40) gives 12 and goTo(0) gives 1. With no count, 40 is kept as
    // asked.
    m_page = std::max(1, m_count ? std::min(page, std::max(1, *m_count)) : page);
    return m_page != before;
}

bool PageNavigation::learn(int pages, bool complete) {
    const int before = m_page;
    if (complete) {
        m_count = pages;
        // Page 15 with a complete count of 12 becomes 12. A count of 0 leaves page 1.
        m_page = std::clamp(m_page, 1, std::max(1, pages));
        if (m_waitingForLast) m_page = std::max(1, pages);
        m_waitingForLast = false;
    } else if (!m_count) {
        m_seen = std::max(m_seen, pages);
    }
    return m_page != before;
}

void PageNavigation::forgetCount() {
    m_count.reset();
    // The page shown stays, and knownPages falls back to it.
    m_seen = 1;
}

void PageNavigation::reset() {
    *this = PageNavigation();
}

std::string PageNavigation::label() const {
    if (m_count && *m_count == 0) return "No pages";
    return "Page " + std::to_string(m_page) + " " + countLabel();
}

std::string PageNavigation::countLabel() const {
    return "of " + (m_count ? std::to_string(*m_count) : std::string("..."));
}
