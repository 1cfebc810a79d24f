// Everything one viewer session owns: the program, its switches and
// palette, the decoded lines, the laid-out listing with the view position
// and geometry, and what find and the notice keep between commands.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/listing_model.h"
#include "basic/decoded.h"
#include "basic/flags.h"
#include "basic/listing.h"
#include "config/palette.h"
#include "export/output_format.h"
#include "formats/catalogue.h"
#include "formats/program.h"
#include "ui/jumps.h"

// What F2 saves: a row of the output formats (the listing as text unless
// --format names another); and the program's name in its container, for
// zmakebas's command line and a tape's header.
struct SaveAs {
    const OutputFormat* format = &textFormat();
    std::string name;
};

struct Viewer {
    // The viewer's own copy, which editing a line changes.
    Program program;
    // A line was edited since the program was opened or last saved in a
    // program format (the title keeps saying CHANGED).
    bool changed = false;
    DisplayFlags flags;
    // Console attributes, one per screen role (see config/palette.h).
    Palette palette;

    // The decoded lines and the reading aids of the program (see
    // analysis/listing_model.h); the lines under the name the screens read
    // them by.
    ListingModel model;
    const DecodedProgram& decoded = model.decoded;
    Listing listing;
    // Index of the display line shown on the first listing row.
    unsigned cur = 0;
    // Console width in cells; display lines are laid out for it.
    int winCols = 80;
    // Number of listing rows: console height minus the title row and the key bar.
    int winRows = 23;
    std::string title;

    // Whether the variables saved with the program follow the listing.
    bool showVariables = false;
    // Where the lying numbers stand while the audit is on, in program order.
    const std::vector<TextPos>& lying = model.lying;
    // Display lines that belong to the program (the variables follow).
    unsigned programLines = 0;

    // The jump targets, the one selected and the way back (see jumps.h).
    Jumps jumps{model};

    SaveAs saveAs;
    // A short message shown on the key bar row until the next key.
    std::string notice;

    Viewer(const Program& program, const ConfigBlock& config, int winCols, int winRows);
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    // After an edit: the title marked, what was learnt of the old program
    // (its jumps) forgotten.
    void markChanged();
    // After the program itself was saved (written back, or F2 in a
    // program's format): nothing to lose on leaving, the title unmarked.
    void markSaved();

    // One decoding pass with the current switches, laid out at winCols;
    // cur becomes 0.
    void decode();
    // The display line on which offset `offset` of decoded line `line` stands.
    unsigned displayLineOf(std::size_t line, std::size_t offset) const;

    // The decoding pass with the switches and aids of now.
    void decodeProgram();
    // Lays the decoded lines out at winCols, the variables behind them.
    void layOutAll();

    // Display line `line` holds bytes read damaged from a recording
    // (Program::doubtful): of its BASIC line, or of the variables shown
    // after the listing.
    bool doubtful(unsigned line) const;

    // The place of display line `line` in the decoded text.
    TextPos placeOf(unsigned line) const;
    // Whether display line `line` is on a listing row now.
    bool onScreen(unsigned line) const;
    // The selected target's characters while it is on a listing row.
    const Match* selectedSpot() const;

    // Where the first listing row stands, to be found again after the
    // lines are built anew: a BASIC line by its place in the program
    // (numbers may repeat), and, among the variables, the how-manieth.
    struct TopPlace {
        std::size_t line;
        unsigned variable = 0;  // 1 for the first variable; 0 in the program
    };
    TopPlace topPlace() const;
    // Puts that place on the first listing row again: the first display
    // line of the BASIC line, or the variable (the program's last line
    // when the variables are hidden now).
    void putOnTop(const TopPlace& top);

    // Lays the decoded lines out again at a new width, without decoding;
    // the BASIC line on the first listing row stays there (the same line by
    // its place in the program: numbers may repeat).
    void layOutAt(int cols);
};

// The title row of `program`: where a snapshot stopped behind it, and a
// mark when its data is missing or damaged.
std::string viewerTitle(const Program& program);

// Appends the variables saved with `program` to `listing`, one display line
// each, cut to a screen `winCols` wide.
void addVariables(const Program& program, int winCols, Listing& listing);
