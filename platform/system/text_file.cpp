#include "platform/system/text_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/system/file_error.h"
#include "platform/system/files.h"

namespace platform {

namespace {

// True when the open file belongs to one of the kernel's own file systems, whose files show
// no size however much they hold.
bool kernelFile(int fd) {
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (fs.f_type) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
}

}  // namespace

TextFile::TextFile(const std::string& path) : m_path(path) {
    struct stat st;
    m_fd = openRegularFile(path, st);  // never waits on a FIFO or a device
    m_size = std::uint64_t(st.st_size);
    m_modified = st.st_mtim.tv_sec;
    m_modifiedNs = st.st_mtim.tv_nsec;
    // A file is read as it was when opened, an empty one as empty; only the kernel's own
    // files, which show no size, are read to their end as they come.
    m_snapshot = !(m_size == 0 && kernelFile(m_fd));
}

TextFile::~TextFile() {
    if (m_fd >= 0) ::close(m_fd);
}

void TextFile::checkUnchanged() const {
    struct stat st;
    if (::fstat(m_fd, &st) != 0) {
        int code = errno;
        throw FileError(m_path, code, errorText(code));
    }
    if (std::uint64_t(st.st_size) != m_size || st.st_mtim.tv_sec != m_modified ||
        st.st_mtim.tv_nsec != m_modifiedNs)
        throw FileError(m_path, 0, "the file changed while it was being read");
}

bool TextFile::fill() {
    if (m_snapshot) {
        if (m_read >= m_size) return false;  // what was added since the opening is not read
        if (m_read > 0) checkUnchanged();    // the next part must belong to the same version
    }
    for (;;) {
        ssize_t n = ::read(m_fd, m_buf, sizeof m_buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int code = errno;
            throw FileError(m_path, code, errorText(code));
        }
        if (m_snapshot && n == 0 && m_read < m_size) checkUnchanged();  // cut short?
        if (m_snapshot && m_read + std::uint64_t(n) > m_size) n = ssize_t(m_size - m_read);
        m_read += std::uint64_t(n);
        m_pos = 0;
        m_len = std::size_t(n);
        return n > 0;
    }
}

int TextFile::peek() {
    if (m_ended) return -1;
    if (m_pos == m_len && !fill()) {
        m_ended = true;
        return -1;
    }
    return static_cast<unsigned char>(m_buf[m_pos]);
}

int TextFile::next() {
    int c = peek();
    if (c >= 0) {
        ++m_pos;
        ++m_consumed;
    }
    return c;
}

std::string_view TextFile::firstBlock() {
    if (m_consumed == 0 && m_pos == 0 && m_len == 0 && !m_ended) peek();
    return std::string_view(m_buf, m_read <= sizeof m_buf ? m_len : 0);
}

bool TextFile::readLine(char* buffer, std::size_t limit) {
    return readLinePart(buffer, limit) > 0;
}

std::size_t TextFile::readLinePart(char* buffer, std::size_t limit) {
    std::size_t count = 0;
    while (count + 1 < limit && peek() >= 0) {
        // The buffered run up to the first line feed or carriage return goes at once.
        const char* start = m_buf + m_pos;
        const std::size_t room = std::min(m_len - m_pos, limit - 1 - count);
        const char* feed = static_cast<const char*>(std::memchr(start, '\n', room));
        const std::size_t span = feed ? std::size_t(feed - start) + 1 : room;
        const char* cr = static_cast<const char*>(std::memchr(start, '\r', span));
        const std::size_t n = cr ? std::size_t(cr - start) : span;
        std::memcpy(buffer + count, start, n);
        count += n;
        m_pos += n;
        m_consumed += n;
        if (cr) {
            // A carriage return before a line feed reads as the line feed alone; the line feed
            // may be in the next block.
            int c = next();
            if (peek() == '\n') c = next();
            buffer[count++] = char(c);
            if (c == '\n') break;
        } else if (feed) {
            break;
        }
    }
    if (limit > 0) buffer[count] = '\0';
    return count;
}

std::size_t TextFile::readText(char* buffer, std::size_t size) {
    std::size_t count = 0;
    while (count < size && peek() >= 0) {
        // Whole runs of the buffer up to the next carriage return go at once.
        const char* start = m_buf + m_pos;
        const char* end = start + std::min(m_len - m_pos, size - count);
        const char* stop =
            static_cast<const char*>(std::memchr(start, '\r', std::size_t(end - start)));
        if (stop == nullptr) stop = end;
        const std::size_t n = std::size_t(stop - start);
        std::memcpy(buffer + count, start, n);
        count += n;
        m_pos += n;
        m_consumed += n;
        if (stop < end && *stop == '\r') {
            int c = next();
            if (peek() == '\n') c = next();
            buffer[count++] = char(c);
        }
    }
    return count;
}

}  // namespace platform
