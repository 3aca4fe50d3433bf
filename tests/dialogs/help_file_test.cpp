/*
 * Checks how the help document is found. helpSearchFolders builds the candidate folders from the
 * data directories and the program path. locateHelpFile picks the first folder holding
 * reamwise.html, or else names that file beside the program.
 */
#include "dialogs/help_file.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/system/paths.h"

TEST(HelpFile, the_document_is_looked_for_in_the_data_folders_then_beside_the_program) {
    using platform::dataDirectories;
    const auto folders =
        helpSearchFolders(dataDirectories("", "/home/ann", ""), "/opt/rw/bin/reamwise");
    EXPECT_EQ(folders, (std::vector<std::string>{"/home/ann/.local/share/reamwise",
                                                 "/usr/local/share/reamwise", "/usr/share/reamwise",
                                                 "/opt/rw/bin/../share/reamwise"}));
    // A list entry's trailing slash is dropped and empty entries are skipped. A program path with
    // no folder adds no share folder beside it.
    EXPECT_EQ(helpSearchFolders(dataDirectories("/data", "/home/ann", "/a:/b/:"), "reamwise"),
              (std::vector<std::string>{"/data/reamwise", "/a/reamwise", "/b/reamwise"}));
    // No data directories and no folder in the program path give no folders at all.
    EXPECT_TRUE(helpSearchFolders({}, "reamwise").empty());
}

TEST(HelpFile, the_first_folder_that_has_it_wins_else_it_is_named_beside_the_program) {
    const std::vector<std::string> folders = {"/home/ann/.local/share/reamwise",
                                              "/usr/share/reamwise"};
    std::set<std::string> present = {"/usr/share/reamwise/reamwise.html"};
    auto exists = [&](const std::string& p) { return present.count(p) > 0; };

    EXPECT_EQ(locateHelpFile(folders, "/opt/rw/bin/reamwise", exists),
              "/usr/share/reamwise/reamwise.html");
    present.clear();
    EXPECT_EQ(locateHelpFile(folders, "/opt/rw/bin/reamwise", exists), "/opt/rw/bin/reamwise.html");
    // A program path without a folder gives a bare file name as the fallback.
    EXPECT_EQ(locateHelpFile(folders, "reamwise", exists), "reamwise.html");
}
