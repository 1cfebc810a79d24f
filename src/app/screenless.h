// The modes without a screen: the listing printed to standard output
// (--print, or any start whose standard output is not a terminal) and saved
// to a file (--save). Standard output then carries nothing but the listing;
// every message goes to standard error.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/listing_model.h"
#include "base/text_out.h"
#include "basic/flags.h"
#include "basic/listing.h"
#include "app/options.h"
#include "config/palette.h"
#include "formats/catalogue.h"
#include "formats/program.h"

namespace app {

// Writes bytes to standard output; returns 0 or the errno of the failure.
using OutputWriter = std::function<int(std::string_view bytes)>;

// What the program gets from the process around it.
struct ProcessIo {
    TextOut& out;  // standard output, for the messages of the full-screen mode
    TextOut& err;  // standard error
    OutputWriter writeOut;  // standard output, unbuffered, for the listing and help texts
    bool outIsTerminal = true;
    bool noColor = false;  // NO_COLOR is set and not empty
};

// A writer to the open descriptor `fd`.
OutputWriter writerTo(int fd);

// Writes `text` with io.writeOut. Returns kExitOk; kExitBrokenPipe, without
// a word, when the reader has gone; kExitFailure with a message on io.err
// for any other failure.
int writeOrReport(std::string_view text, const ProcessIo& io);

// Whether printed lines are coloured under `mode`.
bool printsInColour(ColorMode mode, const ProcessIo& io);

// What --print writes for one program, before it takes a format: the
// display lines with `flags`, wrapped as --width says (not at all without
// it), each line's address with --addresses, a snapshot's stop state
// before them, and after them the lines of its variables (--vars) and of
// the disassembly of its code (--disassemble). The lines are laid out from
// the program's listing model, whose places are found when `links` asks
// for them (a format that links the listing).
struct PrintedListing {
    std::vector<std::string> before;  // a snapshot's stop state
    ListingModel model;
    Listing listing;
    std::vector<std::string> after;
    // The line of `after` where the disassembly rows begin.
    std::size_t codeAt = 0;
};
void listPrinted(const Program& program, const DisplayFlags& flags, const Options& options, PrintedListing& printed,
                 bool links = false);

// The bytes of a format other than text, as --save and --print take them:
// saved to --save's file (never over `input`, the program's own file),
// printed with --print or without --save. Returns the exit status.
int writeFormatted(std::string_view bytes, const FileIdentity& input, const Options& options, const ProcessIo& io);

// Carries out --save and --print (the latter also when neither is asked
// for) for a loaded program with `config` (the command line's switches
// already applied), in the format --format names; `name` is the program's
// name in its container (zmakebas's command line, a tape's header).
// Returns the exit status.
int runScreenless(const Program& program, const ConfigBlock& config, const Options& options,
                  const ProcessIo& io, std::string_view name = {});

// What a sound format's writer is told by the command line.
WavLook soundLook(const Options& options);

// Whether the command line asks for a whole tape to be written: a format
// that writes one (wav, tzx, pzx), a tape named without a PROGRAM, and
// nothing that changes a program first.
bool writesWholeTape(const Catalogue& catalogue, const Options& options);

// Writes every block of the tape read from `input` (its catalogue's tape)
// in the format --format names, printed or saved as --print and --save
// say; what of its files is missing or damaged is told after it on
// standard error, as --list tells it. Returns the exit status.
int runWholeTape(const Catalogue& catalogue, const FileIdentity& input, const Options& options, const ProcessIo& io,
                 const std::string& fileName);

// A format that puts every program of a file in one document (a web page):
// the programs `chosen` of `catalogue`, their listings as --print writes
// them, each under its title row; with several programs each heading starts
// with its row number and the document is named after the FILE. Printed
// or saved as --print and --save say; returns the exit status.
int runOnePage(const Catalogue& catalogue, const std::vector<std::size_t>& chosen, const ConfigBlock& config,
               const Options& options, const ProcessIo& io);

}  // namespace app
