#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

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

/// A sink that writes each document to a temporary file of its own: one without a name where
/// the file system can make it, so nothing of it remains whatever ends the program, else a
/// named one. Discarding the document removes it.
class TemporaryFileSink : public PrintSink {
  public:
    TemporaryFileSink() = default;
    ~TemporaryFileSink() override;
    TemporaryFileSink(const TemporaryFileSink&) = delete;
    TemporaryFileSink& operator=(const TemporaryFileSink&) = delete;

    void discard(const std::string& tempPath) override;

  protected:
    /// Makes the temporary file in `folder` with permissions `mode` (less the umask): an unnamed
    /// one, or, where the file system cannot make those, the one `makeNamed` creates (it sets
    /// the path, or the reason and returns false).
    bool openTemporary(const std::string& folder, unsigned mode, std::string& tempPath,
                       std::string& error,
                       const std::function<bool(std::string& path, std::string& error)>& makeNamed);
    /// Makes the temporary file private to this user in the temporary folder (temporaryFolder()):
    /// an unnamed one, else "<folder>/<stem>-XXXXXX".
    bool openPrivateTemporary(const char* stem, std::string& tempPath, std::string& error);
    /// The descriptor of the unnamed file being written; -1 when the file has a name.
    int unnamedFile() const { return m_unnamed; }

  private:
    int m_unnamed = -1;
};

/// Writes each document as "<title>.pdf" into `folder`, never over an existing file: when
/// the name is taken, "<title> (2).pdf", "<title> (3).pdf" and so on. The document is written
/// to a file in the folder that has no name until it is delivered, so nothing of it remains
/// when it is not, whatever ends the program or happens to the folder meanwhile. Where the
/// file system cannot make such a file, it is a hidden ".<title>.<pid>.<n>.part" instead,
/// held locked while it is written; one that a killed run left behind is removed by the next
/// run that makes one in the folder.
class FolderSink : public TemporaryFileSink {
  public:
    explicit FolderSink(std::string folder) : m_folder(std::move(folder)) {}
    ~FolderSink() override;

    bool open(std::string_view title, std::string& tempPath, std::string& error) override;
    bool deliver(const std::string& tempPath, std::string_view title, int pages,
                 std::string& destination, std::string& error) override;
    /// "<folder>/<title>.pdf".
    std::string shownName(std::string_view title, const std::string& tempPath) const override;
    void discard(const std::string& tempPath) override;

  private:
    std::string m_folder;
    int m_partLock = -1;  // the named part file being written, held locked
    std::unordered_map<std::string, int> m_nextNumber;  // by name: the first number not tried
};

/// A file name made of a document title: "/" and control characters become "_", an empty or
/// dot-only title becomes "listing", and a long one is cut to at most 200 bytes between two
/// UTF-8 characters.
std::string safeFileName(std::string_view title);

/// Removes from `folder` the hidden part files ".<title>.<pid>.<n>.part" that a FolderSink
/// left when its process ended before it could (killed, or hung up): only regular files of
/// this user's that hold a PDF document (or nothing yet), whose process is gone and which no
/// writer holds locked. Returns how many.
int removeStalePartFiles(const std::string& folder);

}  // namespace platform
