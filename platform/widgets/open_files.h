// The open-files dialog.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace platform {

/// One file type of an open dialog: a description and its wildcard patterns.
struct OpenFilter {
    std::string description;
    std::vector<std::string> patterns;
};

/// What an open-files dialog asks for.
struct OpenFilesRequest {
    std::vector<OpenFilter> filters;  ///< the first is selected at the start
    std::string defaultExtension;     ///< given to a typed name without one
    std::string folder;               ///< where the dialog starts
};

/// A filter as the Qt dialog takes it: "Description (pattern pattern)". The platform's
/// "*.*" matches names without an extension too, so it becomes "*"; a description that
/// already names its patterns in parentheses is kept as it is.
QString qtFilterText(const OpenFilter& filter);

/// Runs a modal dialog that chooses several existing files. The full paths chosen, in the
/// order the dialog lists them; nothing when cancelled.
std::optional<std::vector<std::string>> chooseOpenFiles(QWidget* parent,
                                                        const OpenFilesRequest& request);

}  // namespace platform
