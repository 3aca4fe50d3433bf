/*
 * Builds and keeps one compiled highlight query per language. forLanguage reads the language's
 * query files in order into one source. compile hands that source to tree-sitter, records each
 * capture's style, disables patterns that style nothing and parses each pattern's #eq?, #match?
 * and #any-of? predicates. predicatesHold later checks those predicates for each match. Successes
 * and failures alike are kept in function-static maps under a mutex, so a language's files are
 * read and compiled at most once per process, and every caller gets the same query or the same
 * message.
 */
#include "highlight/language_query.h"

#include <regex.h>
#include <tree_sitter/api.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "highlight/capture_styles.h"
#include "highlight/queries_folder.h"

namespace highlight {

namespace {

// A compiled POSIX extended regular expression, freed with its holder.
struct Regex {
    regex_t compiled{};
    bool ok = false;
    // regfree is only for a regex that regcomp compiled, so it runs only when ok was set.
    ~Regex() {
        if (ok) regfree(&compiled);
    }
};

// The queries write their regular expressions in the dialect of the grammars' own tools;
// POSIX has no \d, and no escapes in brackets: those are put in its own terms. (The GNU
// library reads \w, \s and \b as the queries mean them.)
std::string posixPattern(std::string_view pattern) {
    // "\d+" becomes "[0-9]+" and "[\w-]" becomes "[A-Za-z0-9_-]". Inside brackets any other escape
    // loses its backslash ("[\.]" becomes "[.]"); outside them it is kept as written.
    std::string out;
    bool inBracket = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            const char e = pattern[++i];
            if (inBracket) {
                switch (e) {
                    case 'd':
                        out += "0-9";
                        break;
                    case 'w':
                        out += "A-Za-z0-9_";
                        break;
                    case 's':
                        out += " \t";
                        break;
                    default:
                        out += e;
                }
            } else if (e == 'd') {
                out += "[0-9]";
            } else {
                out += '\\';
                out += e;
            }
            continue;
        }
        if (c == '[' && !inBracket) {
            inBracket = true;
            out += c;
            // A '^' or ']' right after '[' is copied along with it, so "[]a]" stays one bracket
            // whose first member is ']'.
            if (i + 1 < pattern.size() && pattern[i + 1] == '^') out += pattern[++i];
            if (i + 1 < pattern.size() && pattern[i + 1] == ']') out += pattern[++i];
            continue;
        }
        if (c == ']' && inBracket) inBracket = false;
        out += c;
    }
    return out;
}

std::string_view nodeText(TSNode node, std::string_view source) {
    // Both ends are clamped to the source, and an end at or before the start gives an empty text.
    const std::uint32_t start = std::min<std::uint32_t>(ts_node_start_byte(node), source.size());
    const std::uint32_t end = std::min<std::uint32_t>(ts_node_end_byte(node), source.size());
    return source.substr(start, end > start ? end - start : 0);
}

// The text of the first node of capture `index` in `match`; nothing when it has none.
std::optional<std::string_view> captureText(const TSQueryMatch& match, std::uint32_t index,
                                            std::string_view source) {
    // When a capture has several nodes in the match, only the first is used.
    for (std::uint16_t i = 0; i < match.capture_count; ++i)
        if (match.captures[i].index == index) return nodeText(match.captures[i].node, source);
    return std::nullopt;
}

// True when a capture named in the text of a pattern ("@name") has a style.
bool patternHasStyle(std::string_view text) {
    // In "(identifier) @function.call", the name read is "function.call", which has a style
    // through "function". The name runs over letters, digits, '_', '.' and '-'.
    for (std::size_t at = text.find('@'); at != std::string_view::npos;
         at = text.find('@', at + 1)) {
        std::size_t end = at + 1;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                                     text[end] == '_' || text[end] == '.' || text[end] == '-'))
            ++end;
        if (end > at + 1 && styleForCapture(text.substr(at + 1, end - at - 1))) return true;
    }
    return false;
}

}  // namespace

struct LanguageQuery::Predicate {
    enum class Kind { Eq, Match, AnyOf };
    Kind kind = Kind::Eq;
    bool negated = false;
    std::uint32_t capture = 0;
    std::optional<std::uint32_t> otherCapture;  // #eq? of two captures
    std::string text;
    std::vector<std::string> words;
    // Shared so that copies of a predicate use one compiled regex, freed once with its last
    // holder.
    std::shared_ptr<Regex> regex;

