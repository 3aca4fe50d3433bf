/*
 * Entry point of the command-line program: it parses the arguments after the program name, answers
 * the help, version and list requests by writing to standard output, and otherwise either hands
 * the files to the separate window program or runs them in batch. Each request returns at once, so
 * only the first of help, version, printers and languages is served. Writing to standard output
 * can fail, for example into a closed pipe, and then the status is kExitSomeFailed, not kExitOk.
 * Standard streams are reserved only on the batch path, just before runBatch.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/system/standard_output.h"
#include "resources/reamwise/version.h"
#include "shell/batch_run.h"
#include "shell/window_launch.h"

namespace {

// Written as is by --help and only describes the options, so a change to parseCommandLine or to
// the exit statuses must be repeated here by hand.
const char* const kUsage =
    "Usage: reamwise [FILE|PATTERN]...        queue the files in the window\n"
    "       reamwise --batch [OPTION]... [FILE|PATTERN|-]...\n"
    "Print text and source files as listings: a fixed-pitch font, several columns a\n"
    "page, line numbers, expanded tabs and a heading with the path, the time and the\n"
    "page number.\n"
    "\n"
    "      --batch            print without a window (any option below implies it)\n"
    "  -o, --output=FILE      write one PDF of all the files to FILE (- for stdout),\n"
    "                         a bookmark for each file\n"
    "      --toc              with -o: contents pages first, each file a link\n"
    "      --pages=RANGES     print only these pages (1-3,7,10-)\n"
    "      --nup=2|4          two or four pages on each sheet\n"
    "  -r, --recursive        print the files of folders and the folders in them\n"
    "      --files-from=FILE  print the files FILE lists, one a line (- for stdin)\n"
    "  -0, --null             the names --files-from lists end with NUL\n"
    "  -P, --printer=NAME     print on printer NAME (see --list-printers)\n"
    "      --list-printers    show the printers and which is the default\n"
    "      --option KEY=VALUE a CUPS job attribute (sides=two-sided-long-edge ...)\n"
    "      --copies=N         copies on a CUPS printer\n"
    "      --columns=N  --tabs=N  --landscape  --portrait\n"
    "      --paper=a4|letter|legal|a3|a5  --time-format=FORMAT (strftime)\n"
    "      --font=\"FACE SIZE [bold] [italic]\" (size in points)\n"
    "      --[no-]line-numbers  --[no-]header  --[no-]wrap  --[no-]form-feed\n"
    "      --encoding=NAME    read files as NAME: auto (found file by file), utf-8,\n"
    "                         latin1 ... (any name iconv knows), ascii (the default)\n"
    "      --force            print files that look binary\n"
    "      --highlight[=mono]   --no-highlight   syntax highlighting (mono: bold,\n"
    "                         italic and grey only)\n"
    "      --language=NAME    highlight as NAME (see --list-languages), not as the\n"
    "                         file's name, #! line or mode line tell\n"
    "      --list-languages   show the languages highlighting knows\n"
    "      --settings=FILE    read the settings from FILE instead of quill.ini\n"
    "  -h, --help             show this help;  --version  show the version\n"
    "\n"
    "Options change this run only; nothing is written to the settings. - reads\n"
    "standard input, as does --batch with no file when input is piped. Examples:\n"
    "  reamwise --batch src/*.c              print on the default printer\n"
    "  reamwise -o listing.pdf --columns=1 main.c util.c\n"
    "  git diff | reamwise -o - | lp         a pipe in, a PDF out\n"
    "  reamwise --highlight -o out.pdf main.c  keywords, strings, comments in colour\n"
    "  git ls-files | reamwise --files-from=- --toc -o project.pdf\n"
    "\n"
    "Exit status: 0 all printed, 1 a file was not printed or the output not written,\n"
    "2 usage error or no printer, 128+N cancelled by signal N. See reamwise(1).\n";

// Prints the message and a hint to standard error and returns kExitUsage, so that main can return
// its result directly.
int usageError(const std::string& message) {
    std::fprintf(stderr, "reamwise: %s\nTry 'reamwise --help' for more information.\n",
                 message.c_str());
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    // argv + 1 skips the program name; with no arguments the vector is empty and the parse sees
    // nothing.
    const ParsedCommandLine line =
        parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // A parse error wins over everything, even a --help given on the same line.
    if (!line.error.empty()) return usageError(line.error);
    const RunOptions& options = line.options;
    // Checked in this order: with both --help and --version, only the usage text is written.
    if (options.help)
        return platform::writeStandardOutput("reamwise", kUsage) ? kExitOk : kExitSomeFailed;
    if (options.version)
        return platform::writeStandardOutput("reamwise", "reamwise " + std::string(kVersion) + "\n")
                   ? kExitOk
                   : kExitSomeFailed;
    // listPrinters gives its own exit status.
    if (options.listPrinters) return listPrinters();
    if (options.listLanguages)
        return platform::writeStandardOutput("reamwise", languageList()) ? kExitOk
                                                                         : kExitSomeFailed;

    // Standard input and the print options are for runs without a window.
    const bool readsInput =
        std::find(options.files.begin(), options.files.end(), "-") != options.files.end();
    // Batch is chosen by --batch, by any print option or by a - among the files. A bare file list
    // such as main.c util.c goes to the window program instead, and the message it returns goes to
    // standard error with status kExitSomeFailed.
    if (!options.batch && !options.printOptionGiven() && !readsInput) {
        // The window is a program of its own, so that a run without one never loads it.
        std::fprintf(stderr, "reamwise: %s\n", startWindowProgram(options.files).c_str());
        return kExitSomeFailed;
    }

    // A stream the run was started without is never mistaken for a file it opens.
    platform::reserveStandardStreams();
    // The batch run's status is the program's exit status.
    return runBatch(options);
}
