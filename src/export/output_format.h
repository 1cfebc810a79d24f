// Every form kelmot writes a program in is one row of one table
// (output_format.cpp): its name for --format, what it writes (a listing, the
// program itself, a picture), the save dialog's prompt, and its writer.
// --format, F2, --save and --print find a format here and ask its row; none
// of them knows the formats one by one. A new format is a new row.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/listing_model.h"
#include "basic/listing.h"
#include "basic/slist.h"
#include "config/palette.h"
#include "formats/program.h"
#include "formats/tape_block.h"
#include "picture/png.h"
#include "sound/wav_file.h"

// What a format writes: the listing (text for people), the program's bytes
// (for a Spectrum or an emulator), or a picture.
enum class Writes { Listing, Program, Picture };

// One program as a writer gets it.
struct FormatPart {
    const Program* program = nullptr;
    // Its name as its container's catalogue shows it.
    std::string_view name = {};
    // Its heading in a document of several (UTF-8).
    std::string heading = {};
    // A listing format's display lines, laid out as the output wants them;
    // and plain lines before them (where a snapshot stopped) and after them
    // (the variables, the disassembly), printable ASCII.
    const SList* lines = nullptr;
    std::vector<std::string> before = {};
    std::vector<std::string> after = {};
    // A SCREEN$ (its bytes): the picture a picture format writes; above a
    // page's listing, a snapshot's screen or the file's loading screen.
    std::span<const u8> picture = {};
    // For a format that links the listing: the model the lines were laid
    // out from (its places found), that layout (`lines` is its list), and
    // the line of `after` where the model's disassembly rows begin (with
    // --disassemble). None when the lines come alone.
    const ListingModel* model = nullptr;
    const Listing* layout = nullptr;
    std::size_t codeAt = 0;
};

struct FormatInput {
    // One program, or each program of a file for a format that takes them
    // all into one document.
    std::span<const FormatPart> parts = {};
    // The document's title (UTF-8) when it holds several programs.
    std::string_view title = {};
    const Palette* palette = nullptr;
    // Printed text: the colours to print it in; none for plain text.
    const Palette* colours = nullptr;
    // A picture format's scale and border.
    picture::PngLook look = {};
    // A tape format's blocks, when it writes a whole tape (every block of
    // a tape file, rather than one program's header and data); none else.
    std::span<const TapeBlock> tape = {};
    // A sound format's rate and sample size.
    WavLook sound = {};
};

// A writer's bytes, and what of the program they could not keep, each
// "line N: ..." without a line end.
struct Written {
    std::string bytes = {};
    std::vector<std::string> warnings = {};
};

using FormatWriter = Written (*)(const FormatInput& input);

struct OutputFormat {
    // Its word for --format.
    std::string_view name;
    Writes writes;
    // The save dialog's words before the file name.
    std::string_view prompt;
    // The bytes of the file F2 and --save write.
    FormatWriter file;
    // What --print writes, when it is not what the file holds (the text
    // listing: UTF-8 and coloured on standard output, code page 437 with
    // CR LF in a file). A format with a printed form saves as F2 does; the
    // others save exactly what they print.
    FormatWriter printed = nullptr;
    // A listing format whose lines draw the Spectrum's own characters.
    bool spectrumChars = false;
    // A listing format that links each jump to its line and each USR call
    // to its code: its parts come with their model.
    bool links = false;
    // All the programs of a file go into one document, each in its section.
    bool onePage = false;
    // What goes before a heading line between programs, so that the
    // format's reader passes over it.
    std::string_view headingMark = {};
    // Of a tape given alone (no PROGRAM named), the format writes every
    // block in order, CODE and turbo blocks too: the game, not only its
    // loader.
    bool wholeTape = false;

    // Why the format cannot hold `program` (a ZX81 program in a Spectrum's
    // file, a program too long for its lengths, one that would grow over
    // what its file holds behind it); empty when it can. None: it holds any.
    std::string (*refuses)(const Program& program) = nullptr;

    // What --help says the format is, when its name does not say it all.
    std::string_view help = {};

    // Bytes that a terminal cannot show as text.
    bool isBinary() const { return writes != Writes::Listing; }
};

// Why `format` cannot hold `program`, or empty.
std::string refusalOf(const OutputFormat& format, const Program& program);

// Every row, in the order --help and the messages name them.
std::span<const OutputFormat> outputFormats();

// The row named `name`, or none.
const OutputFormat* findOutputFormat(std::string_view name);

// The listing as text: what F2 saves and --print writes unless told otherwise.
const OutputFormat& textFormat();

// "text, zmakebas or html": the names, for messages.
std::string outputFormatNames();

// What --help says of --format, made from the rows: each kind of output
// with its formats and what they are.
std::string outputFormatsHelp();
