#pragma once

#include <tree_sitter/api.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "highlight/language.h"
#include "highlight/style.h"

namespace highlight {

/// A language's highlight query, compiled once: the query itself, the style of each of its
/// capture names, and the text predicates of each pattern (#eq?, #match?, #any-of? and their
/// negations) made ready to test.
class LanguageQuery {
  public:
    /// The query of `language`, compiled on first use and kept for the program's life; null
    /// with `error` (naming the file and its row:column) when it cannot be read or compiled.
    static const LanguageQuery* forLanguage(const Language& language, std::string& error);

    /// Compiles the query text `source` for the grammar of `language`; `files` names the
    /// parts of `source` (name and length, in order) for the row:column of an error.
    static std::unique_ptr<LanguageQuery> compile(
        const Language& language, const std::string& source,
        const std::vector<std::pair<std::string, std::size_t>>& files, std::string& error);

    ~LanguageQuery();
    LanguageQuery(const LanguageQuery&) = delete;
    LanguageQuery& operator=(const LanguageQuery&) = delete;

    const TSQuery* query() const { return m_query; }
    /// The style of capture `index`; nothing when it prints plain.
    std::optional<Style> captureStyle(std::uint32_t index) const { return m_styles[index]; }
    /// True when the text predicates of `match`'s pattern hold for `source`.
    bool predicatesHold(const TSQueryMatch& match, std::string_view source) const;

  private:
    struct Predicate;
    LanguageQuery() = default;

    TSQuery* m_query = nullptr;
    std::vector<std::optional<Style>> m_styles;        // by capture index
    std::vector<std::vector<Predicate>> m_predicates;  // by pattern index
};

}  // namespace highlight
