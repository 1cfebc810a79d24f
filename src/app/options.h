// The command line as a value: options and positional arguments, read by
// the usual long-option rules (getopt_long). Options may stand before or
// after FILE, "--save FILE" and "--save=FILE" are the same, unambiguous
// abbreviations of long names work, and "--" ends the options. Parsing does
// no I/O; a problem comes back as the one-line message to show.
//
// Each option is one row of a table (options.cpp): its names, its value,
// its line in the help text and what it sets in Options. A new option is a
// new row and, when it needs one, a new field.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/renumber.h"
#include "basic/flags.h"
#include "export/output_format.h"

namespace app {

enum class ColorMode { Auto, Always, Never };

// What --print, --save and F2 write: a row of the output formats, held by
// reference (the rows live as long as the program).
class PrintFormat {
public:
    PrintFormat() : row_(&textFormat()) {}
    explicit PrintFormat(const OutputFormat& row) : row_(&row) {}

    const OutputFormat& operator*() const { return *row_; }
    const OutputFormat* operator->() const { return row_; }
    bool operator==(const PrintFormat&) const = default;

    // The formats the listing had before there were others.
    static const PrintFormat Text, Zmakebas, Html;

private:
    const OutputFormat* row_;
};

inline const PrintFormat PrintFormat::Text{textFormat()};
inline const PrintFormat PrintFormat::Zmakebas{*findOutputFormat("zmakebas")};
inline const PrintFormat PrintFormat::Html{*findOutputFormat("html")};

struct Options {
    bool help = false;
    bool version = false;
    bool print = false;
    // File to save the listing to, without opening the view.
    std::optional<std::string> save;
    ColorMode color = ColorMode::Auto;
    PrintFormat format;
    // --format=png: pixels per Spectrum pixel, and the border around it.
    int scale = 1;
    bool border = false;
    // --format=wav: bits a sample (16, or 8 for small players).
    unsigned wavBits = 16;
    // Columns of the screen that printed or saved lines are wrapped for.
    std::optional<int> width;
    // Display switches named by --show (true) and --hide (false), in the
    // order numbers, codes, comments; the ones not named keep the
    // configuration block's value.
    std::array<std::optional<bool>, 3> switches;
    // Print the container's catalogue and exit.
    bool list = false;
    // Open a HoBeta file whose header checksum was computed another way.
    bool force = false;
    // Print the numbers whose digits hide another value, and exit.
    bool audit = false;
    // Print the line-number references, and exit.
    bool xref = false;
    // Append the variables saved with the program to printed listings.
    bool vars = false;
    // Print the Spectrum's own characters as it draws them.
    bool spectrumChars = false;
    // Machine code: the program's start address (PROG) in place of the
    // one its origin gives, each line's address in --print, and the
    // disassembly of the code in the program after the printed listing.
    std::optional<unsigned> prog;
    bool addresses = false;
    bool disassemble = false;
    // Walk the directories named, and those below them.
    bool recursive = false;
    // Every FILE is a take of one tape (recordings made into one); the
    // takes, once settleTakes has told them from a PROGRAM after them.
    bool takes = false;
    std::vector<std::string> takePaths;
    // Print the BASIC lines whose text holds this (or, with `regex`, that
    // match this extended regular expression).
    std::optional<std::string> find;
    bool regex = false;
    // With find: the number of matching lines of each program instead.
    bool count = false;
    // --basic: the BASIC every program is listed in; unset, the program's
    // origin decides.
    std::optional<DialectId> basic;
    // Compare the listings of two programs (the positional arguments).
    bool diff = false;
    // Renumber the program before it is printed, saved or shown.
    std::optional<RenumberSteps> renumber;
    // Write the program (renumbered when asked) back into FILE, a disk
    // image, in place of its own file, keeping the old FILE as FILE~.
    bool inPlace = false;
    // The archive index (app/index_mode.h): its database, what to ask it
    // (one question at a time), the DAT files to name its containers from
    // and the indexes to merge into it; answers as JSON.
    std::optional<std::string> index;
    bool copies = false;
    bool identical = false;
    bool versions = false;
    std::vector<std::string> dats;
    std::vector<std::string> merges;
    bool json = false;
    // Positional arguments: the file, then the program within it (by its
    // name as the catalogue shows it, or #N).
    std::optional<std::string> file;
    std::optional<std::string> program;
    // Every positional argument, in order: the FILEs and directories when
    // several are read (app/several_files.h).
    std::vector<std::string> paths;

    // `flags` with the switches named on the command line set or cleared.
    DisplayFlags appliedTo(DisplayFlags flags) const;

    // What is printed of each program: its listing (in the form --format
    // names), or, with --audit or --xref, that report instead.
    enum class Report { Listing, Audit, Xref };
    Report report() const { return audit ? Report::Audit : xref ? Report::Xref : Report::Listing; }
    // The bytes of a format other than the text listing are written: a
    // program, a picture, a page (--audit and --xref print text whatever
    // --format says).
    bool writesFormatBytes() const { return report() == Report::Listing && format->isBinary(); }
    // A mode without a screen is asked for by name.
    bool asksToPrint() const { return print || list || audit || xref; }
};

struct ParseResult {
    Options options;
    // Empty when the command line was understood; otherwise one line
    // (without its line end) naming what was wrong.
    std::string error;

    bool ok() const { return error.empty(); }
};

// Reads argv[1] .. argv[argc - 1]; argv itself is left as it is. Uses the C
// library's getopt_long, whose position it resets, so calls are not
// thread-safe.
ParseResult parseOptions(int argc, const char* const* argv);

// The option lines of the help text, one per table row, aligned.
std::string optionsHelp();

// The long names of all options, in table order.
std::vector<std::string> longOptionNames();

}  // namespace app
