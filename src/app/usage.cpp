#include "app/usage.h"

#include "app/options.h"
#include "ui/catalogue.h"
#include "ui/confirm.h"
#include "ui/disassembly_screen.h"
#include "ui/field_dialog.h"
#include "ui/listing_commands.h"
#include "ui/picture_screen.h"
#include "ui/referrers.h"
#include "version.h"

namespace app {

namespace {

constexpr const char* kIntro =
    "Usage: kelmot [OPTION]... FILE [PROGRAM]\n"
    "Shows a ZX Spectrum BASIC program from FILE full-screen, or prints or saves\n"
    "its listing. FILE may be a HoBeta file, a TR-DOS disk image (.trd, .scl), a\n"
    "tape (.tap, .tzx) or a snapshot (.z80, .sna, .szx), also compressed. When it\n"
    "holds several programs, a catalogue lists them; PROGRAM opens one directly,\n"
    "by its name as --list shows it or as #N for row N.\n"
    "FILE may also be a +3DOS file or a +3 disk image (.dsk, CPCEMU).\n"
    "Disks and cartridges beyond those: TR-DOS disks kept as .fdi, .udi or\n"
    "Teledisk .td0, +D/DISCiPLE disks (.mgt) and microdrive cartridges (.mdr).\n"
    "FILE may also be zmakebas text: kelmot's own --format=zmakebas text opens as\n"
    "the very program it was made of, other text as the Spectrum types it in.\n"
    "ZX81 programs open too: .p and .81 files, and .p81 files with their name.\n"
    "\n"
    "   or: kelmot --print|--list|--find=TEXT [OPTION]... FILE|DIR...\n"
    "Prints, lists or searches several files (and, with -r, the directories\n"
    "named), each program under '== FILE: N NAME =='; a FILE that fails is told\n"
    "on standard error and the rest go on. A second argument naming an existing\n"
    "file is a FILE, not a PROGRAM.\n"
    "\n"
    "   or: kelmot --index=DB [DIR]... [--merge=OTHER]...\n"
    "              [--copies|--identical|--versions|--dat=FILE...] [--json]\n"
    "Records every container, file and program under the DIRs in the index DB\n"
    "(only what changed, when run again), and answers the question from it.\n"
    "\n"
    "Options:\n";

constexpr const char* kStatuses =
    "\n"
    "Exit status:\n"
    "  0      the viewer was left; or everything asked for was read whole and\n"
    "         printed, listed or saved\n"
    "  1      something was missing, cut short, damaged, refused or could not\n"
    "         be read or written (what could be read is still printed, and\n"
    "         standard error names the file, the program and what happened);\n"
    "         the configuration block or the terminal failed\n"
    "  2      the command line was not understood or named no file\n"
    "  128+N  ended by signal N; 141 when the reader of the output went away\n"
    "With --index, as grep: 0 a question found something (or the index was\n"
    "built or merged into), 1 it found nothing, 2 an index that cannot be read\n"
    "or written, a file or directory that cannot be read.\n"
    "With --find, as grep: 0 a line matched and nothing went wrong, 1 no line\n"
    "matched and nothing went wrong, 2 any trouble (a file refused or\n"
    "unreadable, a program cut short, a write error) or a command line not\n"
    "understood.\n";

// The keys as the screens' command tables have them.
std::string keysHelp() {
    return "\nKeys in the viewer:\n" + ui::usageLines(ui::infosOf(ui::listingCommands())) +
           "\nKeys in the catalogue:\n" + ui::usageLines(ui::infosOf(ui::catalogueCommands())) +
           "\nKeys in the window of the lines that refer to a line (x):\n" +
           ui::usageLines(ui::infosOf(ui::referrerCommands())) +
           "\nKeys in the disassembly:\n" + ui::usageLines(ui::infosOf(ui::disassemblyCommands())) +
           "\nKeys in the picture:\n" + ui::usageLines(ui::infosOf(ui::pictureCommands())) +
           "\nKeys in the go-to, find, save and edit windows:\n" + ui::usageLines(ui::infosOf(ui::fieldCommands())) +
           "\nKeys in the window that asks before a changed program is left:\n" +
           ui::usageLines(ui::infosOf(ui::confirmCommands()));
}

}  // namespace

std::string helpText() { return kIntro + optionsHelp() + keysHelp() + kStatuses; }

std::string versionLine() { return std::string("kelmot ") + kVersion + "\n"; }

}  // namespace app
