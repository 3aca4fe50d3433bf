// Counting a listing's pages away from the window.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "preview/page_geometry.h"
#include "preview/page_layout_run.h"
#include "settings/listing_settings.h"

/// Counts the pages of one listing at a time on a thread of its own, so that a long file's
/// count does not hold up the pages already shown. Starting a new count or destroying the
/// counter stops the count under way, which then reports nothing.
class PageCounter {
  public:
    /// Receives a finished count, on the counting thread.
    using Done = std::function<void(const LayoutOutcome& outcome)>;

    PageCounter() = default;
    ~PageCounter();
    PageCounter(const PageCounter&) = delete;
    PageCounter& operator=(const PageCounter&) = delete;

    /// Starts counting the pages of the file at `path` laid out on `page` with `settings`;
    /// `done` gets the outcome unless the count is stopped first.
    void start(const PageGeometry& page, const ListingSettings& settings, const std::string& path,
               Done done);
    /// Stops the count under way, if any, and waits for its thread.
    void stop();

  private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};
