#include "platform/cups/cups_sink.h"

#include <cups/cups.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/cups/cups_connection.h"
#include "platform/cups/cups_driver.h"
#include "platform/files.h"

namespace platform {

namespace {

// The job's options: a PDF document with the orientation, paper and copies of the settings, then
// the user's other default options of the destination, as the lp command sends them.
int jobOptions(const DevMode& mode, const cups_dest_t* dest, cups_option_t** options) {
    int count = cupsAddOption("document-format", CUPS_FORMAT_PDF, 0, options);
    if (mode.fields & kDmOrientation)
        count = cupsAddOption("orientation-requested",
                              mode.orientation == kOrientLandscape ? "4" : "3", count, options);
    if (mode.fields & kDmPaperSize) {
        std::string media = mediaFromPaperSize(mode.paperSize);
        if (!media.empty()) count = cupsAddOption("media", media.c_str(), count, options);
    }
    if (mode.fields & kDmCopies)
        count = cupsAddOption("copies", std::to_string(mode.copies).c_str(), count, options);
    for (int i = 0; i < dest->num_options; ++i) {
        const cups_option_t& option = dest->options[i];
        if (!cupsGetOption(option.name, count, *options))
            count = cupsAddOption(option.name, option.value, count, options);
    }
    return count;
}

}  // namespace

bool CupsSink::open(std::string_view /*title*/, std::string& tempPath, std::string& error) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/reamwise-job-XXXXXX";
    // mkstemp creates the file for this user only: a listing may be private.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error = pattern + ": " + errorText(errno);
        return false;
    }
    ::close(fd);
    tempPath = pattern;
    return true;
}

bool CupsSink::deliver(const std::string& tempPath, std::string_view title, int /*pages*/,
                       std::string& destination, std::string& error) {
    std::string queue, instance;
    cups::splitDeviceName(m_device, queue, instance);
    cups::Connection connection;
    if (!connection.http()) {
        error = m_device + ": cannot reach the print server " + connection.server();
        discard(tempPath);
        return false;
    }
    cups_dest_t* dest = cupsGetNamedDest(connection.http(), queue.c_str(),
                                         instance.empty() ? nullptr : instance.c_str());
    if (!dest) {
        error = m_device + ": no such printer on " + connection.server();
        discard(tempPath);
        return false;
    }
    cups_option_t* options = nullptr;
    const int count = jobOptions(m_mode, dest, &options);
    const std::string jobTitle(title);
    const int job = cupsPrintFile2(connection.http(), queue.c_str(), tempPath.c_str(),
                                   jobTitle.c_str(), count, options);
    cupsFreeOptions(count, options);
    cupsFreeDests(1, dest);
    discard(tempPath);
    if (job <= 0) {
        error = m_device + ": " + cupsLastErrorString();
        return false;
    }
    destination = m_device + " (job " + std::to_string(job) + ")";
    return true;
}

void CupsSink::discard(const std::string& tempPath) {
    ::unlink(tempPath.c_str());
}

}  // namespace platform
