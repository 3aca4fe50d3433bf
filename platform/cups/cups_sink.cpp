#include "platform/cups/cups_sink.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/cups/cups_connection.h"
#include "platform/cups/cups_driver.h"
#include "platform/cups/cups_library.h"
#include "platform/system/files.h"

namespace platform {

namespace {

// The job's options: a PDF document with the orientation, paper and copies of the settings and
// the run's own job attributes, then the user's other default options of the destination, as
// the lp command sends them.
int jobOptions(const DeviceMode& mode, const cups_dest_t* dest, cups_option_t** options) {
    int count = cups::api().addOption("document-format", CUPS_FORMAT_PDF, 0, options);
    if (mode.fields & kHasOrientation)
        count =
            cups::api().addOption("orientation-requested",
                                  mode.orientation == kOrientLandscape ? "4" : "3", count, options);
    if (mode.fields & kHasPaperSize) {
        std::string media = mediaFromPaperSize(mode.paperSize);
        if (!media.empty()) count = cups::api().addOption("media", media.c_str(), count, options);
    }
    if (mode.fields & kHasCopies)
        count =
            cups::api().addOption("copies", std::to_string(mode.copies).c_str(), count, options);
    // The run's own job attributes take the place of the settings' and the user's defaults.
    for (const auto& [name, value] : mode.jobOptions)
        count = cups::api().addOption(name.c_str(), value.c_str(), count, options);
    for (int i = 0; i < dest->num_options; ++i) {
        const cups_option_t& option = dest->options[i];
        if (!cups::api().getOption(option.name, count, *options))
            count = cups::api().addOption(option.name, option.value, count, options);
    }
    return count;
}

// Sends the document in `fd` as the one document of job `job`. False, with the reason, when it
// did not arrive whole.
bool sendDocument(http_t* http, const std::string& queue, int job, const std::string& title, int fd,
                  std::string& reason) {
    bool sent = cups::api().startDocument(http, queue.c_str(), job, title.c_str(), CUPS_FORMAT_PDF,
                                          1) == HTTP_STATUS_CONTINUE;
    if (!sent) {
        reason = cups::api().lastErrorString();
        return false;
    }
    char buffer[65536];
    for (off_t offset = 0; sent;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) break;
        if (n < 0) {
            reason = errorText(errno);
            sent = false;
        } else if (cups::api().writeRequestData(http, buffer, size_t(n)) != HTTP_STATUS_CONTINUE) {
            sent = false;
        }
        offset += n;
    }
    // Ends the request either way; the server's answer says whether the document arrived.
    if (cups::api().finishDocument(http, queue.c_str()) >= IPP_STATUS_REDIRECTION_OTHER_SITE)
        sent = false;
    if (!sent && reason.empty()) reason = cups::api().lastErrorString();
    return sent;
}

}  // namespace

bool CupsSink::open(std::string_view /*title*/, std::string& tempPath, std::string& error) {
    return openPrivateTemporary("reamwise-job", tempPath, error);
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
    // The destinations through this connection, whose timeout holds for every request.
    cups::Destinations dests(connection.http());
    const cups_dest_t* dest = dests.find(m_device);
    if (!dest) {
        error =
            m_device +
            (dests.answered() ? ": no such printer on " : ": no answer from the print server ") +
            connection.server();
        discard(tempPath);
        return false;
    }
    const int fd =
        unnamedFile() >= 0 ? unnamedFile() : ::open(tempPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = tempPath + ": " + errorText(errno);
        discard(tempPath);
        return false;
    }
    cups_option_t* options = nullptr;
    const int count = jobOptions(m_mode, dest, &options);
    const std::string jobTitle(title);
    const int job =
        cups::api().createJob(connection.http(), queue.c_str(), jobTitle.c_str(), count, options);
    cups::api().freeOptions(count, options);
    std::string reason = job > 0 ? std::string() : cups::api().lastErrorString();
    const bool sent = job > 0 && sendDocument(connection.http(), queue, job, jobTitle, fd, reason);
    if (!sent) error = m_device + ": " + reason;
    // A job whose document did not arrive whole is cancelled, so nothing partial prints.
    if (job > 0 && !sent) cups::api().cancelJob(connection.http(), queue.c_str(), job, 0);
    if (fd != unnamedFile()) ::close(fd);
    discard(tempPath);
    if (!sent) return false;
    destination = m_device + " (job " + std::to_string(job) + ")";
    return true;
}

}  // namespace platform
