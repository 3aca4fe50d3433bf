// What a print run tells its user: one line for each file printed or not printed and for
// each note about a file's characters or the page. The batch mode writes each line as it
// comes; the window keeps them and shows a summary in its status line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "listing/listing_context.h"

/// "NAME: N pages printed to WHERE"; "NAME: empty, nothing printed" when the document went
/// nowhere (`destination` empty).
std::string printedLine(std::string_view name, int pages, std::string_view destination);

/// "NAME: REASON", for a file that was not printed.
std::string failedLine(std::string_view name, std::string_view reason);

/// "NAME: NOTE" for each note textNotesText makes of `notes` in `wording`.
std::vector<std::string> notesLines(std::string_view name, const TextNotes& notes,
                                    NoteWording wording);

/// The report of one print run in the window: every line the batch mode would write, and a
/// summary of them for one status line.
class RunReport {
  public:
    /// Notes are written in `wording`.
    explicit RunReport(NoteWording wording) : m_wording(wording) {}

    /// File `name` was printed: `pages` pages went to `destination` (empty: nowhere).
    void printed(std::string_view name, int pages, std::string_view destination);
    /// File `name` was not printed (it failed, or was passed over for what it holds), for
    /// `reason`.
    void failed(std::string_view name, std::string_view reason);
    /// The user cancelled file `name`.
    void cancelled(std::string_view name);
    /// What became of the characters of file `name`.
    void noted(std::string_view name, const TextNotes& notes);
    /// The Columns setting `stored` was cut to `used`; said once a run.
    void columnsReduced(int stored, int used);

    bool empty() const { return m_lines.empty(); }
    /// Every line, in the order the run made them.
    const std::vector<std::string>& lines() const { return m_lines; }
    /// One line for the status line: the file printed and where (or how many and the folder
    /// they went to), the files not printed and why, the characters that did not print as
    /// they stand over the whole run, and the columns reduced. Empty when the run said nothing.
    std::string summary() const;

  private:
    struct Printed {
        std::string line;
        std::string destination;
    };

    NoteWording m_wording;
    std::vector<std::string> m_lines;
    std::vector<Printed> m_printed;
    std::vector<std::string> m_failed;  // failures and cancels, as their lines
    TextNotes m_notes;                  // over every file; the guess of one file only
    int m_notedFiles = 0;
    std::string m_lastNoted;  // the name of the last file with notes
    std::string m_columns;
};
