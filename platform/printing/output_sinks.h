// Sinks that write a print document to a place the user named for one run: a file, or the
// standard output.
#pragma once

#include <string>

#include "platform/printing/print_sink.h"

namespace platform {

/// Writes the document to the file `path`, replacing what is there, only once the document
/// is complete: it is written to a file without a name in the same folder first (a hidden
/// ".<name>.<pid>.part" where the file system cannot make one), so that an unfinished
/// document leaves the old file, or none, as it was.
class NamedFileSink : public TemporaryFileSink {
  public:
    explicit NamedFileSink(std::string path) : m_path(std::move(path)) {}

    bool open(std::string_view title, std::string& tempPath, std::string& error) override;
    /// Sets `destination` to the path.
    bool deliver(const std::string& tempPath, std::string_view title, int pages,
                 std::string& destination, std::string& error) override;
    std::string shownName(std::string_view, const std::string&) const override { return m_path; }

  private:
    /// ".<name>.<pid>" beside the target, where its document gets a name before it takes
    /// the target's place.
    std::string hiddenStem() const;

    std::string m_path;
};

/// Writes the complete document to the standard output: it is kept in a private temporary
/// file until it is complete, so that a reader never gets an unfinished document. A closed
/// standard output or a reader that went away is the document's error.
class StandardOutputSink : public TemporaryFileSink {
  public:
    bool open(std::string_view title, std::string& tempPath, std::string& error) override;
    /// Sets `destination` to "standard output".
    bool deliver(const std::string& tempPath, std::string_view title, int pages,
                 std::string& destination, std::string& error) override;
    std::string shownName(std::string_view, const std::string&) const override {
        return "standard output";
    }
};

/// Why a document cannot be written to the file `path`: its folder is missing, no folder or
/// not writable, or the path is a folder. Empty when it can be tried.
std::string outputFileProblem(const std::string& path);

}  // namespace platform
