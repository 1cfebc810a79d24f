// A BASIC program as a container gives it to the viewer: the tokenised
// bytes, the variables saved with it, and what the title row says about it.
// Nothing here depends on the container it came from.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_identity.h"
#include "basic/dialect.h"
#include "formats/file_tail.h"
#include "formats/recorded.h"
#include "types.h"

// PROG on a 48K Spectrum (tapes and the like) and with TR-DOS, whose
// system variables take 112 bytes more.
inline constexpr u16 kProgFor48K = 23755;
inline constexpr u16 kProgForTrdos = 23867;

// What a container could not give of a file: only `have` of the `want`
// bytes its catalogue or header gives it (none at all when `have` is 0), or
// damage of another kind, said in `other` ("records missing").
struct MissingData {
    std::size_t have = 0;
    std::size_t want = 0;
    std::string other;

    bool operator==(const MissingData&) const = default;
};

// Only `have` of `want` bytes there.
inline MissingData bytesMissing(std::size_t have, std::size_t want) {
    return MissingData{.have = have, .want = want, .other = {}};
}

// "no data in the file", "data cut short: 1,232 of 4,226 bytes", or `other`.
std::string describeMissing(const MissingData& missing);

struct Program {
    // The tokenised program text (basicSize bytes).
    std::vector<u8> basic;
    // The variables area saved behind the program, when the container has one.
    std::vector<u8> variables;
    // The area was saved without its end marker 0x80, so it is whole when
    // it ends exactly at its last variable: SAVE writes E_LINE - PROG - 1
    // bytes, leaving the marker out (TR-DOS then writes it as the first
    // byte of its trailer). Only a snapshot's memory holds the marker.
    bool variablesSavedWithoutMarker = true;
    // What of the file is missing or damaged; nothing when it is whole.
    std::optional<MissingData> missing = std::nullopt;
    // The title row text, built by the loader in its container's form.
    std::string title;
    // Autostart line, 0 when there is none.
    u16 startLine = 0;
    // The program starts itself at line 0, which startLine cannot tell
    // from none.
    bool startsAtLineZero = false;
    // The file the program was read from: a listing is never saved over it.
    FileIdentity file;

    // Where the program stood in memory, and where a snapshot stopped.
    // PROG, the address of the first line: the snapshot's own, else the
    // one a machine of the program's origin loads it at.
    u16 prog = kProgFor48K;
    struct StopState {
        u16 line = 0;       // PPC: the line being executed
        u8 statement = 0;   // SUBPPC: the statement within it
        u8 errNr = 255;     // ERR_NR: the report code less one; 255 for none
    };
    std::optional<StopState> stop = std::nullopt;
    // The BASIC it is listed in: the reader gives its origin's (the
    // 128K's where a 128K or +3 machine saved it: a +3DOS file or disk, a
    // snapshot of such a machine running its own 128 BASIC), which the
    // command line may overrule (see chooseBasic); notice: one line shown
    // when the program opens (a NextBASIC program's extended keywords are
    // shown by code).
    const Dialect* dialect = &spectrum48();
    std::string notice;
    // The screen a snapshot was taken on: the display file and attributes
    // (6,912 bytes) from its memory. Empty for programs from files.
    std::vector<u8> screen;
    // Its user-defined graphics A to U: the 168 bytes at the address in
    // the system variable UDG. Empty for programs from files.
    std::vector<u8> udgs;
    // The CODE files the program loads (LOAD "name" CODE) that its
    // container holds, in the order of their LOADs: the file's name as the
    // catalogue shows it, the address it loads at, its bytes, and the LOAD
    // that loads it (the name it gives and where it stands in `basic`, as
    // the program was read). The pictures it loads (LOAD "name" SCREEN$)
    // are kept the same way.
    struct CodeFile {
        std::string name;
        u16 address = 0;
        std::vector<u8> bytes;
        std::string loadName = {};
        std::size_t loadedAt = 0;
    };
    std::vector<CodeFile> codeFiles;
    std::vector<CodeFile> screensLoaded;
    // What a ZX81 file holds besides the program and variables, as read:
    // a .p written from the program keeps it, its pointers moved to where
    // the changed program puts things.
    struct Zx81Saved {
        std::vector<u8> systemVariables;  // the 116 bytes from 16393
        std::vector<u8> display;          // the display file
        std::vector<u8> beyond;           // bytes past E_LINE: some tools save the edit line's first too
    };
    std::optional<Zx81Saved> zx81 = std::nullopt;
    // The bytes (of savedBytes: the text, then the variables) read from a
    // damaged recording and so not to be trusted; none for a whole file.
    std::vector<ByteRange> doubtful;
    // What the file holds in its container past the program (a boot's
    // code in its own sectors): a writer of the file's own kind keeps it.
    FileTail tail;

    int basicSize() const { return static_cast<int>(basic.size()); }
};

// The line `program` starts itself at, if it does.
inline std::optional<u16> autostartOf(const Program& program) {
    if (program.startLine != 0 || program.startsAtLineZero) return program.startLine;
    return std::nullopt;
}

// The bytes SAVE writes for `program`: the text, then the variables without
// their end marker 0x80 (a snapshot's memory holds it; a saved file does
// not).
inline std::vector<u8> savedBytes(const Program& program) {
    std::vector<u8> bytes = program.basic;
    std::size_t variables = program.variables.size();
    if (!program.variablesSavedWithoutMarker && variables > 0 && program.variables.back() == 0x80) --variables;
    bytes.insert(bytes.end(), program.variables.begin(), program.variables.begin() + static_cast<std::ptrdiff_t>(variables));
    return bytes;
}

// The program is the one its file held when it was read (nothing edited,
// renumbered or otherwise changed), and the file is at hand: a writer of
// the file's own kind writes that file again as it was.
inline bool unchangedSinceRead(const Program& program) {
    const FileTail& tail = program.tail;
    return !tail.stored.empty() && tail.savedAsRead == savedBytes(program) && tail.autostartAsRead == autostartOf(program);
}

// Notes in the program's tail the file it came from and the program read
// from it, for unchangedSinceRead.
inline void keepStoredFile(Program& program, std::span<const u8> file, std::span<const u8> header) {
    program.tail.stored.assign(file.begin(), file.end());
    program.tail.header.assign(header.begin(), header.end());
    program.tail.savedAsRead = savedBytes(program);
    program.tail.autostartAsRead = autostartOf(program);
}

// `name` cut or padded with blanks to `size` characters, as a file header
// holds a name.
inline std::string paddedName(std::string_view name, std::size_t size) {
    std::string padded(name.substr(0, size));
    padded.resize(size, ' ');
    return padded;
}
