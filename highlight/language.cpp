/*
 * Holds the fixed table of languages and finds a language by name or from a file. languageByName
 * compares names and aliases without case. detectLanguage tries the base name against whole file
 * names, then its extension, then the "#!" line, then Emacs and Vim mode lines near the top, and
 * last a start that looks like a diff. At every step the first language in table order whose list
 * holds the word wins.
 */
#include "highlight/language.h"

#include <algorithm>
#include <cctype>
#include <string>

extern "C" {
// These are the grammars' entry points, declared with C linkage so that the table can hold their
// addresses as each Language's grammar.
const TSLanguage* tree_sitter_bash();
const TSLanguage* tree_sitter_c();
const TSLanguage* tree_sitter_cpp();
const TSLanguage* tree_sitter_go();
const TSLanguage* tree_sitter_java();
const TSLanguage* tree_sitter_javascript();
const TSLanguage* tree_sitter_json();
const TSLanguage* tree_sitter_make();
const TSLanguage* tree_sitter_python();
const TSLanguage* tree_sitter_rust();
const TSLanguage* tree_sitter_typescript();
const TSLanguage* tree_sitter_yaml();
}

namespace highlight {

namespace {

// Our own patterns ("reamwise/...") come first, so that they win over the grammar's own for
// the same text; C++ and TypeScript add to the queries of the language they extend.
constexpr Language kLanguages[] = {
    {"c", "C", "", ".c .h", "", "tcc", "reamwise/c.scm c/highlights.scm", tree_sitter_c},
    {"cpp", "C++", "c++ cxx cc", ".cc .cpp .cxx .c++ .cp .hh .hpp .hxx .h++ .ipp .tcc .inl", "", "",
     "reamwise/c.scm cpp/highlights.scm c/highlights.scm", tree_sitter_cpp},
    {"diff", "Unified diff", "patch udiff", ".diff .patch .rej", "", "", "", nullptr},
    {"go", "Go", "golang", ".go", "", "", "go/highlights.scm", tree_sitter_go},
    {"java", "Java", "", ".java", "", "", "java/highlights.scm", tree_sitter_java},
    {"javascript", "JavaScript", "js node ecmascript", ".js .mjs .cjs .jsx", "", "node nodejs",
     "javascript/highlights.scm", tree_sitter_javascript},
    {"json", "JSON", "jsonc", ".json .jsonc .geojson .webmanifest", ".babelrc .eslintrc", "",
     "json/highlights.scm", tree_sitter_json},
    {"make", "Make", "makefile gmake bsdmake", ".mk .mak .make", "Makefile makefile GNUmakefile",
     "make", "make/highlights.scm", tree_sitter_make},
    {"python", "Python", "py python3 python2", ".py .pyw .pyi", "SConstruct SConscript",
     "python python2 python3 pypy pypy3", "python/highlights.scm", tree_sitter_python},
    {"rust", "Rust", "rs", ".rs", "", "", "rust/highlights.scm", tree_sitter_rust},
    {"shell", "Shell (bash)", "sh bash ksh dash shell-script", ".sh .bash .ksh",
     ".bashrc .bash_profile .bash_logout .profile PKGBUILD", "sh bash dash ksh mksh ash",
     "bash/highlights.scm", tree_sitter_bash},
    {"typescript", "TypeScript", "ts", ".ts .mts .cts", "", "deno ts-node",
     "typescript/highlights.scm javascript/highlights.scm", tree_sitter_typescript},
    {"yaml", "YAML", "yml", ".yaml .yml", ".clang-format .clang-tidy", "", "yaml/highlights.scm",
     tree_sitter_yaml},
};

// The sizes are compared first, so std::equal never reads past b. The cast to unsigned char keeps
// tolower defined for bytes above 127.
bool equalFolded(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// True when `word` is one of the space-separated words of `list`; `folded` ignores case.
bool inList(std::string_view list, std::string_view word, bool folded) {
    // An empty word never matches, so an empty name cannot pick a language through an empty item.
    if (word.empty()) return false;
    while (!list.empty()) {
        // In inList("c++ cxx cc", "CXX", true), "c++" fails and "cxx" matches once case is folded.
        const std::size_t space = list.find(' ');
        const std::string_view item = list.substr(0, space);
        if (folded ? equalFolded(item, word) : item == word) return true;
        // The last item has no space after it, so the list is done.
        if (space == std::string_view::npos) break;
        list.remove_prefix(space + 1);
    }
    return false;
}

std::string_view firstLine(std::string_view text) {
    return text.substr(0, text.find('\n'));
}

std::string_view trimmed(std::string_view text) {
    // A trailing '\r' from a CRLF line is trimmed as well, so it does not stick to a word. An
    // all-blank text gives an empty view.
    const std::size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) return {};
    const std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

// The program a "#!" line runs: its base name, through "env" and env's options, without a
// trailing version ("python3.11" is "python3.11", then "python3" and "python" are tried).
const Language* byInterpreter(std::string_view line) {
    // For "#!/usr/bin/env -S python3.11 -u", the words "env" (after its folder is cut) and "-S"
    // are skipped, so the program is "python3.11". That has no match, so its trailing digits and
    // dots are cut at once, which gives "python".
    if (line.substr(0, 2) != "#!") return nullptr;
    line.remove_prefix(2);
    std::string_view program;
    for (;;) {
        line = trimmed(line);
        const std::size_t end = line.find_first_of(" \t");
        std::string_view word = line.substr(0, end);
        line = end == std::string_view::npos ? std::string_view() : line.substr(end);
        if (word.empty()) break;
        const std::size_t slash = word.rfind('/');
        if (slash != std::string_view::npos) word.remove_prefix(slash + 1);
        // env runs the next word that is not an option or a variable.
        if (word == "env" || word.front() == '-' || word.find('=') != std::string_view::npos)
            continue;
        program = word;
        break;
    }
    while (!program.empty()) {
        for (const Language& l : kLanguages)
            if (inList(l.interpreters, program, false)) return &l;
        const std::size_t last = program.find_last_not_of("0123456789.");
        // The loop stops when there is nothing left to cut: the name has no trailing digits, or it
        // is made of nothing else.
        if (last == std::string_view::npos || last + 1 == program.size()) break;
        program = program.substr(0, last + 1);
    }
    return nullptr;
}

// "-*- mode: NAME; ... -*-" or "-*- NAME -*-".
const Language* byEmacsModeLine(std::string_view line) {
    // "-*- mode: python; coding: utf-8 -*-" yields the item " mode: python" and so "python". "-*-
    // C++ -*-" has no colon and is looked up whole, matching the cpp alias "c++".
    const std::size_t open = line.find("-*-");
    if (open == std::string_view::npos) return nullptr;
    const std::size_t close = line.find("-*-", open + 3);
    if (close == std::string_view::npos) return nullptr;
    std::string_view inside = line.substr(open + 3, close - open - 3);
    if (inside.find(':') == std::string_view::npos) return languageByName(trimmed(inside));
    while (!inside.empty()) {
        const std::size_t semi = inside.find(';');
        const std::string_view item = inside.substr(0, semi);
        const std::size_t colon = item.find(':');
        if (colon != std::string_view::npos && equalFolded(trimmed(item.substr(0, colon)), "mode"))
            return languageByName(trimmed(item.substr(colon + 1)));
        if (semi == std::string_view::npos) break;
        inside.remove_prefix(semi + 1);
    }
    return nullptr;
}

// "vim: set ft=NAME:", "vim:ft=NAME", "vi: filetype=NAME" and the like.
const Language* byVimModeLine(std::string_view line) {
    for (std::string_view marker : {"vim:", "vi:", "ex:"}) {
        std::size_t at = line.find(marker);
        // Only the first occurrence of each marker is tried. It must start the line or follow a
        // blank, so "novim:" inside a word is not taken.
        if (at == std::string_view::npos || (at > 0 && line[at - 1] != ' ' && line[at - 1] != '\t'))
            continue;
        std::string_view rest = line.substr(at + marker.size());
        for (std::string_view key : {"filetype=", "ft=", "syntax=", "syn="}) {
            const std::size_t k = rest.find(key);
            if (k == std::string_view::npos) continue;
            std::string_view value = rest.substr(k + key.size());
            // In "# vim: set ft=sh:", rest is " set ft=sh:" and the value is cut at ':' to "sh",
            // the shell alias.
            value = value.substr(0, value.find_first_of(" \t:"));
            // An unknown value does not end the search; the next key and marker are still tried.
            if (const Language* l = languageByName(value)) return l;
        }
    }
    return nullptr;
}

// A text that starts as a unified diff: a "diff " or "Index: " line, or "--- " followed by
// "+++ " on the next line.
bool looksLikeDiff(std::string_view head) {
    if (head.starts_with("diff ") || head.starts_with("Index: ")) return true;
    if (!head.starts_with("--- ")) return false;
    const std::size_t next = head.find('\n');
    // A leading "--- " alone is not taken as a diff; the next line must begin with "+++ ".
    return next != std::string_view::npos && head.substr(next + 1).starts_with("+++ ");
}

}  // namespace

// The span views a static table, so it stays valid for the program's whole life.
std::span<const Language> languages() {
    return kLanguages;
}

// The name is matched without case, and so are the aliases; the first language in table order
// wins.
const Language* languageByName(std::string_view name) {
    for (const Language& l : kLanguages)
        if (equalFolded(l.name, name) || inList(l.aliases, name, true)) return &l;
    return nullptr;
}

const Language* detectLanguage(std::string_view fileName, std::string_view head) {
    const std::size_t slash = fileName.rfind('/');
    const std::string_view base =
        slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    // Standard input ("-" or empty) has no name to go by, so only its text is read.
    if (!base.empty() && base != "-") {
        // File names are matched exactly and before extensions; extensions ignore case, so "X.PY"
        // is Python.
        for (const Language& l : kLanguages)
            if (inList(l.fileNames, base, false)) return &l;
        // The extension starts at the last dot, so "a.tar.mk" is ".mk". A name such as ".bashrc"
        // is its own extension.
        const std::size_t dot = base.rfind('.');
        if (dot != std::string_view::npos) {
            const std::string_view extension = base.substr(dot);
            for (const Language& l : kLanguages)
                if (inList(l.extensions, extension, true)) return &l;
        }
    }
    const std::string_view line1 = firstLine(head);
    if (const Language* l = byInterpreter(line1)) return l;
    std::string_view rest = head;
    for (int n = 0; n < 5 && !rest.empty(); ++n) {
        const std::string_view line = firstLine(rest);
        // The Emacs line counts only on the first line, or on the second when the first is a "#!"
        // line; Vim lines are read on any of the first five.
        if (n < 2 && (n == 0 || line1.starts_with("#!")))
            if (const Language* l = byEmacsModeLine(line)) return l;
        if (const Language* l = byVimModeLine(line)) return l;
        // No newline is left, so this was the last line; otherwise the line and its newline are
        // skipped.
        if (line.size() == rest.size()) break;
        rest.remove_prefix(line.size() + 1);
    }
    return looksLikeDiff(head) ? languageByName("diff") : nullptr;
}

}  // namespace highlight
