#include "formats/tape.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "formats/hobeta.h"
#include "formats/libspectrum_handle.h"
#include "formats/little_endian.h"

namespace {

constexpr std::size_t kHeaderBlockSize = 19;  // flag, 17 header bytes, checksum
// The 17 header bytes: type, name, data length, parameters 1 and 2 (a
// program's autostart line and its length without the variables).
constexpr std::size_t kNameAt = 1;
constexpr std::size_t kNameSize = 10;
constexpr std::size_t kDataLengthAt = 11;
constexpr std::size_t kParam1At = 13;
constexpr std::size_t kParam2At = 15;
// The flag byte of a header block and of a data block.
constexpr u8 kHeaderFlag = 0x00;
constexpr u8 kDataFlag = 0xFF;
constexpr u8 kProgramType = 0;

char typeLetter(u8 type) {
    constexpr char kLetters[] = {'B', 'N', 'S', 'C'};
    return type < 4 ? kLetters[type] : '?';
}

// The bytes between the flag and the checksum.
std::span<const u8> payloadOf(const std::vector<u8>& block) {
    if (block.size() < 2) return {};
    return std::span<const u8>(block).subspan(1, block.size() - 2);
}

void addProgram(CatalogueEntry& e, std::span<const u8> name, const u8* header, std::span<const u8> body) {
    const unsigned length = readU16(header + kDataLengthAt);
    const unsigned autostart = readU16(header + kParam1At);
    const std::size_t programSize =
        std::min<std::size_t>(readU16(header + kParam2At), std::min<std::size_t>(length, body.size()));
    const std::size_t end = std::min<std::size_t>(length, body.size());
    Program& p = e.program;
    p.basic.assign(body.begin(), body.begin() + programSize);
    p.variables.assign(body.begin() + programSize, body.begin() + end);
    p.startLine = autostart < kNoTapeAutostart ? static_cast<u16>(autostart) : 0;
    p.startsAtLineZero = autostart == 0;
    p.title = tapeTitle(name, length, static_cast<unsigned>(programSize), p.startLine);
    e.programSize = static_cast<unsigned>(programSize);
    e.startLine = p.startLine;
}

// A header block and its data block (null when there is none).
CatalogueEntry headedEntry(const std::vector<u8>& headerBlock, const std::vector<u8>* data) {
    const std::span<const u8> body = data != nullptr ? payloadOf(*data) : std::span<const u8>();
    CatalogueEntry e = spectrumFileEntry(std::span<const u8>(headerBlock).subspan(1, kSpectrumHeaderSize), body);
    if (data == nullptr) {
        e.note = "no data block";
        e.missing = MissingData{.want = e.totalSize, .other = e.note};
        e.program.missing = e.missing;
    }
    else if (body.size() < e.totalSize)
        e.note = "data block short by " + std::to_string(e.totalSize - body.size()) + " bytes";
    return e;
}

CatalogueEntry headerlessEntry(const std::vector<u8>& block) {
    CatalogueEntry e;
    e.type = '-';
    e.totalSize = static_cast<unsigned>(payloadOf(block).size());
    char note[32];
    std::snprintf(note, sizeof note, "headerless, flag %02X", block.empty() ? 0u : block[0]);
    e.note = note;
    return e;
}

// What was left out of a tape before libspectrum read it.
struct TapeRepair {
    std::vector<u8> kept;
    std::size_t unknown = 0;  // TZX blocks libspectrum does not know
    std::size_t empty = 0;    // blocks with no bytes, which show nothing
    std::size_t sound = 0;    // blocks that hold the signal itself (TZX 0x15, 0x18), not its bytes
    bool cut = false;         // the last block runs past the end
    bool capped = false;      // blocks after the first kMaxTapeBlocks
};

// The data-carrying blocks of a tape, in order, but for empty ones (not
// even a flag and a checksum), and no more than kMaxTapeBlocks of them.
std::vector<std::vector<u8>> dataBlocks(libspectrum_tape* tape, TapeRepair& repair) {
    std::vector<std::vector<u8>> blocks;
    const LibspectrumApi& lib = libspectrum();
    libspectrum_tape_iterator it;
    for (libspectrum_tape_block* b = lib.tapeIteratorInit(&it, tape); b != nullptr; b = lib.tapeIteratorNext(&it)) {
        switch (lib.tapeBlockType(b)) {
            case LIBSPECTRUM_TAPE_BLOCK_ROM:
            case LIBSPECTRUM_TAPE_BLOCK_TURBO:
            case LIBSPECTRUM_TAPE_BLOCK_PURE_DATA:
            case LIBSPECTRUM_TAPE_BLOCK_DATA_BLOCK: {
                const u8* data = lib.tapeBlockData(b);
                const std::size_t size = data != nullptr ? lib.tapeBlockDataLength(b) : 0;
                if (size < 2) {
                    ++repair.empty;
                } else if (blocks.size() == kMaxTapeBlocks) {
                    repair.capped = true;
                    return blocks;
                } else {
                    blocks.emplace_back(data, data + size);
                }
                break;
            }
            case LIBSPECTRUM_TAPE_BLOCK_RAW_DATA:
                // The signal as samples: its bytes are for a decoder of the
                // signal to find (sound/tape_decoder.h), which this walk
                // over libspectrum's blocks of bytes is not.
                ++repair.sound;
                break;
            default:
                break;  // tones, pauses, comments: no bytes
        }
    }
    return blocks;
}

// How a TZX block's size is found: `fixed` bytes after the ID, then a
// length field of `fieldBytes` bytes at `fieldAt` (after the ID) counting
// units of `unit` bytes.
struct TzxRule {
    u8 id;
    bool known;  // to libspectrum
    std::size_t fixed, fieldAt, fieldBytes, unit;
};

constexpr TzxRule kTzxRules[] = {
    {0x10, true, 4, 2, 2, 1},      {0x11, true, 0x12, 0x0F, 3, 1}, {0x12, true, 4, 0, 0, 0},
    {0x13, true, 1, 0, 1, 2},      {0x14, true, 0x0A, 7, 3, 1},    {0x15, true, 8, 5, 3, 1},
    {0x16, false, 4, 0, 4, 1},     {0x17, false, 4, 0, 4, 1},      {0x18, false, 4, 0, 4, 1},
    {0x19, true, 4, 0, 4, 1},      {0x20, true, 2, 0, 0, 0},       {0x21, true, 1, 0, 1, 1},
    {0x22, true, 0, 0, 0, 0},      {0x23, true, 2, 0, 0, 0},       {0x24, true, 2, 0, 0, 0},
    {0x25, true, 0, 0, 0, 0},      {0x26, false, 2, 0, 2, 2},      {0x27, false, 0, 0, 0, 0},
    {0x28, true, 2, 0, 2, 1},      {0x2A, true, 4, 0, 4, 1},       {0x2B, true, 4, 0, 4, 1},
    {0x30, true, 1, 0, 1, 1},      {0x31, true, 2, 1, 1, 1},       {0x32, true, 2, 0, 2, 1},
    {0x33, true, 1, 0, 1, 3},      {0x34, false, 8, 0, 0, 0},      {0x35, true, 0x14, 0x10, 4, 1},
    {0x40, false, 4, 1, 3, 1},     {0x5A, true, 9, 0, 0, 0},
};

// Any other ID follows the format's rule for new blocks: a 32-bit length.
constexpr TzxRule kUnknownTzxBlock = {0, false, 4, 0, 4, 1};

// The size of the block at `at` (ID included); 0 when it runs past the end.
std::size_t tzxBlockSize(std::span<const u8> file, std::size_t at, const TzxRule& rule) {
    const std::size_t body = at + 1;
    if (body + rule.fixed > file.size()) return 0;
    const std::size_t size = 1 + rule.fixed + readLittleEndian(&file[body + rule.fieldAt], rule.fieldBytes) * rule.unit;
    return size <= file.size() - at ? size : 0;
}

// Keeps `size` bytes at `at` unless the cap on blocks is reached.
bool keep(TapeRepair& repair, std::size_t& blocks, std::span<const u8> file, std::size_t at, std::size_t size) {
    if (blocks == kMaxTapeBlocks) {
        repair.capped = true;
        return false;
    }
    ++blocks;
    repair.kept.insert(repair.kept.end(), file.begin() + at, file.begin() + at + size);
    return true;
}

// A TZX block of data with not even a flag and a checksum in it: a
// standard or turbo block, or pure data, whose length field is under 2.
bool emptyTzxData(std::size_t size, const TzxRule& rule) {
    const bool data = rule.id == 0x10 || rule.id == 0x11 || rule.id == 0x14;
    return data && size < 1 + rule.fixed + 2;
}

// A TZX file with the blocks libspectrum does not know left out (it refuses
// a whole tape for one of them) and the empty data blocks too, and where a
// block runs past the end, cut before it.
TapeRepair tzxForLibspectrum(std::span<const u8> file) {
    constexpr std::size_t kTzxHeader = 10;
    TapeRepair repair;
    repair.kept.assign(file.begin(), file.begin() + std::min(kTzxHeader, file.size()));
    std::size_t blocks = 0;
    for (std::size_t at = kTzxHeader; at < file.size();) {
        const TzxRule* rule = &kUnknownTzxBlock;
        for (const TzxRule& r : kTzxRules)
            if (r.id == file[at]) rule = &r;
        const std::size_t size = tzxBlockSize(file, at, *rule);
        if (size == 0) {
            repair.cut = true;
            break;
        }
        if (!rule->known)
            ++repair.unknown;
        else if (emptyTzxData(size, *rule))
            ++repair.empty;
        else if (!keep(repair, blocks, file, at, size))
            break;
        at += size;
    }
    return repair;
}

// A .tap file without its empty blocks (a length under 2: not even a flag
// and a checksum), and whose last block, where it runs past the end (a cut
// file), has its length made what is there: libspectrum refuses the whole
// tape otherwise, and the blocks before, and the start of the cut one, are
// good.
TapeRepair tapForLibspectrum(std::span<const u8> file) {
    TapeRepair repair;
    std::size_t blocks = 0;
    std::size_t at = 0;
    while (at + 2 <= file.size()) {
        const std::size_t stated = readU16(&file[at]);
        const std::size_t length = std::min(stated, file.size() - at - 2);
        repair.cut = repair.cut || length < stated;
        if (length < 2) {
            ++repair.empty;
        } else {
            if (!keep(repair, blocks, file, at, 2 + length)) break;
            u8* kept = &repair.kept[repair.kept.size() - 2 - length];
            kept[0] = static_cast<u8>(length & 0xFF);
            kept[1] = static_cast<u8>(length >> 8);
        }
        at += 2 + length;
    }
    repair.cut = repair.cut || (at + 1 == file.size() && !repair.capped);  // one stray byte: no room for a length
    return repair;
}

}  // namespace

