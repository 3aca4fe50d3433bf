/*
 * Checks queueArguments, which expands each command-line argument with a PathExpander rooted in a
 * temporary folder. It appends the matches to a FileQueue in argument order, returns the arguments
 * that matched nothing and calls the given callback.
 */
#include "queue/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

std::vector<std::string> queuedPaths(const FileQueue& queue) {
    std::vector<std::string> out;
    for (const QueueEntry& e : queue.entries()) out.push_back(e.path);
    return out;
}

TEST(QueueArguments, queues_every_argument_in_order_with_duplicates_and_reports_the_unmatched) {
    TempDir dir;
    const std::string a = dir.write("A.c", ""), b = dir.write("b.c", "");
    FileQueue queue;
    int added = 0;

    auto unmatched = queueArguments(queue, PathExpander(dir.path()),
                                    {"b.c", "*.c", "none.x", "A.c", "*.none"}, [&] { ++added; });

    // "b.c" adds b, "*.c" adds A.c then b.c, and "A.c" adds a again; duplicates are kept.
    EXPECT_EQ(queuedPaths(queue), (std::vector<std::string>{b, a, b, a}));
    EXPECT_EQ(queue.at(1).shown, a) << "shown as the file system spells it";
    EXPECT_EQ(unmatched, (std::vector<std::string>{"none.x", "*.none"}));
    // The callback runs once for the whole call, not once per queued file.
    EXPECT_EQ(added, 1);
}

TEST(QueueArguments, announces_additions_whenever_there_were_arguments) {
    TempDir dir;
    struct Case {
        std::vector<std::string> arguments;
        int announcements;
    } cases[] = {{{}, 0}, {{"nothing.here"}, 1}};
    // An empty list announces nothing, while a list whose only argument matches nothing still
    // announces once.
    for (const Case& c : cases) {
        FileQueue queue;
        int added = 0;
        queueArguments(queue, PathExpander(dir.path()), c.arguments, [&] { ++added; });
        EXPECT_EQ(added, c.announcements) << c.arguments.size() << " arguments";
        EXPECT_TRUE(queue.empty());
    }
}

}  // namespace
