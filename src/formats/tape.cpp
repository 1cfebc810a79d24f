#include "formats/tape.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "formats/hobeta.h"
#include "formats/libspectrum_handle.h"

namespace {

constexpr std::size_t kHeaderBlockSize = 19;  // flag, 17 header bytes, checksum
constexpr std::size_t kNameSize = 10;

u16 readU16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }

bool isHeader(const std::vector<u8>& block) { return block.size() == kHeaderBlockSize && block[0] == 0x00; }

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
    const unsigned length = readU16(header + 11);
    const unsigned autostart = readU16(header + 13);
    const std::size_t programSize = std::min<std::size_t>(readU16(header + 15), std::min<std::size_t>(length, body.size()));
    const std::size_t end = std::min<std::size_t>(length, body.size());
    Program& p = e.program;
    p.basic.assign(body.begin(), body.begin() + programSize);
    p.variables.assign(body.begin() + programSize, body.begin() + end);
    p.startLine = autostart < kNoTapeAutostart ? static_cast<u16>(autostart) : 0;
    p.title = tapeTitle(name, length, static_cast<unsigned>(programSize), p.startLine);
    e.programSize = static_cast<unsigned>(programSize);
    e.startLine = p.startLine;
}

// A header block and its data block (null when there is none).
CatalogueEntry headedEntry(const std::vector<u8>& headerBlock, const std::vector<u8>* data) {
    const u8* header = headerBlock.data() + 1;  // type, name, length, param 1, param 2
    const std::span<const u8> name(header + 1, kNameSize);
    CatalogueEntry e;
    e.name = shownName(name);
    e.type = typeLetter(header[0]);
    e.totalSize = readU16(header + 11);
    e.isBasic = header[0] == 0;
    const std::span<const u8> body = data != nullptr ? payloadOf(*data) : std::span<const u8>();
    if (e.isBasic) addProgram(e, name, header, body);
    if (data == nullptr)
        e.note = "no data block";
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

// The data-carrying blocks of a tape, in order.
std::vector<std::vector<u8>> dataBlocks(libspectrum_tape* tape) {
    std::vector<std::vector<u8>> blocks;
    libspectrum_tape_iterator it;
    for (libspectrum_tape_block* b = libspectrum_tape_iterator_init(&it, tape); b != nullptr;
         b = libspectrum_tape_iterator_next(&it)) {
        switch (libspectrum_tape_block_type(b)) {
            case LIBSPECTRUM_TAPE_BLOCK_ROM:
            case LIBSPECTRUM_TAPE_BLOCK_TURBO:
            case LIBSPECTRUM_TAPE_BLOCK_PURE_DATA: {
                const u8* data = libspectrum_tape_block_data(b);
                const std::size_t size = data != nullptr ? libspectrum_tape_block_data_length(b) : 0;
                blocks.emplace_back(data, data + size);
                break;
            }
            default:
                break;  // tones, pauses, comments, recorded signals: no bytes
        }
    }
    return blocks;
}

}  // namespace

std::string tapeTitle(std::span<const u8> name, unsigned size, unsigned basicSize, u16 startLine) {
    char text[80];
    int n = std::snprintf(text, sizeof text, "NAME: %-10.10s  SIZE: %-5u  BASIC SIZE: %-5u",
                          titleName(name).c_str(), size, basicSize);
    if (startLine != 0 && n > 0 && static_cast<std::size_t>(n) < sizeof text)
        std::snprintf(text + n, sizeof text - n, "  START LINE: %-5u", static_cast<unsigned>(startLine));
    return text;
}

Catalogue tapeCatalogue(const std::vector<std::vector<u8>>& blocks) {
    Catalogue catalogue;
    catalogue.format = "tape";
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (!isHeader(blocks[i])) {
            catalogue.entries.push_back(headerlessEntry(blocks[i]));
            continue;
        }
        const bool hasData = i + 1 < blocks.size() && !isHeader(blocks[i + 1]);
        catalogue.entries.push_back(headedEntry(blocks[i], hasData ? &blocks[i + 1] : nullptr));
        if (hasData) ++i;
    }
    return catalogue;
}

bool looksLikeTap(std::span<const u8> file) {
    bool checksumSeen = false;
    std::size_t at = 0;
    while (at + 2 <= file.size()) {
        const std::size_t length = readU16(&file[at]);
        at += 2;
        if (length < 2 || length > file.size() - at) return false;
        u8 sum = 0;
        for (std::size_t i = 0; i < length; ++i) sum ^= file[at + i];
        checksumSeen = checksumSeen || sum == 0;
        at += length;
    }
    return at == file.size() && checksumSeen;
}

std::optional<Catalogue> readTape(std::span<const u8> file, int type) {
    useLibspectrum();
    const TapeHandle tape(libspectrum_tape_alloc());
    if (libspectrum_tape_read(tape.get(), file.data(), file.size(), static_cast<libspectrum_id_t>(type), nullptr) !=
        LIBSPECTRUM_ERROR_NONE)
        return std::nullopt;
    Catalogue catalogue = tapeCatalogue(dataBlocks(tape.get()));
    if (catalogue.entries.empty()) catalogue.warnings.push_back("no data blocks on the tape");
    return catalogue;
}