CatalogueEntry spectrumFileEntry(std::span<const u8> header, std::span<const u8> body) {
    const std::span<const u8> name = header.subspan(kNameAt, kNameSize);
    CatalogueEntry e;
    e.name = shownName(name);
    e.type = typeLetter(header[0]);
    e.totalSize = readU16(&header[kDataLengthAt]);
    e.isBasic = header[0] == kProgramType;
    if (body.size() < e.totalSize) e.missing = bytesMissing(body.size(), e.totalSize);
    if (e.isBasic) addProgram(e, name, header.data(), body);
    e.program.missing = e.missing;
    if (header[0] == 3) {
        e.codeStart = static_cast<u16>(readU16(&header[kParam1At]));
        e.code.assign(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(body.size(), e.totalSize)));
    }
    return e;
}

u8 blockChecksum(std::span<const u8> bytes) {
    u8 sum = 0;
    for (const u8 b : bytes) sum ^= b;
    return sum;
}

namespace {

// A .tap block: its length, then `flag`, `payload` and the checksum.
void appendTapBlock(u8 flag, std::span<const u8> payload, std::vector<u8>& tap) {
    const std::size_t length = payload.size() + 2;
    tap.push_back(static_cast<u8>(length & 0xFF));
    tap.push_back(static_cast<u8>(length >> 8));
    const std::size_t start = tap.size();
    tap.push_back(flag);
    tap.insert(tap.end(), payload.begin(), payload.end());
    tap.push_back(blockChecksum(std::span<const u8>(tap).subspan(start)));
}

}  // namespace

