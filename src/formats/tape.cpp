#include "formats/tape.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "formats/hobeta.h"
#include "formats/libspectrum_handle.h"
#include "formats/little_endian.h"
#include "formats/pzx.h"
#include "formats/tzx.h"
#include "sound/recorded_tape.h"
#include "sound/signal_tape.h"
#include "sound/tape_signal.h"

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

// A tape file as libspectrum is given it (a .tap file repaired), and what
// was left out of it before and after.
struct TapeRepair {
    std::vector<u8> kept;
    TapeRead read;
    std::size_t blocks = 0;  // kept for libspectrum
};

// The data-carrying blocks of a tape, in order, each as the ROM plays it,
// but for empty ones (not even a flag and a checksum), and no more than
// kMaxTapeBlocks of them.
void dataBlocks(libspectrum_tape* tape, TapeRead& read) {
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
                if (size < 2) ++read.empty;
                else if (!read.keep(romBlock(std::vector<u8>(data, data + size)), kMaxTapeBlocks))
                    return;
                break;
            }
            default:
                break;  // tones, pauses, comments: no bytes
        }
    }
}

// Keeps `size` bytes at `at` unless the cap on blocks is reached.
bool keep(TapeRepair& repair, std::span<const u8> file, std::size_t at, std::size_t size) {
    if (repair.blocks == kMaxTapeBlocks) {
        repair.read.capped = true;
        return false;
    }
    ++repair.blocks;
    repair.kept.insert(repair.kept.end(), file.begin() + at, file.begin() + at + size);
    return true;
}

// A .tap file without its empty blocks (a length under 2: not even a flag
// and a checksum), and whose last block, where it runs past the end (a cut
// file), has its length made what is there: libspectrum refuses the whole
// tape otherwise, and the blocks before, and the start of the cut one, are
// good.
TapeRepair tapForLibspectrum(std::span<const u8> file) {
    TapeRepair repair;
    TapeRead& read = repair.read;
    std::size_t at = 0;
    while (at + 2 <= file.size()) {
        const std::size_t stated = readU16(&file[at]);
        const std::size_t length = std::min(stated, file.size() - at - 2);
        read.cut = read.cut || length < stated;
        if (length < 2) {
            ++read.empty;
        } else {
            if (!keep(repair, file, at, 2 + length)) break;
            u8* kept = &repair.kept[repair.kept.size() - 2 - length];
            kept[0] = static_cast<u8>(length & 0xFF);
            kept[1] = static_cast<u8>(length >> 8);
        }
        at += 2 + length;
    }
    read.cut = read.cut || (at + 1 == file.size() && !read.capped);  // one stray byte: no room for a length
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

// A tape block: `flag`, `payload` and the checksum.
std::vector<u8> blockOf(u8 flag, std::span<const u8> payload) {
    std::vector<u8> block = {flag};
    block.insert(block.end(), payload.begin(), payload.end());
    block.push_back(blockChecksum(block));
    return block;
}

}  // namespace

std::vector<std::vector<u8>> tapeBlocksOfProgram(const Program& program, std::string_view name) {
    const std::vector<u8> data = savedBytes(program);
    u8 header[kSpectrumHeaderSize] = {kProgramType};
    const std::string padded = paddedName(name, kNameSize);
    std::copy(padded.begin(), padded.end(), header + kNameAt);
    writeLittleEndian(header + kDataLengthAt, static_cast<u32>(data.size()), 2);
    writeLittleEndian(header + kParam1At, autostartOf(program).value_or(kNoTapeAutostart), 2);
    writeLittleEndian(header + kParam2At, static_cast<u32>(program.basic.size()), 2);
    return {blockOf(kHeaderFlag, header), blockOf(kDataFlag, data)};
}

