#pragma once

#include <string>
#include <vector>

/// Exit statuses of the batch mode.
constexpr int kExitOk = 0;
constexpr int kExitSomeFailed = 1;
constexpr int kExitUsage = 2;

/// Prints `arguments` (files and wildcard patterns) without a window: queues them as the
/// command line does at start-up, then prints the whole queue on the default printer with
/// the stored settings. Reports on stderr, names quoted so that none can reach the terminal
/// raw; returns the exit status (128 + the signal's number when SIGINT, SIGTERM or SIGHUP
/// cancelled it).
int runBatch(const std::vector<std::string>& arguments);