std::vector<u8> tapOfProgram(const Program& program, std::string_view name) {
    const std::vector<u8> data = savedBytes(program);
    u8 header[kSpectrumHeaderSize] = {kProgramType};
    const std::string padded = paddedName(name, kNameSize);
    std::copy(padded.begin(), padded.end(), header + kNameAt);
    writeLittleEndian(header + kDataLengthAt, static_cast<u32>(data.size()), 2);
    writeLittleEndian(header + kParam1At, autostartOf(program).value_or(kNoTapeAutostart), 2);
    writeLittleEndian(header + kParam2At, static_cast<u32>(program.basic.size()), 2);
    std::vector<u8> tap;
    appendTapBlock(kHeaderFlag, header, tap);
    appendTapBlock(kDataFlag, data, tap);
    return tap;
}

std::string tapeTitle(std::span<const u8> name, unsigned size, unsigned basicSize, u16 startLine) {
    char text[80];
    std::snprintf(text, sizeof text, "NAME: %-10.10s  SIZE: %-5u  BASIC SIZE: %-5u", titleName(name).c_str(), size,
                  basicSize);
    return withStartLine(text, startLine);
}

bool isTapeHeader(const std::vector<u8>& block) { return block.size() == kHeaderBlockSize && block[0] == kHeaderFlag; }

