#include "ui/listing_commands.h"

#include "console/driver.h"

namespace ui {

namespace {

using namespace conio;
using L = ListingScreen;

// In the order the help window and --help list them. The key bar has ten
// function-key buttons of eight cells; q, j, k, Space, b, g and G are the
// keys terminal users' hands know from less. The help window (F1) has room
// for the function keys, the cursor keys and the pointer; h opens a window
// of the others, each with its `more` text (at most 24 characters, the
// room of a column there).
const Command<L> kListing[] = {
    {{{kF1}, 1, "Help  ", "about kelmot and the keys", "F1 - already pressed"},
     [](L& s) { return s.openHelp(); }},
    {{{'h'}, 0, nullptr, "a window of the keys that F1 does not list", nullptr, "this window"},
     [](L& s) { return s.openMoreKeys(); }},
    {{{kF2}, 2, "SaveAs", "save the listing as a text file", "F2 - save text to file"},
     [](L& s) { return s.askSave(); }},
    {{{kF3}, 3, "CtrlCd", "show or hide control codes", "F3 - show/hide control codes"},
     [](L& s) { return s.switchFlag(s.viewer().flags.codes); }},
    {{{kF4}, 4, "RlNum ", "show or hide the hidden values of numbers", "F4 - show/hide real numbers"},
     [](L& s) { return s.switchFlag(s.viewer().flags.numbers); }},
    {{{kF5}, 5, "GoTo  ", "go to a BASIC line number", "F5 - go to line number"},
     [](L& s) { return s.askGoTo(); }},
    {{{kF8}, 8, "ShREM ", "show or hide comments", "F8 - show/hide comments (except TR DOS commands)"},
     [](L& s) { return s.switchFlag(s.viewer().flags.comments); }},
    {{{kF10, 'q'}, 10, "Quit  ", "quit", "F10 or ESC - quit", "quit", true},
     [](L& s) { return s.quit(); }},
    {{{kEsc}, 0, nullptr, "back to the catalogue, when there is one; else quit", nullptr, "to the catalogue or quit", true},
     [](L& s) { return s.escape(); }},
    {{{kUp, 'k'}, 0, nullptr, "one line up", "Arrow keys - scroll text", "one line up"},
     [](L& s) { return s.move(kUp); }},
    {{{kDown, 'j'}, 0, nullptr, "one line down", nullptr, "one line down"}, [](L& s) { return s.move(kDown); }},
    {{{kPgUp, 'b'}, 0, nullptr, "one page up", "PgUp/PgDown - page up / page down", "one page up"},
     [](L& s) { return s.move(kPgUp); }},
    {{{kPgDn, ' '}, 0, nullptr, "one page down", nullptr, "one page down"}, [](L& s) { return s.move(kPgDn); }},
    {{{kHome, 'g'}, 0, nullptr, "first page", "Home/End - go to top/end of file", "first page"},
     [](L& s) { return s.move(kHome); }},
    {{{kEnd, 'G'}, 0, nullptr, "last page", nullptr, "last page"}, [](L& s) { return s.move(kEnd); }},
    {{{'/'}, 0, nullptr, "find a text, forward", nullptr, "find a text, forward"},
     [](L& s) { return s.askFind(true); }},
    {{{'?'}, 0, nullptr, "find a text, backward", nullptr, "find a text, backward"},
     [](L& s) { return s.askFind(false); }},
    {{{'n'}, 0, nullptr, "find again", nullptr, "find again"}, [](L& s) { return s.findAgain(true); }},
    {{{'N'}, 0, nullptr, "find again, the other way", nullptr, "find again, other way"},
     [](L& s) { return s.findAgain(false); }},
    {{{'a'}, 0, nullptr, "mark the numbers whose digits hide another value", nullptr, "mark the lying numbers"},
     [](L& s) { return s.switchAid(s.viewer().flags.audit); }},
    {{{'['}, 0, nullptr, "the marked number before", nullptr, "marked number before"},
     [](L& s) { return s.jumpToLying(false); }},
    {{{']'}, 0, nullptr, "the next marked number", nullptr, "next marked number"},
     [](L& s) { return s.jumpToLying(true); }},
    {{{'v'}, 0, nullptr, "show or hide the variables saved with the program", nullptr, "show/hide variables"},
     [](L& s) { return s.switchAid(s.viewer().showVariables); }},
    {{{'u'}, 0, nullptr, "the Spectrum's own characters as it draws them", nullptr, "the Spectrum's glyphs"},
     [](L& s) { return s.switchAid(s.viewer().flags.spectrumChars); }},
    {{{kTab}, 0, nullptr, "select the next jump target or USR address on the screen; Esc lets it go", nullptr,
      "select next jump target"},
     [](L& s) { return s.selectTarget(true); }},
    {{{kBackTab}, 0, nullptr, "select the jump target before", nullptr, "select target before"},
     [](L& s) { return s.selectTarget(false); }},
    {{{kEnter}, 0, nullptr, "follow the jump selected: its line comes to the top; a USR address: its disassembly",
      nullptr, "follow the jump selected"},
     [](L& s) { return s.follow(); }},
    {{{kBackspace}, 0, nullptr, "back to where the last jump was followed from", nullptr, "back from the jump"},
     [](L& s) { return s.goBack(); }},
    {{{'x'}, 0, nullptr, "list the lines that refer to the line on top", nullptr, "lines that refer to it"},
     [](L& s) { return s.showReferrers(); }},
    {{{'m'}, 0, nullptr, "show or hide each line's memory address; USR calls into the program marked", nullptr,
      "memory addresses"},
     [](L& s) { return s.switchAddresses(); }},
    {{{'d'}, 0, nullptr, "disassemble the REM of the selected or top line (there, a and v: after the program, variables)",
      nullptr, "disassemble a REM"},
     [](L& s) { return s.openDisassembly(); }},
    {{{'D'}, 0, nullptr, "disassemble from where the selected USR call, or the top line's, goes", nullptr,
      "disassemble a USR call"},
     [](L& s) { return s.openUsrTarget(); }},
    {{{'p'}, 0, nullptr, "the picture: a snapshot's screen, or the SCREEN$ the program loads", nullptr, "the picture"},
     [](L& s) { return s.openPicture(); }},
    {{{'e'}, 0, nullptr, "edit the selected or top line (Enter enters it, as typed on the Spectrum)", nullptr,
      "edit a line"},
     [](L& s) { return s.editLine(); }},
    {{{'R'}, 0, nullptr, "renumber the program (asks START,STEP; Enter confirms)", nullptr, "renumber the program"},
     [](L& s) { return s.askRenumber(); }},
    {{{'M'}, 0, nullptr, "the messages of the last renumbering or edit: references left alone, calls that miss their code",
      nullptr, "last change's messages"},
     [](L& s) { return s.openMessages(); }},
    {{{'i'}, 0, nullptr, "the program's copies and versions in the index that KELMOT_INDEX names; Enter opens one",
      nullptr, "copies, versions (index)"},
     [](L& s) { return s.openIndexFinds(); }},
    {{{'W'}, 0, nullptr, "write the program back into its TR-DOS or +3 disk image (asks first; the old image kept as FILE~, FILE.~1~, ...)",
      nullptr, "write back into the disk"},
     [](L& s) { return s.askWriteBack(); }},
};

constexpr int kFunctionKeys = 10;
constexpr int kButtonCells = 8;

}  // namespace

std::span<const Command<ListingScreen>> listingCommands() { return kListing; }

const KeyBar& listingKeyBar() {
    static const KeyBar bar(infosOf(listingCommands()), kFunctionKeys, kButtonCells);
    return bar;
}

}  // namespace ui
