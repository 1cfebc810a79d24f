#include "app/usage.h"

#include "app/options.h"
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
    "\n"
    "Options:\n";

constexpr const char* kKeysAndStatuses =
    "\n"
    "Keys in the viewer:\n"
    "  Up, Down      scroll one line\n"
    "  PgUp, PgDn    scroll one page\n"
    "  Home, End     first or last page\n"
    "  F1            about kelmot and the keys\n"
    "  F2            save the listing as a text file\n"
    "  F3            show or hide control codes\n"
    "  F4            show or hide the hidden values of numbers\n"
    "  F5            go to a BASIC line number\n"
    "  F8            show or hide comments\n"
    "  F10, Esc, q   quit (Esc: back to the catalogue, when there is one)\n"
    "  j k Space b   line down, up, page down, up (as in less); g G first, last\n"
    "  / ? n N       find forward, backward, next, previous\n"
    "  a [ ]         audit of numbers that hide another value; previous, next\n"
    "  v             show or hide the variables saved with the program\n"
    "  u             the Spectrum's own characters as it draws them\n"
    "\n"
    "Exit status:\n"
    "  0      the viewer was left, or the listing printed or saved\n"
    "  1      the file, the configuration block, the terminal, the output or\n"
    "         the saved file failed\n"
    "  2      the command line was not understood or named no file\n"
    "  128+N  ended by signal N; 141 when the reader of the output went away\n";

}  // namespace

std::string helpText() { return kIntro + optionsHelp() + kKeysAndStatuses; }

std::string versionLine() { return std::string("kelmot ") + kVersion + "\n"; }

}  // namespace app
