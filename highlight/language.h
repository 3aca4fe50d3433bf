#pragma once

#include <span>
#include <string>
#include <string_view>

struct TSLanguage;

namespace highlight {

/// A language the listing printer highlights: how it is named and recognised, where its
/// highlight queries are, and its grammar.
struct Language {
    std::string_view name;          ///< what --language takes, and what is listed
    std::string_view title;         ///< the language's name for people
    std::string_view aliases;       ///< other names, space-separated (editor mode names too)
    std::string_view extensions;    ///< file name endings with their dot, space-separated
    std::string_view fileNames;     ///< whole file names, space-separated
    std::string_view interpreters;  ///< program names of a "#!" line, space-separated
    /// Query files, relative to the queries folder and space-separated; a pattern of an
    /// earlier file wins over one of a later file for the same text.
    std::string_view queries;
    /// The grammar; null for a language styled line by line (unified diffs).
    const TSLanguage* (*grammar)();
};

/// Every language, in the order they are listed.
std::span<const Language> languages();

/// The language called `name` (or one of its aliases), in any case; null when there is none.
const Language* languageByName(std::string_view name);

/// The language of a file from its name (`fileName`, a path or a bare name; "-" or empty for
/// standard input) and the first bytes of its text (`head`): the file's name or extension,
/// else its "#!" line, else an Emacs mode line ("-*- mode: NAME -*-" on the first line, or
/// the second after a "#!" line) or a Vim one ("vim: set ft=NAME:" in the first five lines),
/// else a text that starts as a unified diff. Null when nothing names a known language.
const Language* detectLanguage(std::string_view fileName, std::string_view head);

}  // namespace highlight
