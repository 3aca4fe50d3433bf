// Paths and patterns: splitting and merging give the path back, full paths are clean and
// stable, wildcard matching agrees with a plain reference matcher, and expanding any pattern
// over a small fixed folder finds only regular, visible files that the pattern names.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/system/paths.h"
#include "queue/path_expander.h"

namespace {

std::string g_folder;

void makeFolder() {
    // tools/fuzz names a folder in its build folder, made afresh each run, so that a run that
    // stops on a finding leaves nothing behind elsewhere; else a new one that goes at exit.
    if (const char* given = std::getenv("REAMWISE_FUZZ_FOLDER"); given && *given == '/') {
        g_folder = given;
        std::filesystem::remove_all(g_folder);
        std::filesystem::create_directories(g_folder);
    } else {
        char pattern[] = "/tmp/reamwise-fuzz-XXXXXX";
        g_folder = ::mkdtemp(pattern);
        std::atexit([] { std::filesystem::remove_all(g_folder); });
    }
    for (const char* name :
         {"a.c", "b.c", "main.cpp", "readme", "readme.txt", "Makefile", "Makefile.am", ".hidden.c",
          "name with space.txt", "sub/x.h", "sub/.y.h", "dir.c/inner.c"}) {
        std::filesystem::path path = std::filesystem::path(g_folder) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "x\n";
    }
    std::filesystem::create_symlink("a.c", g_folder + "/link.c");
    std::filesystem::create_symlink("nowhere", g_folder + "/dangling.c");
}

// The bytes of the UTF-8 character at `at` in `name`: a lead byte and the continuation bytes
// its value calls for, or 1 for a byte that starts no complete character.
size_t characterBytes(std::string_view name, size_t at) {
    const auto lead = static_cast<unsigned char>(name[at]);
    size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (at + length > name.size()) return 1;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(name[at + i]) & 0xC0) != 0x80) return 1;
    return length;
}

// "*" any run of characters, "?" any one character, and a pattern ending in ".*" also takes a
// name with no dot at all: matching by the book, by trying every split between characters.
bool reference(std::string_view name, std::string_view pattern) {
    std::vector<std::vector<char>> memo(name.size() + 1, std::vector<char>(pattern.size() + 1, -1));
    auto match = [&](auto& self, size_t n, size_t p) -> bool {
        char& m = memo[n][p];
        if (m >= 0) return m;
        if (p == pattern.size()) return m = n == name.size();
        if (n < name.size() && pattern[p] == '*')
            return m = self(self, n, p + 1) || self(self, n + characterBytes(name, n), p);
        if (pattern[p] == '*') return m = self(self, n, p + 1);
        if (n < name.size() && pattern[p] == '?')
            return m = self(self, n + characterBytes(name, n), p + 1);
        return m = n < name.size() && pattern[p] == name[n] && self(self, n + 1, p + 1);
    };
    if (match(match, 0, 0)) return true;
    if (pattern.size() < 2 || pattern.substr(pattern.size() - 2) != ".*" ||
        name.find('.') != std::string_view::npos)
        return false;
    std::string_view stem = pattern.substr(0, pattern.size() - 2);
    memo.assign(name.size() + 1, std::vector<char>(stem.size() + 1, -1));
    pattern = stem;
    return match(match, 0, 0);
}

// Absolute, no empty, "." or ".." component.
bool clean(const std::string& full) {
    const std::string padded = full + "/";
    return !full.empty() && full.front() == '/' && full.find("//") == std::string::npos &&
           padded.find("/./") == std::string::npos && padded.find("/../") == std::string::npos;
}

void checkPaths(const std::string& path, const std::string& base) {
    platform::PathParts parts = platform::splitPath(path);
    FUZZ_CHECK(platform::mergePath(parts) == path);
    FUZZ_CHECK(parts.dir.empty() || parts.dir.back() == '/');
    FUZZ_CHECK((parts.name + parts.ext).find('/') == std::string::npos);
    FUZZ_CHECK(parts.ext.empty() || parts.ext.front() == '.');

    auto full = platform::fullPath(path, base);
    if (!full) {
        FUZZ_CHECK(path.empty() || path.front() != '/');
        return;
    }
    FUZZ_CHECK(clean(*full));
    FUZZ_CHECK(platform::fullPath(*full, "") == full);
}

void checkExpansion(const std::string& pattern, bool absolute) {
    // Relative to the folder, or made absolute with no base folder at all.
    const std::string base = absolute ? std::string() : g_folder;
    const std::string argument = absolute ? g_folder + "/" + pattern : pattern;
    // The name as the kernel reads it: a ".." after a link stays and is not followed here.
    auto full = platform::absolutePath(argument, base);
    if (!full || full->rfind(g_folder + "/", 0) != 0 ||
        (*full + "/").find("/../") != std::string::npos)
        return;  // stays in the fixed folder
    const std::vector<std::string> found = PathExpander(base).expandPattern(argument);

    if (platform::isRegularFile(*full) && full->back() != '/') {
        FUZZ_CHECK(found == std::vector<std::string>{*full});
        return;
    }
    platform::PathParts parts = platform::splitPath(pattern);
    const std::string wanted =
        (parts.name.empty() ? "*" : parts.name) + (parts.ext.empty() ? ".*" : parts.ext);
    std::set<std::string> seen;
    for (const std::string& path : found) {
        FUZZ_CHECK(seen.insert(path).second);
        FUZZ_CHECK(platform::absolutePath(path, "") == path);
        FUZZ_CHECK(path.rfind(g_folder + "/", 0) == 0);
        FUZZ_CHECK(platform::isRegularFile(path));
        const std::string title(platform::fileTitle(path));
        FUZZ_CHECK(!title.empty() && title.front() != '.');
        FUZZ_CHECK(reference(title, wanted));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    makeFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const bool absolute = in.ConsumeBool();
    // Names and patterns come as C strings (arguments, dialog results): no NUL inside.
    const std::string name = in.ConsumeRandomLengthString(40).c_str();
    const std::string pattern = in.ConsumeRandomLengthString(40).c_str();
    const std::string base = in.ConsumeBool() ? "/b/c" : "";

    FUZZ_CHECK(platform::wildcardMatch(name, pattern) == reference(name, pattern));
    FUZZ_CHECK(platform::wildcardMatch(pattern, pattern));
    checkPaths(pattern, base);
    checkPaths(name, base);
    checkExpansion(pattern, absolute);
    return 0;
}
