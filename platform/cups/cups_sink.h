#pragma once

#include <string>

#include "platform/printing/print_sink.h"
#include "platform/printing/printer_records.h"

namespace platform {

/// Submits each complete document to a CUPS destination as one PDF job titled with the
/// document's title, with the orientation, paper size and copies of `mode` and the user's
/// other default options of the destination. The document is written to a private temporary
/// file in $TMPDIR (else /tmp) first, one without a name where the file system can make it, so
/// nothing of it remains whatever ends the program; an unfinished one is never submitted. A
/// finished one is streamed to the server, and a job whose document does not arrive whole is
/// cancelled.
class CupsSink : public TemporaryFileSink {
  public:
    /// `device` is "queue" or "queue/instance".
    CupsSink(std::string device, const DeviceMode& mode)
        : m_device(std::move(device)), m_mode(mode) {}

    bool open(std::string_view title, std::string& tempPath, std::string& error) override;
    /// Sets `destination` to "QUEUE (job N)".
    bool deliver(const std::string& tempPath, std::string_view title, int pages,
                 std::string& destination, std::string& error) override;

  private:
    std::string m_device;
    DeviceMode m_mode;
};

}  // namespace platform
