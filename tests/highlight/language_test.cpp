/*
 * Checks three things: lookup of a language by name or alias, detection from a file name plus the
 * first lines of text, and that every listed language builds a ready Highlighter. The detection
 * table is ordered so that file name beats shebang, shebang beats mode line, and mode line beats
 * diff markers.
 */
#include "highlight/language.h"

#include <gtest/gtest.h>

#include <string>

#include "highlight/highlighter.h"

using highlight::detectLanguage;
using highlight::languageByName;

namespace {

// Turns a null result from detectLanguage into the string "(none)", so every detection case
// compares as a plain string and a miss prints readably.
std::string detected(std::string_view name, std::string_view head) {
    const highlight::Language* l = detectLanguage(name, head);
    return l ? std::string(l->name) : std::string("(none)");
}

}  // namespace

TEST(Language, NamesAndAliasesInAnyCase) {
    EXPECT_EQ(languageByName("C")->name, "c");
    EXPECT_EQ(languageByName("c++")->name, "cpp");
    EXPECT_EQ(languageByName("Bash")->name, "shell");
    EXPECT_EQ(languageByName("patch")->name, "diff");
    EXPECT_EQ(languageByName("JS")->name, "javascript");
    // An unknown name and the empty name both give null rather than falling back to a default
    // language.
    EXPECT_EQ(languageByName("cobol"), nullptr);
    EXPECT_EQ(languageByName(""), nullptr);
}

// The cases show two rules. A mode line on the second line counts only when the first line is a
// shebang. A vim modeline is found on any line given, but only when "vim:" starts a word, which is
// why "novim:" fails.
TEST(Language, DetectedInOrderNameShebangModeLineDiff) {
    struct Case {
        const char* name;
        const char* head;
        const char* expected;
    } cases[] = {
        {"src/main.c", "", "c"},
        {"x/Widget.HPP", "", "cpp"},
        {"Makefile", "", "make"},
        {"lib.mk", "", "make"},
        {"a.yml", "", "yaml"},
        {"fix.patch", "", "diff"},
        // The name wins over the text.
        {"notes.py", "#!/bin/sh\n", "python"},
        {"run", "#!/bin/sh\necho\n", "shell"},
        {"run", "#!/usr/bin/env python3.11\n", "python"},
        {"run", "#!/usr/bin/env -S node --harmony\n", "javascript"},
        {"run", "#! /usr/bin/make -f\n", "make"},
        {"-", "#!/usr/bin/perl\n", "(none)"},
        {"conf", "# -*- mode: yaml; indent: 2 -*-\nkey: 1\n", "yaml"},
        {"tool", "#!/usr/bin/foo\n/* -*- c++ -*- */\n", "cpp"},
        {"tool", "line\n/* -*- c++ -*- */\n", "(none)"},
        {"x", "one\ntwo\n# vim: set ft=sh:\n", "shell"},
        {"x", "// vim:filetype=rust\n", "rust"},
        {"x", "// environment vim:ft=rust\n", "rust"},
        {"x", "novim:ft=rust\n", "(none)"},
        {"-", "diff --git a/x b/x\n", "diff"},
        {"", "--- a/x\n+++ b/x\n@@ -1 +1 @@\n", "diff"},
        {"-", "--- a/x\nnot a diff\n", "(none)"},
        {"README", "plain words\n", "(none)"},
    };
    // One loop covers every row, so the streamed name and head identify which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(detected(c.name, c.head), c.expected) << c.name << " / " << c.head;
}

// Every language's grammar loads in the tree-sitter library and its query compiles for it.
TEST(Language, EveryQueryCompilesForItsGrammar) {
    // Each language gets its own Highlighter, and error() is printed only when ready() is false.
    for (const highlight::Language& l : highlight::languages()) {
        highlight::Highlighter h(l);
        EXPECT_TRUE(h.ready()) << l.name << ": " << h.error();
    }
}
