/*
 * Builds the lines a print run reports and a one-line summary of them. RunReport appends every
 * line to m_lines in the order it is called, and also keeps copies by kind: printed lines with
 * their destinations, failure lines, and note counts summed over files. summary() later combines
 * these into parts joined with "; ".
 */
#include "listing/run_report.h"

#include "listing/page_layout.h"

namespace {

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const std::string& part : parts) {
        // The separator goes in only once something is already out, so the result never starts
        // with one.
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

// The folder of a destination that is a file's absolute path; empty for anything else (a
// CUPS job, the standard output).
std::string folderOf(std::string_view destination) {
    // Examples: "/home/a/x.pdf" gives "/home/a", and "/x.pdf" gives "/" because its only slash is
    // at position 0.
    if (destination.empty() || destination.front() != '/') return {};
    const size_t slash = destination.rfind('/');
    return std::string(destination.substr(0, slash == 0 ? 1 : slash));
}

std::string files(size_t n) {
    return std::to_string(n) + (n == 1 ? " file" : " files");
}

}  // namespace

std::string printedLine(std::string_view name, int pages, std::string_view destination) {
    std::string line(name);
    // An empty destination takes precedence over `pages`, so an unprinted document never reads as
    // "0 pages".
    if (destination.empty()) return line + ": empty, nothing printed";
    return line + ": " + std::to_string(pages) + (pages == 1 ? " page" : " pages") +
           " printed to " + std::string(destination);
}

std::string failedLine(std::string_view name, std::string_view reason) {
    return std::string(name) + ": " + std::string(reason);
}

std::vector<std::string> notesLines(std::string_view name, const TextNotes& notes,
                                    NoteWording wording) {
    std::vector<std::string> lines;
    for (const std::string& note : textNotesText(notes, wording))
        lines.push_back(std::string(name) + ": " + note);
    return lines;
}

void RunReport::printed(std::string_view name, int pages, std::string_view destination) {
    m_lines.push_back(printedLine(name, pages, destination));
    // A copy of the line is kept so summary() can quote it whole when it is the only printed file.
    m_printed.push_back({m_lines.back(), std::string(destination)});
}

void RunReport::failed(std::string_view name, std::string_view reason) {
    m_lines.push_back(failedLine(name, reason));
    m_failed.push_back(m_lines.back());
}

void RunReport::cancelled(std::string_view name) {
    failed(name, "cancelled, not printed");
}

void RunReport::noted(std::string_view name, const TextNotes& notes) {
    const std::vector<std::string> lines = notesLines(name, notes, m_wording);
    // A file whose notes make no sentence is neither listed nor counted, so m_notedFiles counts
    // only files with at least one note.
    if (lines.empty()) return;
    m_lines.insert(m_lines.end(), lines.begin(), lines.end());
    m_notes.leftOut += notes.leftOut;
    m_notes.replaced += notes.replaced;
    m_notes.noGlyph += notes.noGlyph;
    m_notes.cut += notes.cut;
    m_notes.controls += notes.controls;
    // Guesses of several files are no one sentence; each is in the lines.
    m_notes.guessedEncoding = m_notedFiles == 0 ? notes.guessedEncoding : std::string();
    ++m_notedFiles;
    m_lastNoted = name;
}

void RunReport::columnsReduced(int stored, int used) {
    // Only the first call of a run is recorded; later calls change nothing.
    if (!m_columns.empty()) return;
    m_columns = columnsReducedText(stored, used);
    m_lines.push_back(m_columns);
}

std::string RunReport::summary() const {
    std::vector<std::string> parts;
    if (m_printed.size() == 1) {
        parts.push_back(m_printed.front().line);
    } else if (m_printed.size() > 1) {
        std::string folder = folderOf(m_printed.front().destination);
        // The shared folder is dropped as soon as one destination differs. For example, "/a/x.pdf"
        // and "/a/y.pdf" give " to /a", but adding a CUPS job (folder empty) clears it.
        for (const Printed& p : m_printed)
            if (folderOf(p.destination) != folder) folder.clear();
        const std::string& last = m_printed.back().destination;
        std::string where;
        if (!folder.empty())
            where = " to " + folder;
        else if (!last.empty())
            where = ", the last to " + last;
        parts.push_back(files(m_printed.size()) + " printed" + where);
    }
    if (m_failed.size() == 1)
        parts.push_back(m_failed.front());
    else if (m_failed.size() > 1)
        parts.push_back(files(m_failed.size()) + " not printed, the first " + m_failed.front());
    if (m_notedFiles > 0) {
        // One noted file is named, as in "x.c: ". Several are counted, as in "in 3 files, ",
        // before each note over the summed counts.
        const std::string where =
            m_notedFiles == 1 ? m_lastNoted + ": " : "in " + files(size_t(m_notedFiles)) + ", ";
        for (const std::string& note : textNotesText(m_notes, m_wording))
            parts.push_back(where + note);
    }
    if (!m_columns.empty()) parts.push_back(m_columns);
    return join(parts, "; ");
}
