#include "ui/listing_commands.h"

#include <vector>

#include "console/driver.h"
#include "ui/edits.h"
#include "ui/find.h"
#include "ui/follow.h"
#include "ui/index_finds.h"
#include "ui/listing_code.h"

namespace ui {

namespace {

using namespace conio;
using L = ListingScreen;

// The listing's own rows and its parts', in the order the help window and
// --help list them. The key bar has ten function-key buttons of eight
// cells; q, j, k, Space, b, g and G are the keys terminal users' hands
// know from less. The help window (F1) has room
// for the function keys, the cursor keys and the pointer; h opens a window
// of the others, each with its `more` text (at most 24 characters, the
// room of a column there).
const Command<L> kMoving[] = {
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
};

// Behind find's rows.
const Command<L> kAids[] = {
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
};

constexpr int kFunctionKeys = 10;
constexpr int kButtonCells = 8;

}  // namespace

std::span<const Command<ListingScreen>> listingCommands() {
    static const std::vector<Command<L>> joined = [] {
        std::vector<Command<L>> all;
        for (const std::span<const Command<L>> part :
             {std::span<const Command<L>>(kMoving), findCommands(), std::span<const Command<L>>(kAids), followCommands(),
              codeCommands(), editCommands(), indexCommands()})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    return joined;
}

const KeyBar& listingKeyBar() {
    static const KeyBar bar(infosOf(listingCommands()), kFunctionKeys, kButtonCells);
    return bar;
}

}  // namespace ui
