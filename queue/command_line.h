#pragma once

#include <functional>
#include <string>
#include <vector>

#include "queue/file_queue.h"
#include "queue/path_expander.h"

/// Queues the command-line arguments in order, each expanded by `expander`, and calls
/// `filesAdded` once when there was at least one argument, whether or not anything matched.
/// Returns the arguments that matched nothing.
std::vector<std::string> queueArguments(FileQueue& queue, const PathExpander& expander,
                                        const std::vector<std::string>& arguments,
                                        const std::function<void()>& filesAdded);
