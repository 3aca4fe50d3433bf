#include "platform/cups/lpoptions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"

namespace platform::cups {

namespace {

// The blanks of libcups's option syntax (isspace in the C locale).
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// True when `line` starts with `keyword` (any case) followed by a blank.
bool startsWithKeyword(std::string_view line, std::string_view keyword) {
    return line.size() > keyword.size() && sameName(line.substr(0, keyword.size()), keyword) &&
           isBlank(line[keyword.size()]);
}

// One option of a line: where its text starts and ends in the line, and its name as libcups
// takes it ("noNAME" without a value stands for NAME=false).
struct OptionToken {
    size_t begin;
    size_t end;
    std::string_view name;
};

// A "Dest" or "Default" line: the destination it names and the options after the name.
struct DestLine {
    std::string_view queue;
    std::string_view instance;
    size_t optionsBegin;  ///< offset in the line just after the name
};

// The destination a line names, read as libcups reads lpoptions; nothing for other lines.
std::optional<DestLine> parseDestLine(std::string_view line) {
    size_t pos;
    if (startsWithKeyword(line, "dest"))
        pos = 4;
    else if (startsWithKeyword(line, "default"))
        pos = 7;
    else
        return std::nullopt;
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    if (pos == line.size()) return std::nullopt;
    DestLine dest{};
    const size_t nameBegin = pos;
    while (pos < line.size() && !isBlank(line[pos]) && line[pos] != '/') ++pos;
    dest.queue = line.substr(nameBegin, pos - nameBegin);
    if (pos < line.size() && line[pos] == '/') {
        const size_t instanceBegin = ++pos;
        while (pos < line.size() && !isBlank(line[pos])) ++pos;
        dest.instance = line.substr(instanceBegin, pos - instanceBegin);
    }
    dest.optionsBegin = pos;
    return dest;
}

// The options of `text` (the part of a line after the destination's name), split as
// cupsParseOptions splits them: a name, then "=" and a value that runs to the next blank
// outside quotes and braces, a backslash escaping the character after it.
std::vector<OptionToken> splitOptions(std::string_view text, size_t from) {
    std::vector<OptionToken> tokens;
    size_t pos = from;
    for (;;) {
        while (pos < text.size() && isBlank(text[pos])) ++pos;
        if (pos == text.size()) break;
        const size_t begin = pos;
        while (pos < text.size() && !isBlank(text[pos]) && text[pos] != '=') ++pos;
        std::string_view name = text.substr(begin, pos - begin);
        size_t afterName = pos;
        while (afterName < text.size() && isBlank(text[afterName])) ++afterName;
        if (afterName == text.size() || text[afterName] != '=') {
            if (name.empty()) {  // a stray "=": skip it as libcups does
                ++pos;
                continue;
            }
            if (name.size() > 2 && sameName(name.substr(0, 2), "no")) name.remove_prefix(2);
            tokens.push_back({begin, pos, name});
            continue;
        }
        pos = afterName + 1;
        int depth = 0;
        char quote = 0;
        while (pos < text.size() && (quote || depth > 0 || !isBlank(text[pos]))) {
            const char c = text[pos];
            if (c == '\\' && pos + 1 < text.size()) {
                pos += 2;
                continue;
            }
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '{') {
                ++depth;
            } else if (c == '}' && depth > 0) {
                --depth;
            }
            ++pos;
        }
        if (!name.empty()) tokens.push_back({begin, pos, name});
    }
    return tokens;
}

// The end of a line's content: its length less trailing blanks (a carriage return too).
size_t contentEnd(std::string_view line) {
    size_t end = line.size();
    while (end > 0 && isBlank(line[end - 1])) --end;
    return end;
}

std::string optionText(const Option& option) {
    return option.first + "=" + option.second;
}

}  // namespace

std::string userLpoptionsPath(std::string& error) {
    error.clear();
    if (const char* home = std::getenv("HOME")) {
        if (*home != '/') {
            error = "HOME is not an absolute path, so the user's CUPS options have no place";
            return {};
        }
        return std::string(home) + "/.cups/lpoptions";
    }
    if (const std::string home = platform::homeFromUserDatabase(); !home.empty())
        return home + "/.cups/lpoptions";
    const char* root = std::getenv("CUPS_SERVERROOT");
    return std::string(root && *root ? root : "/etc/cups") + "/lpoptions";
}

std::string setLpoptions(std::string_view text, std::string_view queue, std::string_view instance,
                         const std::vector<Option>& options) {
    // The lines of the file, each with its line break.
    std::vector<std::string> lines;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        end = end == std::string_view::npos ? text.size() : end + 1;
        lines.emplace_back(text.substr(pos, end - pos));
        pos = end;
    }

    std::vector<bool> found(options.size(), false);
    std::optional<size_t> lastLine;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string& line = lines[i];
        const std::string_view content = std::string_view(line).substr(0, contentEnd(line));
        std::optional<DestLine> dest = parseDestLine(content);
        if (!dest || !sameName(dest->queue, queue) || !sameName(dest->instance, instance)) continue;
        lastLine = i;
        // Replace from the last option backwards, so the earlier offsets stay valid.
        const std::vector<OptionToken> tokens = splitOptions(content, dest->optionsBegin);
        std::string edited(line);
        for (auto token = tokens.rbegin(); token != tokens.rend(); ++token)
            for (size_t k = 0; k < options.size(); ++k)
                if (sameName(token->name, options[k].first)) {
                    edited.replace(token->begin, token->end - token->begin, optionText(options[k]));
                    found[k] = true;
                    break;
                }
        line = std::move(edited);
    }

    std::string missing;
    for (size_t k = 0; k < options.size(); ++k)
        if (!found[k]) missing += " " + optionText(options[k]);
    if (!missing.empty()) {
        if (lastLine) {
            std::string& line = lines[*lastLine];
            line.insert(contentEnd(line), missing);
        } else {
            if (!lines.empty() && lines.back().back() != '\n') lines.back() += '\n';
            std::string name(queue);
            if (!instance.empty()) name += "/" + std::string(instance);
            lines.push_back("Dest " + name + missing + "\n");
        }
    }

    std::string result;
    result.reserve(text.size() + missing.size() + 64);
    for (const std::string& line : lines) result += line;
    return result;
}

bool storeLpoptions(const std::string& queue, const std::string& instance,
                    const std::vector<Option>& options, std::string& error) {
    const std::string path = userLpoptionsPath(error);
    if (path.empty()) return false;
    // libcups keeps the user's folder private; make it so when it is new.
    const std::string folder = path.substr(0, path.rfind('/'));
    if (folder.size() > 6 && folder.compare(folder.size() - 6, 6, "/.cups") == 0 &&
        ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = folder + ": " + errorText(errno);
        return false;
    }
    return updateFileAtomically(
        path, [&](const std::string& old) { return setLpoptions(old, queue, instance, options); },
        error, kMaxSettingsBytes);
}

}  // namespace platform::cups