    bool holds(const TSQueryMatch& match, std::string_view source) const {
        const std::optional<std::string_view> subject = captureText(match, capture, source);
        // A capture with no node in this match does not reject the match.
        if (!subject) return true;
        bool result = false;
        switch (kind) {
            case Kind::Eq:
                if (otherCapture) {
                    const auto other = captureText(match, *otherCapture, source);
                    result = other && *other == *subject;
                } else {
                    result = *subject == text;
                }
                break;
            case Kind::Match: {
                // A regex that did not compile rejects the match for #match? and #not-match?
                // alike, since this returns before negation.
                if (!regex->ok) return false;
                // The text is matched where it is, up to a NUL byte as a C string would be.
                const void* nul = std::memchr(subject->data(), 0, subject->size());
                regmatch_t range[1] = {};
                // With REG_STARTEND, regexec reads the range from range[0] (start 0 here) and
                // matches in place without a copy. For "ab\0cd" the end is 2.
                range[0].rm_eo = regoff_t(nul ? static_cast<const char*>(nul) - subject->data()
                                              : std::ptrdiff_t(subject->size()));
                result = regexec(&regex->compiled, subject->data(), 1, range, REG_STARTEND) == 0;
                break;
            }
            case Kind::AnyOf:
                result = std::find(words.begin(), words.end(), *subject) != words.end();
                break;
        }
        // Comparing with negated flips the result for the "not-" forms.
        return result != negated;
    }
};

LanguageQuery::~LanguageQuery() {
    if (m_query) ts_query_delete(m_query);
}

std::unique_ptr<LanguageQuery> LanguageQuery::compile(
    const Language& language, const std::string& source,
    const std::vector<std::pair<std::string, std::size_t>>& files, std::string& error) {
    std::uint32_t errorOffset = 0;
    TSQueryError errorType = TSQueryErrorNone;
    // errorOffset is a byte offset into the joined source of all the files.
    TSQuery* query = ts_query_new(language.grammar(), source.data(), std::uint32_t(source.size()),
                                  &errorOffset, &errorType);
    if (!query) {
        // Which file, row and column the offset falls in.
        std::size_t fileStart = 0;
        // If the offset lies past every file, the last file is blamed; "query" is used when there
        // are no files.
        std::string file = files.empty() ? std::string("query") : files.back().first;
        for (const auto& [name, size] : files) {
            // With files a.scm (100 bytes) and b.scm (50), an offset of 120 falls in b.scm, with
            // fileStart at 100.
            if (errorOffset < fileStart + size) {
                file = name;
                break;
            }
            fileStart += size;
        }
        int row = 1, column = 1;
        // Rows and columns start at 1 and count bytes from the start of that file.
        for (std::size_t i = fileStart; i < errorOffset && i < source.size(); ++i) {
            if (source[i] == '\n') {
                ++row;
                column = 1;
            } else {
                ++column;
            }
        }
        static const char* const kinds[] = {"",
                                            "syntax error",
                                            "unknown node type",
                                            "unknown field",
                                            "unknown capture",
                                            "impossible pattern",
                                            "language mismatch"};
        error = "highlight query " + file + ":" + std::to_string(row) + ":" +
                std::to_string(column) + ": " +
                (unsigned(errorType) < 7 ? kinds[errorType] : "error");
        return nullptr;
    }
    std::unique_ptr<LanguageQuery> result(new LanguageQuery);
    result->m_query = query;
    const std::uint32_t captures = ts_query_capture_count(query);
    // m_styles is filled in capture id order, so a capture's style is found by its id.
    for (std::uint32_t i = 0; i < captures; ++i) {
        std::uint32_t length = 0;
        const char* name = ts_query_capture_name_for_id(query, i, &length);
        result->m_styles.push_back(styleForCapture(std::string_view(name, length)));
    }
    const std::uint32_t patterns = ts_query_pattern_count(query);
    // A pattern none of whose captures has a style (variables, operators, punctuation) would
    // only cost time: it is not run at all.
    for (std::uint32_t p = 0; p < patterns; ++p) {
        const std::size_t start = ts_query_start_byte_for_pattern(query, p);
        // A pattern's text runs from its start byte to the next pattern's start, or to the end of
        // the source for the last pattern.
        const std::size_t end =
            p + 1 < patterns ? ts_query_start_byte_for_pattern(query, p + 1) : source.size();
        if (!patternHasStyle(std::string_view(source).substr(start, end - start)))
            ts_query_disable_pattern(query, p);
    }
    // m_predicates has a slot for every pattern, disabled ones included, so it can always be
    // indexed by pattern_index.
    result->m_predicates.resize(patterns);
    for (std::uint32_t p = 0; p < patterns; ++p) {
        std::uint32_t count = 0;
        const TSQueryPredicateStep* steps = ts_query_predicates_for_pattern(query, p, &count);
        for (std::uint32_t i = 0; i < count;) {
            // One predicate: its name, its arguments, a Done step.
            std::uint32_t end = i;
            while (end < count && steps[end].type != TSQueryPredicateStepTypeDone) ++end;
            std::uint32_t length = 0;
            const std::string_view name = steps[i].type == TSQueryPredicateStepTypeString
                                              ? std::string_view(ts_query_string_value_for_id(
                                                    query, steps[i].value_id, &length))
                                              : std::string_view();
            auto stringAt = [&](std::uint32_t k) {
                std::uint32_t n = 0;
                const char* s = ts_query_string_value_for_id(query, steps[k].value_id, &n);
                return std::string(s, n);
            };
            Predicate pred;
            const bool known = name == "eq?" || name == "not-eq?" || name == "match?" ||
                               name == "not-match?" || name == "any-of?" || name == "not-any-of?";
            // The predicate needs a name, a capture and at least one more argument, and its first
            // argument must be a capture. Anything else is dropped and so always holds.
            if (known && end - i >= 3 && steps[i + 1].type == TSQueryPredicateStepTypeCapture) {
                pred.negated = name.starts_with("not-");
                pred.capture = steps[i + 1].value_id;
                // Both "eq?" and "not-eq?" end in "eq?", just as both match forms end in "match?".
                if (name.ends_with("eq?")) {
                    pred.kind = Predicate::Kind::Eq;
                    if (steps[i + 2].type == TSQueryPredicateStepTypeCapture)
                        pred.otherCapture = steps[i + 2].value_id;
                    else
                        pred.text = stringAt(i + 2);
                } else if (name.ends_with("match?")) {
                    pred.kind = Predicate::Kind::Match;
                    pred.regex = std::make_shared<Regex>();
                    const std::string pattern = posixPattern(stringAt(i + 2));
                    // REG_NOSUB is used because only whether the text matches is needed, not
                    // where.
                    pred.regex->ok = regcomp(&pred.regex->compiled, pattern.c_str(),
                                             REG_EXTENDED | REG_NOSUB) == 0;
                } else {
                    pred.kind = Predicate::Kind::AnyOf;
                    // Every argument after the capture becomes one allowed word.
                    for (std::uint32_t k = i + 2; k < end; ++k) pred.words.push_back(stringAt(k));
                }
                result->m_predicates[p].push_back(std::move(pred));
            }
            // Other predicates (#is-not? local and the like) need scope tracking; they hold.
            i = end + 1;
        }
    }
    return result;
}

