#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

/// A small tmpfs of `bytes` mounted on a fresh folder for one test and unmounted afterwards:
/// a disk that fills up, or that turns read-only, in the middle of a write. Mounting needs
/// the right to mount; mounted() says whether it was granted.
class TmpfsMount {
  public:
    explicit TmpfsMount(std::size_t bytes) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "reamwise-tmpfs-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        m_path = pattern;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        m_mounted = ::mount("tmpfs", m_path.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~TmpfsMount() {
        if (m_mounted) ::umount2(m_path.c_str(), MNT_DETACH);
        if (!m_path.empty()) ::rmdir(m_path.c_str());
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    /// Remounts the folder read-only: every later write to it fails with EROFS.
    bool makeReadOnly() {
        return ::mount("tmpfs", m_path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

  private:
    std::string m_path;
    bool m_mounted = false;
};
