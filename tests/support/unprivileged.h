#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "support/pdf_text.h"

/// For a test that needs an unprivileged user: when it runs as root, runs the current test
/// once more in a process of its own as the user nobody (setpriv), checks that it ran there
/// and passed, and returns true: the caller returns at once. Returns false when the test
/// already runs unprivileged and goes on with it.
inline bool rerunAsNobody() {
    if (::geteuid() != 0) return false;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        ADD_FAILURE() << "cannot find the test program";
        return true;
    }
    self[n] = '\0';
    // HOME and the temporary folder are ones nobody may use.
    const std::string output = commandOutput(
        "HOME=/tmp TMPDIR=/tmp setpriv --reuid=nobody --regid=nogroup --clear-groups -- '" +
        std::string(self) + "' --gtest_filter='" + test->test_suite_name() + "." + test->name() +
        "' 2>&1; echo \"status $?\"");
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
    EXPECT_NE(output.find("status 0\n"), std::string::npos) << output;
    return true;
}
