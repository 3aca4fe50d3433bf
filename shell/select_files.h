#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The Select dialog's file types: pairs of description and patterns ("*.cpp;*.h"),
/// separated by bars; the first pair is selected at the start.
constexpr std::string_view kSelectFilters =
    "C++ Files|*.cpp;*.h|Text Files|*.txt|Windows Source Files|*.c*;*.h*;*.rc;*.def;*.dlg|"
    "All Files (*.*)|*.*||";

/// The extension a typed name without one gets.
constexpr std::string_view kSelectDefaultExtension = "cpp";

/// One file type of the Select dialog.
struct FileFilter {
    std::string description;
    std::vector<std::string> patterns;
    bool operator==(const FileFilter&) const = default;
};

/// The pairs of a bar-separated filter list, up to the empty pair that ends it.
std::vector<FileFilter> parseFilterList(std::string_view filters);

/// The full paths of the files chosen in the Select dialog, each as the dialog returned it
/// (absolute, or relative to the current folder), resolved by PathExpander::resolveExisting.
/// Names that no longer lead to anything are skipped. Blanks in names are kept.
std::vector<std::string> getFullPaths(const std::vector<std::string>& chosen);
