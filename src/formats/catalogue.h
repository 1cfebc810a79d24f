// What a container holds: a catalogue of its files, with the BASIC programs
// ready to view. Disk images, tapes, snapshots and HoBeta files all come as
// a catalogue (a HoBeta file is a catalogue of one).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_handle.h"
#include "base/shown.h"
#include "formats/input_kind.h"
#include "formats/program.h"
#include "formats/recorded.h"
#include "formats/tape_block.h"
#include "types.h"

struct CatalogueEntry {
    // The file's name as shown: printable ASCII kept, every other byte '?'
    // (see shownName), padded blanks kept.
    std::string name;
    // The file's type: the TR-DOS letter on disks ('B' BASIC, 'C' code,
    // 'D' data, '#' sequential, ...); on tapes 'B' program, 'N' number
    // array, 'S' character array, 'C' code, '-' headerless block. Always a
    // printable character.
    char type = '?';
    // Bytes of the file: for BASIC the program with its variables, for other
    // files their length as the catalogue or tape header gives it.
    unsigned totalSize = 0;
    // Bytes of BASIC text taken for viewing (0 for other files).
    unsigned programSize = 0;
    // Autostart line, 0 when there is none.
    u16 startLine = 0;
    // For a file of code: the address its header says it loads at.
    std::optional<u16> codeStart;
    // For a file of code: its bytes, as many of its length as the
    // container holds.
    std::vector<u8> code;
    // The file of an archive the entry comes from, when the archive holds
    // several that open (its path in the archive, shown safely); empty
    // otherwise.
    std::string member;
    bool isBasic = false;
    // A TR-DOS file marked deleted whose catalogue entry is still there.
    bool deleted = false;
    // What is odd about the entry (data cut short, no data block, ...);
    // printable ASCII, empty when nothing is.
    std::string note;
    // What of the file's data is missing or damaged; for a BASIC entry
    // what its program lacks, when it lacks anything. Nothing when whole.
    std::optional<MissingData> missing = std::nullopt;
    // For a file read from a tape's signal: its blocks (header, then data)
    // as found; empty for files read as bytes.
    std::vector<RecordedBlock> recorded;
    // For a BASIC entry: the program, its title and the container file's
    // identity. Empty for other entries.
    Program program;
};

struct Catalogue {
    // What kind of file it is, and its name as the heading shows it
    // (the name in its kind's row of formats/input_format); setKind sets both.
    InputKind kind = InputKind::Unknown;
    std::string format;
    void setKind(InputKind k) {
        kind = k;
        format = std::string(nameOf(k));
    }
    // The disk label of a TR-DOS image (shown safely); empty elsewhere.
    std::string label;
    std::vector<CatalogueEntry> entries;
    // For a tape: every block of it that sounds, in order, as its reader
    // found it, for the writers of the whole tape (a WAV file that loads the
    // game, CODE blocks included). Empty for other files.
    std::vector<TapeBlock> tape;
    // Damage found in the container as a whole ("wrong SCL checksum").
    std::vector<std::string> warnings;
    // The file it was read from, still open: writing a program back locks
    // and reads again the very file read, without opening its path again.
    // None for what was read from memory.
    std::shared_ptr<const FileHandle> source;

    // The program of entry `index`; nullptr when there is no such entry or
    // it is not a BASIC program.
    const Program* program(std::size_t index) const;
};

// The entry's name without the blanks that pad it, as headings and
// messages name it ("UDGEdit", not "UDGEdit ").
std::string unpaddedName(const CatalogueEntry& entry);


// The catalogue as plain text for a terminal or a pipe: a heading line, one
// row per entry (row number #N, the archive's file it is in when entries
// come from several, name, type, program size, total size,
// start: a program's autostart line or a code file's address, remarks:
// "deleted", a BASIC with a character set of its own, "ZX81 BASIC", and
// the entry's note) in aligned columns, then one line per warning.
// Every line ends with '\n'.
std::string formatCatalogue(const Catalogue& catalogue);

// The entries a PROGRAM argument names, in catalogue order: "#N" is the
// N-th row (1-based); anything else is a name as the catalogue shows it,
// case-sensitive, with the trailing blanks and the ".T" type suffix
// optional ("boot", "boot.B", "boot    .B"). Empty when nothing matches;
// several when the name is not unique.
std::vector<std::size_t> selectEntries(const Catalogue& catalogue, std::string_view program);
