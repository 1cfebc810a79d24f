// HoBeta container: the 17-byte header that TR-DOS tools put in front of a
// disk file, its checksum, and how a BASIC program is taken out of it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/program.h"
#include "types.h"

// The file's identity as TR-DOS keeps it.
struct FileId {
    u8 name[8];  // not terminated
    u8 type;     // 'B' for a BASIC program
    u16 start;   // size of the block before the autostart marker
    u16 length;  // size of the program text
};

// The 17-byte header at the start of a HoBeta file.
struct HoHdr {
    FileId file;
    u8 reserved;
    u8 noSex;  // length in 256-byte sectors; not interpreted
    u16 checkSum;
};

inline constexpr std::size_t kHoHdrSize = 17;

// The header as stored: little-endian, packed.
HoHdr decodeHeader(const u8 (&bytes)[kHoHdrSize]);
void encodeHeader(const HoHdr& header, u8 (&bytes)[kHoHdrSize]);

// Checksum over the first 15 header bytes: sum * 257 + 105, 16 bits.
u16 checkSum(const HoHdr& header);

// Stored checksum matches and the type is an upper-case 'B'.
bool isHoBetaBasic(const HoHdr& header);

// What a header must be for a forced open whatever its checksum: type 'B',
// `start` and `length` within the bytes that follow it in a file of
// `fileSize` bytes, and a program to show.
bool isConsistentHoBetaBasic(const HoHdr& header, long long fileSize);

// Bytes of BASIC text to take: `length`, or `start` when `length` is below
// 6, never more than follow the header.
int basicSizeFor(const HoHdr& header, long long fileSize);

// The autostart line stored after the marker 0x80 0xAA at offset 17+start,
// or 0 when there is none. `file` is the whole file (or its first part).
u16 autostartLine(std::span<const u8> file, const HoHdr& header);

// The program of a BASIC file whose identity is `header.file` and whose
// bytes are `body` (what follows the header in a HoBeta file; on a disk, the
// file's sectors): the text by basicSizeFor, the variables up to `start`,
// the autostart line behind `start`, the title, and what `body` lacks of
// the `start` bytes the header gives the file. A TR-DOS disk file is
// shown exactly as the same file would be as HoBeta.
Program programOf(const HoHdr& header, std::span<const u8> body);

// The most of a file that loading ever looks at: header, the largest
// program a header can describe, and the autostart marker and line number
// behind the largest `start`.
inline constexpr std::size_t kMaxUsefulFileSize = kHoHdrSize + 65535 + 4;

// HeaderOnly: nothing follows the header; EmptyProgram: the header gives
// the program no bytes.
enum class LoadStatus { Ok, CantOpen, NotHoBeta, HeaderOnly, EmptyProgram };

struct LoadedFile {
    LoadStatus status = LoadStatus::CantOpen;
    HoHdr header{};
    // On success: the program bytes, the variables behind them (the bytes
    // from `length` up to `start`), the title and the autostart line.
    Program program;
};

// Reads the HoBeta BASIC file at `path`. Reads at most kMaxUsefulFileSize
// bytes, so a device or a pipe cannot make it hang or fill memory.
LoadedFile loadHoBeta(const char* path);

// The same checks on bytes already in memory.
LoadedFile loadHoBetaBytes(std::span<const u8> file);

// `program` as a TR-DOS disk file holds it, before its sectors are padded:
// the program and its variables, then the autostart line behind the marker
// 0x80 0xAA when there is one.
std::vector<u8> trdosFileOf(const Program& program);

// The most bytes a TR-DOS file holds: 255 sectors.
inline constexpr std::size_t kHoBetaMostBytes = 255 * 256;

// trdosFileOf's bytes with what a TR-DOS file held past its program
// (its tail) kept behind them at their offsets, or why they cannot be:
// the program would grow over bytes of the tail that are not zero.
TailedFile trdosSectorsOf(const Program& program);

// `program` as a HoBeta file: a header named `name` (cut or padded with
// blanks to 8 characters), type 'B', its sizes, sector count and checksum,
// then trdosSectorsOf's bytes and zeros to the end of the last sector: a
// program from a TR-DOS file keeps all its sectors. (A program
// trdosSectorsOf refuses is not to be written this way; it gets its
// bytes without the tail.)
std::vector<u8> hobetaOfProgram(const Program& program, std::string_view name);

// The title row text: name, sizes, and the autostart line when there is one.
std::string makeTitle(const HoHdr& header, int basicSize, u16 startLine);

// `title` with "  START LINE: n" behind it when there is an autostart line.
std::string withStartLine(std::string title, u16 startLine);

// `title` whose "BASIC SIZE: m" says `basicSize` now, its "SIZE: n" moved
// by as much (the rest of the file is as it was). A title without them is
// returned as it is.
std::string withBasicSize(std::string title, std::size_t basicSize);

// A file name as the title row shows it: it ends early at a zero byte, and
// the bytes the console takes as cursor movements (bell, backspace, line
// feed, return) become '?'. Every other byte is a character of the console.
std::string titleName(std::span<const u8> name);
