#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/listing_settings.h"

/// What the message pump found between two printed lines.
enum class PumpResult {
    Continue,  ///< go on printing
    Cancel,    ///< the user asked to stop (ESC), or a handler failed
    Quit,      ///< the program is to end: let the line loop run on
};

/// What became of the characters of a listed file that were not printed as they stand.
struct TextNotes {
    std::uint64_t leftOut = 0;    ///< characters outside ASCII left out (files not decoded)
    std::uint64_t replaced = 0;   ///< byte sequences not valid in the encoding, printed as U+FFFD
    std::uint64_t noGlyph = 0;    ///< characters no installed font has, printed as a box
    std::uint64_t cut = 0;        ///< lines cut at the column's edge (not wrapped)
    std::uint64_t controls = 0;   ///< control characters printed as their pictures
    std::string guessedEncoding;  ///< the encoding the file was read in, when it was a guess

    bool operator==(const TextNotes&) const = default;
};

/// Whom the notes on a file's characters are written for: a command-line user, told the
/// options that change them, or a window user, told the Options dialog's settings.
enum class NoteWording { CommandLine, Window };

/// What the user is told about the characters of a file that did not print as they stand,
/// one sentence for each kind there was, none when every character printed.
std::vector<std::string> textNotesText(const TextNotes& notes,
                                       NoteWording wording = NoteWording::CommandLine);

/// What a listing needs from the program that prints it: the settings, a status line, a
/// progress report and the message pump that keeps the program alive between lines.
class ListingContext {
  public:
    virtual ~ListingContext() = default;

    virtual const ListingSettings& settings() const = 0;
    /// Shows `text` in the status line at once.
    virtual void setStatusText(std::string_view text) = 0;
    /// Bytes of the current file read so far of its size.
    virtual void setProgress(std::uint64_t done, std::uint64_t total) = 0;
    /// Handles the messages that are waiting. May throw; that cancels like ESC.
    virtual PumpResult pumpMessages() = 0;
    /// Called before each listing whose page holds fewer columns than the Columns setting
    /// (`stored`) asks for: `used` columns are printed. The program tells the user once.
    virtual void columnsReduced(int /*stored*/, int /*used*/) {}
    /// Called after each file printed in full with what became of its characters (`path` is
    /// the file as it was queued).
    virtual void textNoted(std::string_view /*path*/, const TextNotes& /*notes*/) {}
    /// Called after a file printed in full that was to be highlighted but printed plain, or
    /// plain from some point on: `note` says why.
    virtual void highlightNoted(std::string_view /*path*/, std::string_view /*note*/) {}
};
