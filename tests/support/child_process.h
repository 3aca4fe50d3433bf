#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

/// True when process `pid` has a file open in `folder`: a document it writes there.
inline bool writingInto(pid_t pid, const std::string& folder) {
    std::error_code ignored;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& fd : std::filesystem::directory_iterator(fds, ignored))
        if (std::filesystem::read_symlink(fd.path(), ignored).string().rfind(folder + "/", 0) == 0)
            return true;
    return false;
}

/// Waits up to 60 s for `done`, checking every millisecond; returns whether it came true.
inline bool waitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
