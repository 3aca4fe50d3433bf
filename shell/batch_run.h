#pragma once

#include <string>
#include <vector>

#include "shell/run_options.h"

/// Exit statuses of the batch mode.
constexpr int kExitOk = 0;
constexpr int kExitSomeFailed = 1;
constexpr int kExitUsage = 2;

/// Prints the files of `options` (files, wildcard patterns, "-" for standard input, which is
/// also read when no file is named and it is a pipe or a file) without a window: queues them
/// as the command line does at start-up, then prints the whole queue with the stored settings
/// and the run's own options, on the printer chosen for the run, or into the one PDF -o names.
/// Reports on stderr, names quoted so that none can reach the terminal raw; returns the exit
/// status (128 + the signal's number when SIGINT, SIGTERM or SIGHUP cancelled it).
int runBatch(const RunOptions& options);

/// Writes the printers, one a line, to the standard output (--list-printers); the exit status.
int listPrinters();
