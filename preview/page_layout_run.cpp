/*
 * Runs the listing's printFile over a PageDevice, so a preview can count pages and draw one of
 * them without the printer. PassContext gives the listing its settings and silences status and
 * progress. Its pump returns Cancel once the device's wanted page has ended or the stop flag turns
 * true, which ends the pass early.
 */
#include "preview/page_layout_run.h"

#include "listing/listing_context.h"
#include "listing/print_file.h"
#include "platform/system/file_error.h"
#include "preview/page_device.h"

namespace {

// The listing context of a preview pass: no status line, no progress, and a pump that stops
// the pass once the wanted page is done or the caller asks to stop.
class PassContext : public ListingContext {
  public:
    PassContext(const ListingSettings& settings, const PageDevice& device,
                const std::atomic<bool>* stop)
        : m_settings(settings), m_device(device), m_stop(stop) {}

    const ListingSettings& settings() const override { return m_settings; }
    void setStatusText(std::string_view) override {}
    void setProgress(std::uint64_t, std::uint64_t) override {}
    PumpResult pumpMessages() override {
        // A relaxed load suffices, since the flag carries no data besides the request to stop.
        const bool stopped = m_stop && m_stop->load(std::memory_order_relaxed);
        return stopped || m_device.wantedPageDone() ? PumpResult::Cancel : PumpResult::Continue;
    }

  private:
    const ListingSettings& m_settings;
    const PageDevice& m_device;
    const std::atomic<bool>* m_stop;
};

}  // namespace

LayoutOutcome layOutListing(const PageGeometry& page, const ListingSettings& settings,
                            const std::string& path, const std::string& shownPath, int wantedPage,
                            platform::DeviceContext* target, const std::atomic<bool>* stop) {
    PageDevice device(page, wantedPage, target);
    PassContext context(settings, device, stop);
    // Made first on a fresh device, this font gets id 1 and is made on the target too.
    const platform::DeviceContext::FontId font = device.createFont(page.font);
    LayoutOutcome outcome;
    try {
        outcome.complete = printFile(device, font, path, shownPath, context);
    } catch (const platform::FileError& error) {
        outcome.error = error.reason();
    }
    outcome.pages = device.pages();
    return outcome;
}
