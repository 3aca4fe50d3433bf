/*
 * Remembers a file's stamp and compares each new look with the last one.
 */
#include "preview/file_watch.h"

void FileWatch::watch(const std::string& path) {
    m_path = path;
    m_stamp = platform::fileStamp(path);
}

FileChange FileWatch::check() {
    const std::optional<platform::FileStamp> now = platform::fileStamp(m_path);
    const std::optional<platform::FileStamp> before = m_stamp;
    // The stamp is replaced even when the file is gone, so its return reports Changed.
    m_stamp = now;
    if (!now) return FileChange::Gone;
    return now == before ? FileChange::Same : FileChange::Changed;
}
