#include "preview/page_counter.h"

PageCounter::~PageCounter() {
    stop();
}

void PageCounter::start(const PageGeometry& page, const ListingSettings& settings,
                        const std::string& path, Done done) {
    stop();
    m_stop = false;
    m_thread = std::thread([this, page, settings, path, done = std::move(done)] {
        // The heading's text does not change the count: the path is not shown anywhere.
        const LayoutOutcome outcome =
            layOutListing(page, settings, path, path, 0, nullptr, &m_stop);
        if (!m_stop) done(outcome);
    });
}

void PageCounter::stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}
