// What a file holds in its container past its program: a TR-DOS boot's
// code in the sectors behind the BASIC, which the boot reads from there,
// or a +3 file's records past its header's length. Whoever writes the
// program back in the file's own kind keeps these bytes at their offsets
// from the file's start: a program that shrinks leaves zeros in the gap,
// one that grows may take only bytes that were zero.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "types.h"

// The kind of file a tail belongs to: where it can be put back.
enum class FileFamily { None, TrDos, Plus3 };

struct FileTail {
    FileFamily family = FileFamily::None;
    // Where the program's bytes ended, counted from the file's start: a
    // TR-DOS file's program, variables and autostart trailer; a +3 file's
    // header and data, as the header's length gives them.
    std::size_t at = 0;
    // From `at` to the end of the file's sectors or records.
    std::vector<u8> bytes;
    // How many of `bytes` are the container's filler rather than the
    // file's own: the rest of a +3 file's last record, which its header's
    // length leaves out, where nothing follows it or it holds only padding.
    // A growing program may take them, whatever they hold.
    std::size_t filler = 0;
    // The file's header as it was (a +3DOS file's 128 bytes; a TR-DOS
    // file's HoBeta header but for its checksum: name, type, start,
    // length, the reserved byte and the sector count): what the new
    // program does not change of it stays.
    std::vector<u8> header;
    // The whole file as its container holds it (a TR-DOS file's sectors,
    // a +3 file's header and records), and the program as it was read
    // from it: given that program unchanged, a writer of the file's own
    // kind writes this file as it was, however odd its header (a
    // protected program's length of 65535, say).
    std::vector<u8> stored;
    std::vector<u8> savedAsRead;
    std::optional<u16> autostartAsRead;

    // Bytes beyond the filler that are not zero: what would be lost.
    bool holdsData() const;
    // The bytes past the filler up to the last one that is not zero.
    std::size_t dataLength() const;

    bool operator==(const FileTail&) const = default;
};

struct TailedFile {
    // The file from its start, when `error` is empty.
    std::vector<u8> bytes;
    std::string error;
};

// `fresh`, the new file's bytes from its start, with `tail` kept behind
// them at its offsets. Where the tail is only filler, the file is
// `fresh`, with as much of the old filler as still lies behind it.
// Growing over a byte of the tail that is not zero is refused: "the
// program would grow over 15,457 bytes that follow it in its sectors".
TailedFile withTail(std::vector<u8> fresh, const FileTail& tail);

// "in its sectors" (TR-DOS), "in its blocks" (+3): where a tail lies.
const char* tailPlace(FileFamily family);