std::vector<u8> tapOfProgram(const Program& program, std::string_view name) {
    std::vector<u8> tap;
    for (const std::vector<u8>& block : tapeBlocksOfProgram(program, name)) {
        tap.push_back(static_cast<u8>(block.size() & 0xFF));
        tap.push_back(static_cast<u8>(block.size() >> 8));
        tap.insert(tap.end(), block.begin(), block.end());
    }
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

namespace {

// Each entry's note names the timings of its blocks that the ROM does not
// play as its own (a turbo block, pure data): the entries are the tape's
// files as tapeCatalogue pairs them.
void noteTimings(Catalogue& catalogue, const std::vector<const TapeBlock*>& data) {
    const auto isHeader = [&](std::size_t i) { return isTapeHeader(data[i]->bytes); };
    const auto mayBeData = [&](std::size_t i) { return !isHeader(i); };
    const std::vector<TapeFile> files = tapeFiles(data.size(), isHeader, mayBeData);
    for (std::size_t e = 0; e < files.size() && e < catalogue.entries.size(); ++e) {
        std::string& note = catalogue.entries[e].note;
        for (const std::optional<std::size_t>& b : {files[e].header, files[e].data})
            if (b)
                if (const std::string timings = timingsOf(*data[*b]); !timings.empty())
                    note += (note.empty() ? "" : "; ") + ("turbo: " + timings);
    }
}

}  // namespace

Catalogue tapeCatalogueOf(TapeRead read) {
    Catalogue catalogue;
    if (signalBlocks(read.blocks) > 0) {
        // Blocks held as a signal are read as a recording is, the data
        // blocks beside them as they stand.
        catalogue = recordedTapeCatalogue(readSignalTape(read.blocks));
    } else {
        std::vector<std::vector<u8>> bytes;
        std::vector<const TapeBlock*> data;
        for (const TapeBlock& block : read.blocks)
            if (block.holdsData()) {
                bytes.push_back(block.bytes);
                data.push_back(&block);
            }
        catalogue = tapeCatalogue(bytes);
        noteTimings(catalogue, data);
    }
    catalogue.tape = std::move(read.blocks);
    if (read.unknown > 0) catalogue.warnings.push_back("skipped " + std::to_string(read.unknown) + " unknown TZX blocks");
    if (read.empty > 0) catalogue.warnings.push_back("skipped " + std::to_string(read.empty) + " empty blocks");
    if (read.capped)
        catalogue.warnings.push_back("read only the first " + std::to_string(kMaxTapeBlocks) + " blocks of the tape");
    if (read.cut) catalogue.warnings.push_back("tape cut short");
    if (catalogue.entries.empty()) catalogue.warnings.push_back("no data blocks on the tape");
    return catalogue;
}

namespace {

// A tape read by kelmot itself; `soundBlocks` the blocks held as a signal
// when nothing at all was found in them.
Catalogue ownTape(TapeRead read, std::size_t* soundBlocks) {
    const std::size_t signal = signalBlocks(read.blocks);
    Catalogue catalogue = tapeCatalogueOf(std::move(read));
    if (soundBlocks != nullptr) *soundBlocks = catalogue.entries.empty() ? signal : 0;
    return catalogue;
}

}  // namespace

std::optional<Catalogue> readTape(std::span<const u8> file, int type, std::size_t* soundBlocks) {
    if (type == LIBSPECTRUM_ID_TAPE_TZX) {
        if (!hasTzxSignature(file)) return std::nullopt;
        return ownTape(readTzx(file), soundBlocks);
    }
    if (type == LIBSPECTRUM_ID_TAPE_PZX) {
        if (!hasPzxSignature(file)) return std::nullopt;
        return ownTape(readPzx(file), soundBlocks);
    }
    TapeRepair repair;
    if (type == LIBSPECTRUM_ID_TAPE_TAP) {
        repair = tapForLibspectrum(file);
        file = repair.kept;
    }
    const TapeHandle tape = readLibspectrumTape(file.data(), file.size(), static_cast<libspectrum_id_t>(type));
    if (!tape) return std::nullopt;
    dataBlocks(tape.get(), repair.read);
    return tapeCatalogueOf(std::move(repair.read));
}
