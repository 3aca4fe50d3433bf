/*
 * Turns the Select dialog's bar-separated filter string into FileFilter records, and turns the
 * names the dialog returns into full paths of files that still exist.
 */
#include "shell/select_files.h"

#include "queue/path_expander.h"

std::vector<FileFilter> parseFilterList(std::string_view filters) {
    std::vector<FileFilter> result;
    // next() returns the text up to the next bar and consumes it with the bar; with no bar left it
    // consumes the rest.
    auto next = [&filters]() {
        const size_t bar = filters.find('|');
        std::string_view part = filters.substr(0, bar);
        filters.remove_prefix(bar == std::string_view::npos ? filters.size() : bar + 1);
        return part;
    };
    while (!filters.empty()) {
        const std::string_view description = next();
        // An empty description ends the list, as in the closing "||" of kSelectFilters.
        if (description.empty()) break;
        std::string_view patterns = next();
        FileFilter filter{std::string(description), {}};
        while (!patterns.empty()) {
            const size_t semi = patterns.find(';');
            // Empty patterns are skipped, so "*.c;;*.h;" gives "*.c" and "*.h". A description with
            // no pattern part still gives a filter with no patterns.
            if (semi != 0) filter.patterns.emplace_back(patterns.substr(0, semi));
            if (semi == std::string_view::npos) break;
            patterns.remove_prefix(semi + 1);
        }
        result.push_back(std::move(filter));
    }
    return result;
}

std::vector<std::string> getFullPaths(const std::vector<std::string>& chosen) {
    std::vector<std::string> paths;
    for (const std::string& name : chosen)
        if (auto full = PathExpander::resolveExisting(name)) paths.push_back(std::move(*full));
    return paths;
}
