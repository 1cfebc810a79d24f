// Editing: the listing's part that changes the program (a line edited,
// the whole renumbered) and writes it back into its disk image: the
// program as it was opened, what the last change had to say, where it is
// written back, and the rows of its keys (e, R, M, W).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/renumber.h"
#include "export/opened_file.h"
#include "formats/program.h"
#include "ui/commands.h"
#include "ui/screen.h"

namespace ui {

class ListingScreen;

// Where W writes the program: the TR-DOS image or +3 disk it came from,
// as it was opened, and its catalogue entry; none for any other container.
struct WriteBackTo {
    OpenedFile* file = nullptr;
    std::size_t entry = 0;
};

class Edits {
public:
    Edits(const Program& program, WriteBackTo into) : opened_(program), into_(into) {}

    // The edit field on the selected or top line.
    Reaction editLine(ListingScreen& s);
    // Asks START,STEP and renumbers.
    Reaction askRenumber(ListingScreen& s);
    // The messages of the last renumbering or edit.
    Reaction openMessages(ListingScreen& s);
    // Asks, then writes the program back into the disk image it came
    // from; a notice says how it went.
    Reaction askWriteBack(ListingScreen& s);

private:
    void lineEntered(ListingScreen& s, const std::string& typed);
    void renumberBy(ListingScreen& s, std::optional<RenumberSteps> steps);
    void writeBack(ListingScreen& s);

    // The program as opened, or as last written back: what writing back
    // replaces, and what moved code is measured from.
    Program opened_;
    WriteBackTo into_;
    std::vector<std::string> messages_;
    // Where the line being edited starts in the program.
    std::size_t editedAt_ = 0;
};

// The rows of editing's keys, in the order help lists them.
std::span<const Command<ListingScreen>> editCommands();

}  // namespace ui