bool LanguageQuery::predicatesHold(const TSQueryMatch& match, std::string_view source) const {
    // A match of a pattern with no parsed predicates holds at once.
    for (const Predicate& p : m_predicates[match.pattern_index])
        if (!p.holds(match, source)) return false;
    return true;
}

const LanguageQuery* LanguageQuery::forLanguage(const Language& language, std::string& error) {
    // The whole read and compile runs under this one lock, so callers for other languages wait
    // meanwhile. Entries are never removed, so a returned pointer stays valid.
    static std::mutex mutex;
    static std::map<std::string_view, std::unique_ptr<LanguageQuery>> compiled;
    static std::map<std::string_view, std::string> failed;
    const std::lock_guard<std::mutex> lock(mutex);
    // The key views the language's name in the static table, so it outlives the map.
    if (auto found = compiled.find(language.name); found != compiled.end())
        return found->second.get();
    if (auto found = failed.find(language.name); found != failed.end()) {
        error = found->second;
        return nullptr;
    }
    const std::string folder = queriesFolder();
    std::string source;
    std::vector<std::pair<std::string, std::size_t>> files;
    // With no folder, the read loop is skipped, and the failure is cached like any other.
    if (folder.empty()) error = "the highlight queries are not installed";
    std::string_view list = language.queries;
    while (error.empty() && !list.empty()) {
        const std::size_t space = list.find(' ');
        const std::string name(list.substr(0, space));
        list = space == std::string_view::npos ? std::string_view() : list.substr(space + 1);
        // The file is opened in binary mode, so the sizes recorded match the byte offsets
        // tree-sitter reports.
        std::ifstream in(folder + "/" + name, std::ios::binary);
        std::ostringstream text;
        if (in.is_open()) text << in.rdbuf();
        if (!in.is_open() || in.bad()) {
            error = "cannot read the highlight query " + folder + "/" + name;
            break;
        }
        // The added newline keeps a file's last line from running into the next file's first, and
        // the size includes it so offsets line up.
        std::string part = text.str() + "\n";
        files.emplace_back(name, part.size());
        source += part;
    }
    std::unique_ptr<LanguageQuery> query;
    if (error.empty()) query = compile(language, source, files, error);
    if (!query) {
        // The failure is remembered, so later callers get the same message without reading the
        // files again.
        failed.emplace(language.name, error);
        return nullptr;
    }
    // emplace returns the new entry, and a map node never moves, so the pointer stays good.
    return compiled.emplace(language.name, std::move(query)).first->second.get();
}

}  // namespace highlight
