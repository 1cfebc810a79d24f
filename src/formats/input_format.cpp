/*
 * Keeps the input formats as constant data and answers lookups by kind from it. A kind is found by
 * scanning the rows, and the name lookup goes through that same scan, so both share one fallback.
 * Nothing here changes at run time, so what callers get stays valid for the whole program.
 */
#include "formats/input_format.h"

#include <algorithm>
#include <iterator>

namespace {

// The Unknown row must stay first, since the lookup falls back to it by index. Extensions are
// matched as whole lower-case words split at single blanks: "p 81 p81" matches "p81" but not "p8".
// Fields a row leaves out keep the defaults, no write-back and both flags false.
constexpr InputFormat kFormats[] = {
    {.kind = InputKind::Unknown, .name = "file", .extensions = ""},
    {.kind = InputKind::HoBeta, .name = "HoBeta", .extensions = "hobeta", .onePerFile = true},
    {.kind = InputKind::Scl, .name = "SCL", .extensions = "scl"},
    {.kind = InputKind::TrdImage, .name = "TR-DOS image", .extensions = "trd", .writeBack = WriteBack::TrdImage},
    {.kind = InputKind::FdiImage, .name = "FDI image", .extensions = "fdi"},
    {.kind = InputKind::UdiImage, .name = "UDI image", .extensions = "udi"},
    {.kind = InputKind::Td0Image, .name = "Teledisk image", .extensions = "td0"},
    {.kind = InputKind::Microdrive, .name = "microdrive cartridge", .extensions = "mdr"},
    {.kind = InputKind::PlusD, .name = "+D/DISCiPLE disk", .extensions = "mgt"},
    {.kind = InputKind::Plus3File, .name = "+3DOS file", .extensions = "", .onePerFile = true, .mayHoldNext = true},
    {.kind = InputKind::Plus3Disk, .name = "+3 disk", .extensions = "dsk", .writeBack = WriteBack::Plus3Disk,
     .mayHoldNext = true},
    {.kind = InputKind::Zx81File, .name = "ZX81 file", .extensions = "p 81 p81"},
    {.kind = InputKind::ZmakebasText, .name = "zmakebas text", .extensions = "", .onePerFile = true},
    {.kind = InputKind::NextText, .name = "NextBASIC text", .extensions = "", .onePerFile = true},
    {.kind = InputKind::Tape, .name = "tape", .extensions = "tap tzx cdt pzx spc sta ltp", .mayHoldNext = true},
    {.kind = InputKind::Snapshot, .name = "snapshot", .extensions = "z80 slt sna snp szx sp", .mayHoldNext = true},
    {.kind = InputKind::ScreenFile, .name = "screen file", .extensions = "scr"},
    {.kind = InputKind::ZipArchive, .name = "zip archive", .extensions = "zip"},
    {.kind = InputKind::Recording, .name = "recording",
     .extensions = "wav csw flac ogg oga opus mp3 aif aiff aifc au snd voc w64 caf", .mayHoldNext = true},
};

}  // namespace

std::span<const InputFormat> inputFormats() { return kFormats; }

const InputFormat& inputFormat(InputKind kind) {
    // Compares the `kind` field, so row order needn't follow the enum; of two rows with one kind,
    // the first wins.
    const auto* found = std::find_if(std::begin(kFormats), std::end(kFormats),
                                     [kind](const InputFormat& f) { return f.kind == kind; });
    // A kind added to the enum without a row comes out as "file", with no extensions and no
    // write-back.
    return found == std::end(kFormats) ? kFormats[0] : *found;
}

std::string_view nameOf(InputKind kind) { return inputFormat(kind).name; }
