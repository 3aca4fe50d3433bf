#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "documents/page_ranges.h"
#include "settings/listing_settings.h"

/// A font asked for on the command line: "FACE [SIZE] [bold] [italic]".
struct FontChoice {
    std::string face;
    std::optional<int> points;  ///< character height in points; the stored size when absent
    bool bold = false;
    bool italic = false;
    bool operator==(const FontChoice&) const = default;
};

/// What the command line asks of one run of the listing printer. The layout options change
/// this run only; nothing of them is ever written to the settings file.
struct RunOptions {
    bool batch = false;
    bool help = false;
    bool version = false;
    bool listPrinters = false;
    bool listLanguages = false;
    std::vector<std::string> files;  ///< files and patterns in order; "-" is standard input

    std::optional<std::string> output;   ///< -o: one PDF of every listing; "-" is stdout
    std::optional<std::string> printer;  ///< -P: a printer by its name
    std::vector<std::pair<std::string, std::string>> jobOptions;  ///< --option KEY=VALUE
    std::optional<int> copies;
    std::optional<std::string> settingsFile;  ///< --settings: read, never written

    bool contents = false;                       ///< --toc: contents pages first (with -o)
    std::optional<documents::PageRanges> pages;  ///< --pages: the pages to print
    std::optional<int> pagesPerSheet;            ///< --nup: 2 or 4
    bool recursive = false;                      ///< -r: folders print the files of their tree
    std::optional<std::string> filesFrom;        ///< --files-from: a list of files; "-" stdin
    bool nullSeparated = false;                  ///< -0: the list's names end with NUL

    std::optional<int> columns;
    std::optional<int> tabs;
    std::optional<bool> landscape;
    std::optional<FontChoice> font;
    std::optional<bool> lineNumbers;
    std::optional<bool> header;
    std::optional<std::string> timeFormat;
    std::optional<int> paperSize;         ///< a paper code of the printer records
    std::optional<std::string> encoding;  ///< as normalEncoding gives it: "" is ASCII
    std::optional<bool> wrap;
    std::optional<bool> formFeed;
    bool force = false;  ///< print files that look binary
    std::optional<bool> highlight;
    bool highlightMono = false;           ///< --highlight=mono
    std::optional<std::string> language;  ///< --language, a known language's name

    /// True when an option that only a print run uses was given (it implies --batch).
    bool printOptionGiven() const;
};

/// The result of reading a command line: the options, or why they cannot be used.
struct ParsedCommandLine {
    RunOptions options;
    std::string error;  ///< a usage error for the user, empty when the line was understood
};

/// Reads `arguments` (without the program's name) the GNU way: long options as `--name=value`
/// or `--name value` and abbreviated to any unique prefix, short ones as `-o value` or
/// `-ovalue`, options and files in any order, `--` ending the options and `-` naming
/// standard input. Every value is checked here, so that a bad one stops the run before
/// anything prints.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

/// Reads a --font value: a face, then optionally a size in points and the words "bold" and
/// "italic"; nothing when the value holds no face or a size that is no whole number of
/// points from 1 to 1000.
std::optional<FontChoice> parseFontChoice(const std::string& value);

/// The languages --language takes, one a line: its name, title and the file names it is
/// told from.
std::string languageList();

/// `settings` with the layout options of `options` put in for this run.
void applyRunOptions(const RunOptions& options, ListingSettings& settings);
