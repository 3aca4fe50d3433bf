/*
 * Splits a buffer of file names into a list, by line feeds or by NUL bytes.
 */
#include "documents/file_list.h"

namespace documents {

std::vector<std::string> splitFileList(std::string_view text, bool nullSeparated) {
    const char end = nullSeparated ? '\0' : '\n';
    std::vector<std::string> names;
    // A last name without a terminator is still taken, and consecutive terminators give empty
    // names that are dropped.
    for (size_t start = 0; start < text.size();) {
        size_t stop = text.find(end, start);
        if (stop == std::string_view::npos) stop = text.size();
        std::string_view name = text.substr(start, stop - start);
        start = stop + 1;
        // The carriage return is removed only in line mode, so CRLF lists give plain names while
        // NUL lists keep every byte.
        if (!nullSeparated && !name.empty() && name.back() == '\r') name.remove_suffix(1);
        if (!name.empty()) names.emplace_back(name);
    }
    return names;
}

}  // namespace documents
