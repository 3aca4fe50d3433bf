/*
 * Expands each command-line argument through a PathExpander into the FileQueue. It collects the
 * arguments that expanded to nothing and notifies once at the end.
 */
#include "queue/command_line.h"

std::vector<std::string> queueArguments(FileQueue& queue, const PathExpander& expander,
                                        const std::vector<std::string>& arguments,
                                        const std::function<void()>& filesAdded) {
    std::vector<std::string> unmatched;
    for (const std::string& argument : arguments) {
        std::vector<std::string> list = expander.expandPattern(argument);
        if (list.empty()) unmatched.push_back(argument);
        queue.addToQueue(list);
    }
    if (!arguments.empty() && filesAdded) filesAdded();
    return unmatched;
}
