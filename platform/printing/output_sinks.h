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
/// `target`, when given, is the file a symbolic link at `path` leads to: that file is the one
/// replaced, so the link stays, and messages still name `path`.
class NamedFileSink : public TemporaryFileSink {
  public:
    explicit NamedFileSink(std::string path, std::string target = {})
        : m_path(std::move(path)), m_target(target.empty() ? m_path : std::move(target)) {}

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
    std::string m_target;
};

/// Writes the complete document into a stream once it is complete: it is kept in a private
/// temporary file until then, so that a reader never gets an unfinished document.
class StreamSink : public TemporaryFileSink {
  public:
    bool open(std::string_view title, std::string& tempPath, std::string& error) override;
    /// Sets `destination` to the stream's name.
    bool deliver(const std::string& tempPath, std::string_view title, int pages,
                 std::string& destination, std::string& error) override;

  protected:
    /// Opens the stream for writing: its descriptor, or -1 with the reason.
    virtual int openStream(std::string& error) = 0;
    /// Whether the descriptor openStream gives is closed after the document.
    virtual bool ownsStream() const { return true; }
};

/// Writes the complete document into the FIFO, character device or socket at `path`, as a
/// shell redirection would: the special file is opened (a FIFO waits for its reader, a socket
/// is connected to) and written, never replaced.
class SpecialFileSink : public StreamSink {
  public:
    explicit SpecialFileSink(std::string path) : m_path(std::move(path)) {}
    std::string shownName(std::string_view, const std::string&) const override { return m_path; }

  protected:
    int openStream(std::string& error) override;

  private:
    std::string m_path;
};

/// Writes the complete document to the standard output (see StreamSink). A closed standard
/// output or a reader that went away is the document's error.
class StandardOutputSink : public StreamSink {
  public:
    std::string shownName(std::string_view, const std::string&) const override {
        return "standard output";
    }

  protected:
    int openStream(std::string& error) override;
    bool ownsStream() const override { return false; }
};

/// True when `path` (through symbolic links) is a FIFO, a character device or a socket: a
/// document named there is written into it (SpecialFileSink), not put in its place.
bool isSpecialOutput(const std::string& path);

/// Why a document cannot be written to the file `path`: its folder is missing, no folder or
/// not writable, or the path is a folder or a block device. Empty when it can be tried.
std::string outputFileProblem(const std::string& path);

}  // namespace platform
