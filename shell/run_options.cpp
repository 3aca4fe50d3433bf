/*
 * Turns the command line into RunOptions, and later lays its layout options over ListingSettings.
 * parseCommandLine gives the arguments to getopt_long with the kLongOptions table. It hands each
 * option code and value to takeOption, which checks the value and sets one RunOptions field. It
 * then collects the leftover words as files and asks conflictBetween about options that clash, and
 * the first error from any of these steps ends the parse. applyRunOptions copies only the fields
 * the user gave, so an option left out keeps the value from the settings.
 */
#include "shell/run_options.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "highlight/language.h"
#include "listing/time_stamp.h"
#include "platform/printing/font_request.h"
#include "platform/printing/printer_records.h"

namespace {

// Identifiers of the long options that have no short form.
enum Option : int {
    // The codes start at 1000 so that getopt_long can return them beside the short option
    // characters ('h', 'o', 'P', 'r', '0') without a clash.
    kBatch = 1000,
    kVersion,
    kListPrinters,
    kOption,
    kCopies,
    kSettings,
    kColumns,
    kTabs,
    kLandscape,
    kPortrait,
    kFont,
    kLineNumbers,
    kNoLineNumbers,
    kHeader,
    kNoHeader,
    kTimeFormat,
    kPaper,
    kEncoding,
    kWrap,
    kNoWrap,
    kFormFeed,
    kNoFormFeed,
    kForce,
    kHighlight,
    kNoHighlight,
    kLanguage,
    kListLanguages,
    kToc,
    kPages,
    kNup,
    kFilesFrom,
};

// getopt_long needs the all-zero entry at the end to find where the table stops. An
// optional_argument such as --highlight takes its value only in the --highlight=mono form;
// "--highlight mono" leaves mono as a file.
constexpr struct option kLongOptions[] = {
    {"batch", no_argument, nullptr, kBatch},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"output", required_argument, nullptr, 'o'},
    {"printer", required_argument, nullptr, 'P'},
    {"list-printers", no_argument, nullptr, kListPrinters},
    {"option", required_argument, nullptr, kOption},
    {"copies", required_argument, nullptr, kCopies},
    {"settings", required_argument, nullptr, kSettings},
    {"columns", required_argument, nullptr, kColumns},
    {"tabs", required_argument, nullptr, kTabs},
    {"landscape", no_argument, nullptr, kLandscape},
    {"portrait", no_argument, nullptr, kPortrait},
    {"font", required_argument, nullptr, kFont},
    {"line-numbers", no_argument, nullptr, kLineNumbers},
    {"no-line-numbers", no_argument, nullptr, kNoLineNumbers},
    {"header", no_argument, nullptr, kHeader},
    {"no-header", no_argument, nullptr, kNoHeader},
    {"time-format", required_argument, nullptr, kTimeFormat},
    {"paper", required_argument, nullptr, kPaper},
    {"encoding", required_argument, nullptr, kEncoding},
    {"wrap", no_argument, nullptr, kWrap},
    {"no-wrap", no_argument, nullptr, kNoWrap},
    {"form-feed", no_argument, nullptr, kFormFeed},
    {"no-form-feed", no_argument, nullptr, kNoFormFeed},
    {"force", no_argument, nullptr, kForce},
    {"highlight", optional_argument, nullptr, kHighlight},
    {"no-highlight", no_argument, nullptr, kNoHighlight},
    {"language", required_argument, nullptr, kLanguage},
    {"list-languages", no_argument, nullptr, kListLanguages},
    {"toc", no_argument, nullptr, kToc},
    {"pages", required_argument, nullptr, kPages},
    {"nup", required_argument, nullptr, kNup},
    {"recursive", no_argument, nullptr, 'r'},
    {"files-from", required_argument, nullptr, kFilesFrom},
    {"null", no_argument, nullptr, '0'},
    {nullptr, 0, nullptr, 0},
};

