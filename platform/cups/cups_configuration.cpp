#include "platform/cups/cups_configuration.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/system/files.h"

namespace platform::cups {

namespace {

constexpr const char* kFileNames[] = {"client.conf", "lpoptions"};

// The folder libcups takes the user's files from: ~/.cups by $HOME, as libcups finds it.
std::string userFolder() {
    const char* home = std::getenv("HOME");
    return home && *home == '/' ? std::string(home) + "/.cups" : std::string();
}

std::string serverRoot() {
    const char* root = std::getenv("CUPS_SERVERROOT");
    return root && *root ? root : "/etc/cups";
}

// A private folder that holds, under `name`, links to every entry of `folder` but the
// `skipped` ones, and links for the configuration files not made yet, so that libcups finds
// them once they are. Returns the folder made, or empty when it cannot be.
std::string shadowFolder(const std::string& base, const std::string& name,
                         const std::string& folder, const std::set<std::string>& skipped) {
    const std::string shadow = base + "/" + name;
    if (::mkdir(shadow.c_str(), 0700) != 0 && errno != EEXIST) return {};
    std::set<std::string> names(std::begin(kFileNames), std::end(kFileNames));
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) names.insert(entry->d_name);
        ::closedir(dir);
    }
    for (const std::string& entry : names) {
        if (entry == "." || entry == ".." || skipped.count(entry)) continue;
        (void)::symlink((folder + "/" + entry).c_str(), (shadow + "/" + entry).c_str());
    }
    return shadow;
}

// Removes the private folder `path` and the links in it.
void removeShadow(const std::string& path) {
    if (DIR* dir = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            const std::string inner = path + "/" + name;
            struct stat st;
            if (::lstat(inner.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                removeShadow(inner);
            else
                ::unlink(inner.c_str());
        }
        ::closedir(dir);
    }
    ::rmdir(path.c_str());
}

// The private folder of this process, removed when it exits.
std::string g_base;

void removeBase() {
    if (!g_base.empty()) removeShadow(g_base);
}

// The HOME that points libcups at a private ~/.cups; empty when the user's folder is fine.
std::string g_shadowHome;
std::recursive_mutex g_mutex;

// Looks at the files once a process: says which are ignored, and sets up the private
// folders libcups reads instead.
void prepare() {
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string user = userFolder();
        const std::string root = serverRoot();
        const std::vector<UnusableFile> unusable = unusableConfigurationFiles(user, root);
        if (unusable.empty()) return;
        std::set<std::string> userSkipped, rootSkipped;
        for (const UnusableFile& file : unusable) {
            std::fprintf(stderr, "%s: %s: %s; it is ignored\n", program_invocation_short_name,
                         file.path.c_str(), file.reason.c_str());
            const size_t slash = file.path.rfind('/');
            const std::string name = file.path.substr(slash + 1);
            (file.path.compare(0, slash, user) == 0 && !user.empty() ? userSkipped : rootSkipped)
                .insert(name);
        }
        std::string base = temporaryFolder() + "/cups-config-XXXXXX";
        if (!::mkdtemp(base.data())) return;
        g_base = base;
        std::atexit(removeBase);
        if (!rootSkipped.empty()) {
            // libcups keeps the folder it reads the system's files from: set for good.
            const std::string shadow = shadowFolder(base, "server", root, rootSkipped);
            if (!shadow.empty()) ::setenv("CUPS_SERVERROOT", shadow.c_str(), 1);
        }
        if (!userSkipped.empty() && ::mkdir((base + "/home").c_str(), 0700) == 0 &&
            !shadowFolder(base + "/home", ".cups", user, userSkipped).empty())
            g_shadowHome = base + "/home";
    });
}

}  // namespace

std::vector<UnusableFile> unusableConfigurationFiles(const std::string& userFolder,
                                                     const std::string& serverRoot) {
    std::vector<UnusableFile> unusable;
    for (const std::string& folder : {userFolder, serverRoot}) {
        if (folder.empty()) continue;
        for (const char* name : kFileNames) {
            const std::string path = folder + "/" + name;
            struct stat st;
            // A file that cannot be reached cannot be opened either: libcups goes without it.
            if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) continue;
            unusable.push_back(
                {path, S_ISDIR(st.st_mode) ? errorText(EISDIR) : notRegularReason(st.st_mode)});
        }
    }
    return unusable;
}

SafeConfiguration::SafeConfiguration() {
    prepare();
    if (g_shadowHome.empty()) return;
    // HOME is lent to libcups only while it reads the user's files: everything else goes on
    // finding the user's own folder.
    g_mutex.lock();
    if (const char* home = std::getenv("HOME")) m_oldHome = home;
    ::setenv("HOME", g_shadowHome.c_str(), 1);
    m_homeChanged = true;
}

SafeConfiguration::~SafeConfiguration() {
    if (!m_homeChanged) return;
    if (m_oldHome)
        ::setenv("HOME", m_oldHome->c_str(), 1);
    else
        ::unsetenv("HOME");
    g_mutex.unlock();
}

}  // namespace platform::cups
