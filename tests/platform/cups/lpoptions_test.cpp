// Editing the user's lpoptions file: one destination's options change, nothing else does.
#include "platform/cups/lpoptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using platform::cups::setLpoptions;

// The single option every table case sets; 4 is the IPP value of orientation-requested for
// landscape.
const std::vector<platform::cups::Option> kLandscape = {{"orientation-requested", "4"}};

// setLpoptions works on text alone: it takes the file's current contents, a queue, an instance and
// options, and returns the new contents, so each case is one string in and one string out.
TEST(SetLpoptions, changes_one_destination_and_keeps_every_other_byte) {
    // An empty instance means the destination itself ("Dest testq"), a non-empty one the line
    // "Dest testq/instance".
    struct Case {
        const char* name;
        const char* before;
        const char* queue;
        const char* instance;
        const char* after;
    };
    // Where no line of the destination exists, a new "Dest" line is appended at the end; where one
    // exists, an option already there has its value replaced in place and a new one is appended to
    // that line, leaving every other character as it was.
    const Case cases[] = {
        {"no file yet", "", "testq", "", "Dest testq orientation-requested=4\n"},
        {"an instance gets its own line", "Dest testq sides=two-sided-long-edge\n", "testq", "copy",
         "Dest testq sides=two-sided-long-edge\nDest testq/copy orientation-requested=4\n"},
        {"replaced where it stands, neighbours and spacing kept",
         "Dest testq  sides=two-sided-long-edge\torientation-requested=3   number-up=2\n"
         "Dest testq/copy number-up=2\n",
         "testq", "",
         "Dest testq  sides=two-sided-long-edge\torientation-requested=4   number-up=2\n"
         "Dest testq/copy number-up=2\n"},
        {"added to the instance's line only",
         "Dest testq sides=two-sided-long-edge\nDest testq/copy number-up=2\n", "testq", "copy",
         "Dest testq sides=two-sided-long-edge\n"
         "Dest testq/copy number-up=2 orientation-requested=4\n"},
        {"the Default line is the destination's line and stays the Default line",
         "Default testq sides=one-sided\n", "testq", "",
         "Default testq sides=one-sided orientation-requested=4\n"},
        {"names and keywords in any case, CRLF and a missing last newline kept",
         "# mine\r\ndEsT TestQ media=iso_a4_210x297mm\r\nDEST other copies=2", "testq", "",
         "# mine\r\ndEsT TestQ media=iso_a4_210x297mm orientation-requested=4\r\n"
         "DEST other copies=2"},
        {"a file not ending in a newline gets one before a new line", "Dest other copies=2",
         "testq", "", "Dest other copies=2\nDest testq orientation-requested=4\n"},
        {"quoted and braced values with blanks are one option each",
         "Dest testq job-name='a orientation-requested=3 b' x={orientation-requested=3 y} "
         "orientation-requested=5\n",
         "testq", "",
         "Dest testq job-name='a orientation-requested=3 b' x={orientation-requested=3 y} "
         "orientation-requested=4\n"},
        {"every line of the destination is set, the option name in any case",
         "Dest testq Orientation-Requested=3\nDest other orientation-requested=3\n"
         "Dest testq orientation-requested=5\n",
         "testq", "",
         "Dest testq orientation-requested=4\nDest other orientation-requested=3\n"
         "Dest testq orientation-requested=4\n"},
        {"a line naming the queue is not its instance's, nor a longer name's",
         "Dest testq/copy number-up=2\nDest testqueue copies=3\n", "testq", "",
         "Dest testq/copy number-up=2\nDest testqueue copies=3\n"
         "Dest testq orientation-requested=4\n"},
        {"a boolean option and its no-form", "Dest testq noorientation-requested collate\n",
         "testq", "", "Dest testq orientation-requested=4 collate\n"},
        {"lines that are not destinations are not touched",
         "Destination testq a=1\nDest\nDefault\n", "testq", "",
         "Destination testq a=1\nDest\nDefault\nDest testq orientation-requested=4\n"},
    };
    // Every case runs even when an earlier one fails, and its name tells which case broke.
    for (const Case& c : cases)
        EXPECT_EQ(setLpoptions(c.before, c.queue, c.instance, kLandscape), c.after) << c.name;
}

// copies=1 is rewritten in place as copies=3, while media, not yet on the line, is appended after
// sides, in the order the options were given.
TEST(SetLpoptions, sets_several_options_in_one_pass) {
    EXPECT_EQ(setLpoptions("Dest testq copies=1 sides=one-sided\n", "testq", "",
                           {{"copies", "3"}, {"media", "na_letter_8.5x11in"}}),
              "Dest testq copies=3 sides=one-sided media=na_letter_8.5x11in\n");
}

// Puts an environment variable back when the test ends.
class EnvGuard {
  public:
    // Reads the current value once, at construction, so the destructor can put back exactly what
    // was there before the test changed it.
    explicit EnvGuard(const char* name) : m_name(name) {
        if (const char* value = std::getenv(name)) m_old = value;
    }
    // A variable that was absent at construction is removed again rather than left set to an empty
    // string.
    ~EnvGuard() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

  private:
    // Only the pointer is kept, so the name must outlive the guard; here it is a string literal.
    const char* m_name;
    // Empty when the variable was unset, which is different from it being set to an empty value.
    std::optional<std::string> m_old;
};

TEST(UserLpoptionsPath, is_in_home_and_refuses_a_home_that_is_not_absolute) {
    // Declared before any change to HOME, so every setenv and unsetenv below is undone when the
    // test ends.
    EnvGuard home("HOME");
    std::string error;
    ::setenv("HOME", "/home/someone", 1);
    // The path is HOME followed by "/.cups/lpoptions".
    EXPECT_EQ(platform::cups::userLpoptionsPath(error), "/home/someone/.cups/lpoptions");
    EXPECT_EQ(error, "");
    // Both an empty HOME and a relative one are refused: the result is an empty path and the error
    // text names HOME.
    for (const char* bad : {"", "relative/home"}) {
        ::setenv("HOME", bad, 1);
        EXPECT_EQ(platform::cups::userLpoptionsPath(error), "") << bad;
        EXPECT_NE(error.find("HOME"), std::string::npos) << bad;
    }
    // Without HOME, the home the user database gives.
    ::unsetenv("HOME");
    // The real home differs from machine to machine, so only its shape is checked: absolute, and
    // ending in the lpoptions file.
    const std::string path = platform::cups::userLpoptionsPath(error);
    EXPECT_EQ(error, "");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.find("lpoptions"), std::string::npos);
}

}  // namespace
