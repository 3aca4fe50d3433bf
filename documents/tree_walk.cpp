/*
 * Lists the regular files under a root, depth first. listTree builds one TreeWalker over a fresh
 * listing and visits the root. visit stats each path: files go into the listing, and folders go to
 * walkFolder, which reads the folder's names, sorts them and visits each in turn. m_walked holds
 * the identity of every folder entered so far, so no folder is walked twice. m_open holds the
 * chain of folders now open, which lets a repeated folder be told apart as a loop or as a second
 * path. Notes are appended in the order they are met.
 */
#include "documents/tree_walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

namespace documents {

namespace {

using FolderId = std::pair<dev_t, ino_t>;

class TreeWalker {
  public:
    explicit TreeWalker(TreeListing& listing) : m_listing(listing) {}

    void visit(const std::string& path) {
        struct stat status {};
        // stat follows links, so a link to a folder is walked like the folder itself, and a link
        // that leads nowhere fails here and is noted as a fault.
        if (::stat(path.c_str(), &status) != 0) {
            note(path, std::strerror(errno), true);
            return;
        }
        if (S_ISREG(status.st_mode)) {
            m_listing.files.push_back({path, platform::identityOf(status)});
        } else if (S_ISDIR(status.st_mode)) {
            walkFolder(path, {status.st_dev, status.st_ino});
        } else {
            note(path, "not a regular file, skipped", false);
        }
    }

  private:
    void walkFolder(const std::string& path, FolderId id) {
        // A folder is known by its device and inode, whatever path reached it; insert returns
        // false in second when that pair was already walked.
        if (!m_walked.insert(id).second) {
            const bool above = std::find(m_open.begin(), m_open.end(), id) != m_open.end();
            note(path,
                 above ? "a link back to a folder above it, not followed"
                       : "a folder already printed through another path, not printed again",
                 false);
            return;
        }
        DIR* folder = ::opendir(path.c_str());
        if (!folder) {
            note(path, std::strerror(errno), true);
            return;
        }
        std::vector<std::string> names;
        // readdir returns null both at the end and on an error; errno is cleared before each call
        // so that only a real error leaves it nonzero.
        errno = 0;
        while (const dirent* entry = ::readdir(folder)) {
            // This drops ".", ".." and hidden names; the root itself never passes through this
            // test.
            if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
            errno = 0;
        }
        const int readError = errno;
        ::closedir(folder);
        if (readError != 0) note(path, std::strerror(readError), true);
        // Sorting makes the order independent of the order readdir returns.
        std::sort(names.begin(), names.end());
        // "docs" gives "docs/", while "/" and "docs/" are kept as they are, so joined paths never
        // double the slash.
        const std::string prefix = path.empty() || path.back() == '/' ? path : path + "/";
        // Pushed before the entries are visited and popped after, so m_open is exactly the chain
        // from the root down to this folder.
        m_open.push_back(id);
        for (const std::string& name : names) visit(prefix + name);
        m_open.pop_back();
    }

    void note(const std::string& path, std::string text, bool fault) {
        m_listing.notes.push_back({path, std::move(text), fault});
    }

    TreeListing& m_listing;
    std::set<FolderId> m_walked;
    std::vector<FolderId> m_open;  // the folders from the root down to the one being walked
};

}  // namespace

TreeListing listTree(const std::string& root) {
    TreeListing listing;
    TreeWalker(listing).visit(root);
    return listing;
}

}  // namespace documents
