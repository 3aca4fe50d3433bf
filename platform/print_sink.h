#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Where a rendered print document goes: a PDF file in a folder, or a print job. The
/// document is written to a temporary file first and delivered only once it is complete,
/// so an unfinished document leaves nothing behind.
class PrintSink {
  public:
    virtual ~PrintSink() = default;

    /// Makes the temporary file the document is written to. False, with the reason, when it
    /// cannot be made.
    virtual bool open(std::string_view title, std::string& tempPath, std::string& error) = 0;

    /// Delivers the complete document at `tempPath` (`pages` pages) and removes the temporary
    /// file. Sets `destination` to where it went, for the user; false with the reason.
    virtual bool deliver(const std::string& tempPath, std::string_view title, int pages,
                         std::string& destination, std::string& error) = 0;

    /// Throws away an unfinished document.
    virtual void discard(const std::string& tempPath) = 0;

    /// The name to give the user for the document while it is written (in errors): by
    /// default the temporary file.
    virtual std::string shownName(std::string_view /*title*/, const std::string& tempPath) const {
        return tempPath;
    }
};

/// Writes each document as "<title>.pdf" into `folder`, never over an existing file: when
/// the name is taken, "<title> (2).pdf", "<title> (3).pdf" and so on. The document is written
/// to a file in the folder that has no name until it is delivered, so nothing of it remains
/// when it is not, whatever ends the program or happens to the folder meanwhile. Where the
/// file system cannot make such a file, it is a hidden ".<title>.<pid>.<n>.part" instead.
class FolderSink : public PrintSink {
  public:
    explicit FolderSink(std::string folder) : m_folder(std::move(folder)) {}
    ~FolderSink() override;
    FolderSink(const FolderSink&) = delete;
    FolderSink& operator=(const FolderSink&) = delete;

    bool open(std::string_view title, std::string& tempPath, std::string& error) override;
    bool deliver(const std::string& tempPath, std::string_view title, int pages,
                 std::string& destination, std::string& error) override;
    void discard(const std::string& tempPath) override;
    /// "<folder>/<title>.pdf".
    std::string shownName(std::string_view title, const std::string& tempPath) const override;

  private:
    std::string m_folder;
    int m_unnamed = -1;  ///< the unnamed file being written, -1 when there is none
};

/// A file name made of a document title: "/" and control characters become "_", and an
/// empty or dot-only title becomes "listing".
std::string safeFileName(std::string_view title);

}  // namespace platform