std::vector<TapeFile> tapeFiles(std::size_t blocks, const TapeBlockTest& isHeader, const TapeBlockTest& mayBeData) {
    std::vector<TapeFile> files;
    for (std::size_t i = 0; i < blocks; ++i) {
        if (!isHeader(i)) {
            files.push_back({std::nullopt, i});
            continue;
        }
        const bool hasData = i + 1 < blocks && mayBeData(i + 1);
        files.push_back({i, hasData ? std::optional<std::size_t>(i + 1) : std::nullopt});
        if (hasData) ++i;
    }
    return files;
}

CatalogueEntry tapeFileEntry(const std::vector<u8>* header, const std::vector<u8>* data) {
    return header != nullptr ? headedEntry(*header, data) : headerlessEntry(*data);
}

Catalogue tapeCatalogue(const std::vector<std::vector<u8>>& blocks) {
    Catalogue catalogue;
    catalogue.setKind(InputKind::Tape);
    const auto isHeader = [&](std::size_t i) { return isTapeHeader(blocks[i]); };
    const auto mayBeData = [&](std::size_t i) { return !isHeader(i); };
    for (const TapeFile& file : tapeFiles(blocks.size(), isHeader, mayBeData))
        catalogue.entries.push_back(tapeFileEntry(file.header ? &blocks[*file.header] : nullptr,
                                                  file.data ? &blocks[*file.data] : nullptr));
    return catalogue;
}

bool looksLikeTap(std::span<const u8> file) {
    bool checksumSeen = false;
    std::size_t at = 0;
    while (at + 2 <= file.size()) {
        const std::size_t length = readU16(&file[at]);
        at += 2;
        if (length < 2 || length > file.size() - at) return false;
        checksumSeen = checksumSeen || blockChecksum(file.subspan(at, length)) == 0;
        at += length;
    }
    return at == file.size() && checksumSeen;
}

std::optional<Catalogue> readTape(std::span<const u8> file, int type, std::size_t* soundBlocks) {
    TapeRepair repair;
    if (type == LIBSPECTRUM_ID_TAPE_TZX) {
        repair = tzxForLibspectrum(file);
        file = repair.kept;
    } else if (type == LIBSPECTRUM_ID_TAPE_TAP) {
        repair = tapForLibspectrum(file);
        file = repair.kept;
    }
    const TapeHandle tape = readLibspectrumTape(file.data(), file.size(), static_cast<libspectrum_id_t>(type));
    if (!tape) return std::nullopt;
    Catalogue catalogue = tapeCatalogue(dataBlocks(tape.get(), repair));
    if (repair.unknown > 0) catalogue.warnings.push_back("skipped " + std::to_string(repair.unknown) + " unknown TZX blocks");
    if (repair.empty > 0) catalogue.warnings.push_back("skipped " + std::to_string(repair.empty) + " empty blocks");
    if (repair.capped)
        catalogue.warnings.push_back("read only the first " + std::to_string(kMaxTapeBlocks) + " blocks of the tape");
    if (repair.cut) catalogue.warnings.push_back("tape cut short");
    if (repair.sound > 0)
        catalogue.warnings.push_back("skipped " + std::to_string(repair.sound) + " blocks that hold the signal as sound");
    if (soundBlocks != nullptr) *soundBlocks = repair.sound;
    if (catalogue.entries.empty()) catalogue.warnings.push_back("no data blocks on the tape");
    return catalogue;
}
