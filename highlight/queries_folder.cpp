/*
 * Finds the highlight queries folder by testing candidate folders in turn for one marker file,
 * c/highlights.scm. The environment variable decides alone when set; otherwise the folder relative
 * to the running program is tried, then the build tree's, and an empty string means none held the
 * marker.
 */
#include "highlight/queries_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace highlight {

namespace {

// An empty folder is rejected before stat, so the marker is never looked for at the filesystem
// root.
bool holdsQueries(const std::string& folder) {
    struct stat st;
    return !folder.empty() && ::stat((folder + "/c/highlights.scm").c_str(), &st) == 0;
}

// The folder of the running program; empty when it cannot be told.
std::string programFolder() {
    std::vector<char> path(4096);
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return {};
    std::string program(path.data(), std::size_t(n));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

}  // namespace

std::string queriesFolder() {
    if (const char* env = std::getenv("REAMWISE_QUERIES"); env && *env)
        return holdsQueries(env) ? std::string(env) : std::string();
    const std::string installed = programFolder() + "/../" REAMWISE_DATA_DIR "/reamwise/queries";
    if (holdsQueries(installed)) return installed;
    const std::string built = REAMWISE_BUILD_QUERIES;
    return holdsQueries(built) ? built : std::string();
}

}  // namespace highlight
