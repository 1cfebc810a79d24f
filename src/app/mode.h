// What a run of kelmot does, told once from its command line: every mode
// is one function (app/startup.cpp), and nothing after this asks the
// options again which one it is.
#pragma once

#include "app/options.h"

namespace app {

enum class Mode {
    Help,          // --help
    Version,       // --version
    Index,         // --index and its questions: the archive index
    Diff,          // --diff: two programs' listings compared
    SeveralFiles,  // --find, -r, or printing several FILEs or a directory
    List,          // --list: the catalogue of one FILE
    InPlace,       // --in-place: a program written back into its disk image
    Picture,       // a picture format, printed or saved
    Print,         // --print, --save, --audit, --xref, or output into a pipe
    View,          // the viewer, on a terminal
};

// The mode of a command line understood (and found sound: see
// usageRefusal), its standard output a terminal or not.
Mode modeOf(const Options& options, bool outIsTerminal);

// What is wrong with a command line that parsed: options that need
// another, a format that cannot go to a terminal, --in-place with what it
// does not go with. The one-line message, empty when nothing is.
std::string usageRefusal(const Options& options, bool outIsTerminal);

}  // namespace app
