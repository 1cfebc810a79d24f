#include "formats/trdos.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "formats/hobeta.h"
#include "formats/little_endian.h"

namespace {

constexpr std::size_t kSclEntrySize = 14;
constexpr std::size_t kSclHeaderSize = 9;
constexpr std::size_t kSclSumSize = 4;
constexpr char kSclSignature[] = "SINCLAIR";

// The HoBeta header fields of a catalogue entry's first 13 bytes.
HoHdr headerOf(const u8* entry) {
    u8 raw[kHoHdrSize] = {};
    std::copy(entry, entry + 13, raw);
    return decodeHeader(raw);
}

// One file of a disk: `sectors` as the catalogue gives it, `body` those
// bytes of them that the container holds.
CatalogueEntry diskEntry(const u8* entry, std::span<const u8> body, unsigned sectors) {
    const HoHdr header = headerOf(entry);
    CatalogueEntry e;
    e.name = shownName(std::span<const u8>(header.file.name));
    const u8 type = header.file.type;
    e.type = (type >= 32 && type < 127) ? static_cast<char>(type) : '?';
    e.deleted = entry[0] == 1;
    e.isBasic = type == 'B';
    if (e.isBasic) {
        e.program = programOf(header, body);
        // The catalogue's sector count stands where a HoBeta header has it.
        if (e.program.tail.header.size() == kHoHdrSize - 2) e.program.tail.header.back() = static_cast<u8>(sectors);
        e.totalSize = header.file.start;
        e.programSize = static_cast<unsigned>(e.program.basic.size());
        e.startLine = e.program.startLine;
    } else {
        e.totalSize = header.file.length;
        if (e.type == 'C') {
            e.codeStart = header.file.start;
            e.code.assign(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(body.size(), header.file.length)));
        }
    }
    // What the program lacks says most; else what the sectors lack.
    const std::size_t own = e.isBasic ? header.file.start : header.file.length;
    const std::size_t want = body.size() < own ? own : sectors * kTrdSectorSize;
    e.missing = e.program.missing;
    if (!e.missing && body.size() < want) e.missing = bytesMissing(body.size(), want);
    if (e.missing) e.note = body.empty() ? "no data in the file" : "data cut short";
    return e;
}

// `length` bytes of `file` from `offset`, as many of them as there are.
std::span<const u8> bytesAt(std::span<const u8> file, std::size_t offset, std::size_t length) {
    if (offset >= file.size()) return {};
    return file.subspan(offset, std::min(length, file.size() - offset));
}

std::string diskLabel(std::span<const u8> image) {
    const std::span<const u8> label = bytesAt(image, kTrdInfoOffset + 0xF5, 8);
    const auto end = std::find(label.begin(), label.end(), u8{0});
    std::string shown = shownName(std::span<const u8>(label.begin(), end));
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return shown;
}

}  // namespace

bool looksLikeTrd(std::span<const u8> image) {
    if (image.size() < kTrdInfoOffset + kTrdSectorSize) return false;
    const u8* info = image.data() + kTrdInfoOffset;
    if (info[0xE7] != kTrdosId || info[0xE3] < 0x16 || info[0xE3] > 0x19 || info[0xE4] > kTrdMaxEntries)
        return false;
    for (std::size_t i = 0; i < kTrdMaxEntries; ++i) {
        const u8* entry = image.data() + i * kTrdEntrySize;
        if (entry[0] == 0) break;
        if (entry[kTrdEntryFirstSector] >= kTrdSectorsPerTrack) return false;
    }
    return true;
}

Catalogue readTrd(std::span<const u8> image) {
    Catalogue catalogue;
    catalogue.setKind(InputKind::TrdImage);
    catalogue.label = diskLabel(image);
    for (std::size_t i = 0; i < kTrdMaxEntries && (i + 1) * kTrdEntrySize <= image.size(); ++i) {
        const u8* entry = image.data() + i * kTrdEntrySize;
        if (entry[0] == 0) break;
        const unsigned sectors = entry[kTrdEntrySectors];
        const std::size_t offset =
            (entry[kTrdEntryFirstTrack] * kTrdSectorsPerTrack + entry[kTrdEntryFirstSector]) * kTrdSectorSize;
        catalogue.entries.push_back(diskEntry(entry, bytesAt(image, offset, sectors * kTrdSectorSize), sectors));
    }
    if (image.size() < kTrdInfoOffset + kTrdSectorSize)
        catalogue.warnings.push_back("image cut short");
    else if (!looksLikeTrd(image))
        catalogue.warnings.push_back("no valid TR-DOS disk information");
    return catalogue;
}

bool looksLikeScl(std::span<const u8> file) {
    return file.size() >= 8 && std::memcmp(file.data(), kSclSignature, 8) == 0;
}

Catalogue readScl(std::span<const u8> file) {
    Catalogue catalogue;
    catalogue.setKind(InputKind::Scl);
    const std::size_t count = file.size() > 8 ? file[8] : 0;
    const std::size_t listed = std::min(count, (file.size() - std::min(file.size(), kSclHeaderSize)) / kSclEntrySize);
    std::size_t dataEnd = kSclHeaderSize + count * kSclEntrySize;
    for (std::size_t i = 0; i < count; ++i)
        dataEnd += (i < listed ? file[kSclHeaderSize + i * kSclEntrySize + 13] : 0) * kTrdSectorSize;
    const std::span<const u8> data = file.first(std::min(dataEnd, file.size()));
    std::size_t offset = kSclHeaderSize + count * kSclEntrySize;
    for (std::size_t i = 0; i < listed; ++i) {
        const u8* entry = file.data() + kSclHeaderSize + i * kSclEntrySize;
        const unsigned sectors = entry[13];
        catalogue.entries.push_back(diskEntry(entry, bytesAt(data, offset, sectors * kTrdSectorSize), sectors));
        offset += sectors * kTrdSectorSize;
    }
    if (listed < count || file.size() < dataEnd + kSclSumSize) {
        catalogue.warnings.push_back("SCL file cut short");
    } else {
        u32 sum = 0;
        for (std::size_t i = 0; i < dataEnd; ++i) sum += file[i];
        if (sum != readLittleEndian(file.data() + dataEnd, 4)) catalogue.warnings.push_back("wrong SCL checksum");
    }
    return catalogue;
}