// The short options; the leading '+' is not used, so files and options may come in any
// order, and the ':' makes a missing value its own answer.
constexpr const char* kShortOptions = ":ho:P:r0";

// Columns, tabs and the like are kept in 16 bits, as the settings file keeps them.
constexpr int kMaxSetting = 32767;
// Bounds checked by takeOption (--copies) and by parseFontChoice (the size word).
constexpr int kMaxCopies = 999;
constexpr int kMaxFontPoints = 1000;
// The longest time format the settings file holds.
constexpr size_t kMaxTimeFormat = 259;

// A whole number from `low` to `high`, written in decimal with nothing around it.
std::optional<int> wholeNumber(std::string_view text, int low, int high) {
    // from_chars takes no blanks and no '+' sign, and it reports a value too large for int as an
    // error, so " 5", "+5" and "99999999999" all give nothing. "007" gives 7.
    int value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The check that end reached the last character refuses trailing text: "12x" parses 12 but
    // stops at 'x', so it gives nothing.
    if (text.empty() || fault != std::errc() || end != text.data() + text.size() || value < low ||
        value > high)
        return std::nullopt;
    return value;
}

std::string lower(std::string text) {
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values;
    // those bytes come back unchanged.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// How the option that getopt_long is looking at was written, for messages.
std::string optionName(int code, int longIndex) {
    // getopt_long sets longIndex only for a long option, so the caller resets it to -1 before each
    // call. An abbreviation such as --out is named here by its full name, --output.
    if (longIndex >= 0) return std::string("--") + kLongOptions[longIndex].name;
    return std::string("-") + char(code);
}

// The names --language takes, comma-separated.
std::string languageNames() {
    std::string names;
    // The names go in the order highlight::languages() gives them, joined as "a, b, c".
    for (const highlight::Language& l : highlight::languages())
        names += (names.empty() ? "" : ", ") + std::string(l.name);
    return names;
}

// Applies one option with its value; the usage error when the value cannot be used.
std::string takeOption(RunOptions& o, int code, const std::string& name, const char* arg) {
    // arg is null for an option that takes no value and for --highlight given without one; value
    // is then empty.
    const std::string value = arg ? arg : "";
    // On failure the field is left empty rather than keeping an earlier value, and the message
    // repeats what was typed. For example, --copies 0 gives "--copies takes a whole number from 1
    // to 999, not '0'".
    auto number = [&](std::optional<int>& field, int low, int high) -> std::string {
        field = wholeNumber(value, low, high);
        if (field) return {};
        return name + " takes a whole number from " + std::to_string(low) + " to " +
               std::to_string(high) + ", not '" + value + "'";
    };
    switch (code) {
        case kBatch:
            o.batch = true;
            return {};
        case 'h':
            o.help = true;
            return {};
        case kVersion:
            o.version = true;
            return {};
        case 'o':
            if (value.empty()) return name + " needs a file name, or - for standard output";
            o.output = value;
            return {};
        case 'P':
            if (value.empty()) return name + " needs a printer's name";
            o.printer = value;
            return {};
        case kListPrinters:
            o.listPrinters = true;
            return {};
        case kOption: {
            // The key ends at the first '=', and everything after it is the value, so "sides=a=b"
            // keeps "a=b". A value without '=' is refused, but an empty value after '=' is taken.
            // Each --option adds a pair, and the same key may repeat.
            const size_t eq = value.find('=');
            const std::string key = value.substr(0, eq);
            const bool keyOk =
                !key.empty() && key.find_first_not_of(
                                    "abcdefghijklmnopqrstuvwxyz"
                                    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.") == std::string::npos;
            if (eq == std::string::npos || !keyOk)
                return name + " takes KEY=VALUE (for example sides=two-sided-long-edge), not '" +
                       value + "'";
            o.jobOptions.emplace_back(key, value.substr(eq + 1));
            return {};
        }
        case kCopies:
            return number(o.copies, 1, kMaxCopies);
        case kSettings:
            if (value.empty()) return name + " needs a file name";
            o.settingsFile = value;
            return {};
        case kColumns:
            return number(o.columns, 1, kMaxSetting);
        case kTabs:
            return number(o.tabs, 1, kMaxSetting);
        case kLandscape:
        case kPortrait:
            // One field serves both spellings, so the last of --landscape and --portrait wins. The
            // same holds for the other yes/no pairs below.
            o.landscape = code == kLandscape;
            return {};
        case kFont:
            o.font = parseFontChoice(value);
            if (o.font) return {};
            return name + " takes \"FACE SIZE\" with the size in points (1 to " +
                   std::to_string(kMaxFontPoints) + ") and optionally bold or italic, not '" +
                   value + "'";
        case kLineNumbers:
        case kNoLineNumbers:
            o.lineNumbers = code == kLineNumbers;
            return {};
        case kHeader:
        case kNoHeader:
            o.header = code == kHeader;
            return {};
        case kTimeFormat:
            if (value.size() > kMaxTimeFormat)
                return name + " is longer than " + std::to_string(kMaxTimeFormat) + " characters";
            if (const std::string why = timeFormatProblem(value); !why.empty())
                return name + " '" + value + "': " + why;
            o.timeFormat = value;
            return {};
        case kPaper:
            // A code of 0 is taken as an unknown name.
            if (int paper = platform::paperSizeFromName(value)) {
                o.paperSize = paper;
                return {};
            }
            return name + " takes a4, letter, legal, a3 or a5, not '" + value + "'";
        case kEncoding: {
            // An empty value is refused here, even though normalEncoding may map other names to
            // "", which stands for ASCII.
            std::string encoding = normalEncoding(value);
            if (value.empty() || !encodingUsable(encoding))
                return name + ": iconv knows no encoding called '" + value +
                       "' (iconv --list lists those it knows; auto finds it file by file)";
            o.encoding = std::move(encoding);
            return {};
        }
        case kWrap:
        case kNoWrap:
            o.wrap = code == kWrap;
            return {};
        case kFormFeed:
        case kNoFormFeed:
            o.formFeed = code == kFormFeed;
            return {};
        case kForce:
            o.force = true;
            return {};
        case kHighlight: {
            const std::string look = lower(value);
            // Without a value (arg null), look is empty and the choice is colour. Case is ignored,
            // so --highlight=MONO sets highlightMono.
            if (arg && look != "mono" && look != "color" && look != "colour")
                return name + " takes mono or color, not '" + value + "'";
            o.highlight = true;
            o.highlightMono = look == "mono";
            return {};
        }
        case kNoHighlight:
            o.highlight = false;
            o.highlightMono = false;
            return {};
        case kLanguage:
            if (const highlight::Language* l = highlight::languageByName(value)) {
                o.language = std::string(l->name);
                return {};
            }
            return name + " takes one of " + languageNames() + ", not '" + value + "'";
        case kListLanguages:
            o.listLanguages = true;
            return {};
        case kToc:
            o.contents = true;
            return {};
        case kPages: {
            std::string why;
            // PageRanges::parse gives nothing on a bad value and fills why with the reason, which
            // is shown after the option's name.
            o.pages = documents::PageRanges::parse(value, why);
            return o.pages ? std::string() : name + ": " + why;
        }
        case kNup:
            if (value == "2" || value == "4") {
                // Only "2" or "4" get here, so subtracting '0' from the single digit gives 2 or 4.
                o.pagesPerSheet = value[0] - '0';
                return {};
            }
            return name + " takes 2 or 4 (pages on each sheet), not '" + value + "'";
        case 'r':
            o.recursive = true;
            return {};
        case kFilesFrom:
            if (value.empty()) return name + " needs a file name, or - for standard input";
            o.filesFrom = value;
            return {};
        case '0':
            o.nullSeparated = true;
            return {};
        default:
            return "unknown option " + name;
    }
}

// Options that cannot go together, or one that needs another: the usage error, or empty.
std::string conflictBetween(const RunOptions& o) {
    // The checks run in this order, and only the first clash found is reported. They run after the
    // files are collected, so the test on "-" sees the whole list.
    if (o.output && o.printer)
        return "--output and --printer cannot be used together: --output writes a PDF";
    if (o.contents && !o.output)
        return "--toc makes one document of every file: it needs --output (-o FILE, or - for "
               "standard output)";
    if (o.nullSeparated && !o.filesFrom) return "-0 (--null) is for the list of --files-from";
    if (o.filesFrom == "-" && std::find(o.files.begin(), o.files.end(), "-") != o.files.end())
        return "standard input cannot be both the list of --files-from and a file to print";
    return {};
}

}  // namespace

// A field counts once it is present, whatever its value. So --portrait, --no-wrap and
// --no-highlight each make this true. The bools help, version, batch and the list requests do not
// count, and neither does the file list.
bool RunOptions::printOptionGiven() const {
    return output || printer || !jobOptions.empty() || copies || settingsFile || columns || tabs ||
           landscape || font || lineNumbers || header || timeFormat || paperSize || encoding ||
           wrap || formFeed || force || highlight || language || contents || pages ||
           pagesPerSheet || recursive || filesFrom || nullSeparated;
}

std::string languageList() {
    std::string list;
    for (const highlight::Language& l : highlight::languages()) {
        std::string line(l.name);
        // The name is padded with blanks to 12 characters and always gets at least one blank after
        // it: "cpp" becomes "cpp" plus nine blanks, and a 14-character name becomes 15 characters.
        line.resize(std::max<std::size_t>(line.size() + 1, 12), ' ');
        line += l.title;
        std::string_view words[] = {l.extensions, l.fileNames};
        std::string known;
        for (std::string_view w : words)
            if (!w.empty()) known += (known.empty() ? "" : " ") + std::string(w);
        if (!known.empty()) line += "  (" + known + ")";
        list += line + "\n";
    }
    return list;
}

// The words are split on whitespace, so runs of blanks inside a face such as "Courier   New"
// become single blanks in font.face.
std::optional<FontChoice> parseFontChoice(const std::string& value) {
    std::istringstream in(value);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    FontChoice font;
    // The style words and the size are read from the end; what is left is the face.
    while (!words.empty()) {
        const std::string word = lower(words.back());
        // Each style word is taken once from the end: "Courier bold bold" sets bold on the last
        // word, then stops at the second "bold", which stays in the face ("Courier bold").
        if (word == "bold" && !font.bold) {
            font.bold = true;
        } else if (word == "italic" && !font.italic) {
            font.italic = true;
        } else {
            break;
        }
        words.pop_back();
    }
    // A last word that reads as a number is the size, and must be a whole positive one:
    // "-10", "+10" or "10.5" is a wrong size, never part of the face's name.
    auto numeric = [](const std::string& word) {
        // digit is 1 when a sign or point leads a word longer than one character, else 0; the word
        // is numeric if a digit stands at that index. For example, "-10" and "10.5" count as sizes
        // and are refused by wholeNumber, while "-" or "Pro" stay in the face.
        const size_t digit =
            word.size() > 1 && (word[0] == '-' || word[0] == '+' || word[0] == '.');
        return digit < word.size() && std::isdigit(static_cast<unsigned char>(word[digit]));
    };
    if (!words.empty() && numeric(words.back())) {
        font.points = wholeNumber(words.back(), 1, kMaxFontPoints);
        if (!font.points) return std::nullopt;
        words.pop_back();
    }
    for (const std::string& word : words) font.face += (font.face.empty() ? "" : " ") + word;
    // A face that is empty, as with "12 bold", is refused, and so is one longer than 31
    // characters.
    if (font.face.empty() || font.face.size() > 31) return std::nullopt;
    return font;
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine result;
    // getopt_long wants mutable char* strings and an argv[0], so the arguments are copied behind a
    // program name. argv points into these copies and must not outlive them.
    std::vector<std::string> copies;
    copies.emplace_back("reamwise");
    copies.insert(copies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    // getopt_long keeps its place in globals: start it afresh and keep it quiet.
    optind = 0;
    opterr = 0;
    // argc counts the pointers without the trailing null one.
    const int argc = int(argv.size() - 1);
    for (;;) {
        int longIndex = -1;
        const int code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, &longIndex);
        if (code == -1) break;
        if (code == '?' || code == ':') {
            // The option as the user wrote it, without a value that came with it.
            const std::string_view written = argv[size_t(optind - 1)];
            const bool longForm = written.substr(0, 2) == "--";
            const std::string name = longForm ? std::string(written.substr(0, written.find('=')))
                                              : std::string("-") + char(optopt);
            // ':' is a missing value. For a long option, getopt_long leaves optopt nonzero when a
            // known option was given a value it does not take, and zero when the option is unknown
            // or an ambiguous prefix.
            result.error = code == ':'          ? "option " + name + " needs a value"
                           : longForm && optopt ? "option " + name + " takes no value"
                           : longForm           ? "unknown or ambiguous option " + name
                                                : "unknown option " + name;
            return result;
        }
        // takeOption returns an empty string on success, so the loop stops at the first value it
        // refuses.
        result.error = takeOption(result.options, code, optionName(code, longIndex), optarg);
        if (!result.error.empty()) return result;
    }
    // GNU getopt_long moves the non-option words to the end of argv, so everything from optind on
    // is a file, in the order typed. Words after "--" are here too.
    for (int i = optind; i < argc; ++i) result.options.files.emplace_back(argv[size_t(i)]);
    result.error = conflictBetween(result.options);
    return result;
}

void applyRunOptions(const RunOptions& o, ListingSettings& settings) {
    if (o.columns) settings.columns = *o.columns;
    if (o.tabs) settings.tabs = *o.tabs;
    // The settings keep landscape as a number, 1 or 0.
    if (o.landscape) settings.landscape = *o.landscape ? 1 : 0;
    if (o.lineNumbers) settings.lineNumbers = *o.lineNumbers;
    if (o.header) settings.header = *o.header;
    if (o.timeFormat) settings.timeFormat = *o.timeFormat;
    if (o.encoding) settings.encoding = *o.encoding;
    if (o.force) settings.force = true;
    if (o.wrap) settings.wrap = *o.wrap;
    if (o.formFeed) settings.formFeed = *o.formFeed;
    if (o.highlight) settings.highlight = *o.highlight;
    // highlightMono is copied only when a highlight option was given; otherwise the stored style
    // stays unless a job option below sets it.
    if (o.highlight) settings.highlightMono = o.highlightMono;
    // A job printed in monochrome gets the styles that read without colour.
    for (const auto& [key, value] : o.jobOptions) {
        // Keys and values are compared without case, so ColorModel=Gray also selects the
        // monochrome styles. The settings are only ever switched to mono here, never back to
        // colour.
        const std::string k = lower(key), v = lower(value);
        if ((k == "print-color-mode" && (v == "monochrome" || v == "bi-level")) ||
            (k == "colormodel" &&
             (v == "gray" || v == "grayscale" || v == "kgray" || v == "black")))
            settings.highlightMono = true;
    }
    if (o.language) settings.language = *o.language;
    if (o.font) {
        settings.font.setFaceName(o.font->face);
        // The size goes in negated. Without a size, the stored height stays, while the weight and
        // italic are always reset from the choice.
        if (o.font->points) settings.font.height = -*o.font->points;
        settings.font.weight = o.font->bold ? platform::kWeightBold : 0;
        settings.font.italic = o.font->italic ? 1 : 0;
    }
}
