#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "listing/print_run.h"
#include "platform/drivers/printer_drivers.h"

/// The program around a print run on a real printer, for fault tests: it prints on
/// `printer` with 10-point Courier New and keeps, for each file, what the batch mode would
/// print after the file's path.
class ReportingHost : public PrintRunHost {
  public:
    explicit ReportingHost(platform::DeviceNames printer,
                           std::optional<platform::DeviceMode> mode = {})
        : m_printer(std::move(printer)), m_mode(std::move(mode)) {
        listing.font.height = -10;
        listing.font.setFaceName("Courier New");
    }

    ListingSettings listing;
    FileQueue files;
    std::function<void(int line)> onLine;  ///< runs between two printed lines
    std::vector<std::string> reports;

    const ListingSettings& settings() const override { return listing; }
    void setStatusText(std::string_view) override {}
    void setProgress(std::uint64_t, std::uint64_t) override {}
    PumpResult pumpMessages() override {
        if (onLine) onLine(++m_lines);
        return PumpResult::Continue;
    }
    FileQueue& queue() override { return files; }
    void setPrinting(bool) override {}
    std::unique_ptr<platform::DeviceContext> createPrinterContext() override {
        return platform::createPrinterContext(m_printer, m_mode ? &*m_mode : nullptr);
    }
    void fileDone(const QueueEntry& entry, bool printed,
                  const platform::DeviceContext& dc) override {
        reports.push_back(entry.path + ": " +
                          (printed ? "printed to " + dc.destination() : dc.lastError()));
    }
    void fileFailed(const QueueEntry& entry, const platform::FileError& error) override {
        reports.push_back(entry.path + ": " + error.reason());
    }

    /// The paths still queued, head first.
    std::vector<std::string> queued() const {
        std::vector<std::string> out;
        for (const QueueEntry& e : files.entries()) out.push_back(e.path);
        return out;
    }

  private:
    platform::DeviceNames m_printer;
    std::optional<platform::DeviceMode> m_mode;
    int m_lines = 0;
};
