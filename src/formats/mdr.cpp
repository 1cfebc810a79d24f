#include "formats/mdr.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "formats/little_endian.h"
#include "formats/short_header.h"

namespace {

constexpr std::size_t kHeaderSize = 15;
constexpr std::size_t kRecordAt = 15;
constexpr std::size_t kDataAt = 30;
constexpr std::size_t kDataSize = 512;
constexpr u8 kHeaderFlag = 0x01;  // set in a sector header, clear in a record
constexpr u8 kLastRecord = 0x02;
constexpr u8 kHasHeader = 0x04;  // clear in the records of a PRINT file

struct Record {
    unsigned number = 0;
    bool last = false, damaged = false, headed = true;
    std::span<const u8> data;
};

struct File {
    std::span<const u8, kShortNameSize> name;
    std::vector<Record> records;
};

bool goodHeaders(const u8* sector) {
    const u8* record = sector + kRecordAt;
    return (sector[0] & kHeaderFlag) && mdrChecksum({sector, kHeaderSize - 1}) == sector[kHeaderSize - 1] &&
           !(record[0] & kHeaderFlag) && mdrChecksum({record, kHeaderSize - 1}) == record[kHeaderSize - 1];
}

// A record in use: data in it, or the last of a file.
std::optional<Record> recordOf(const u8* sector) {
    if (!goodHeaders(sector)) return std::nullopt;
    const u8* record = sector + kRecordAt;
    const std::size_t length = readU16(record + 2);
    if (length > kDataSize || (length == 0 && !(record[0] & kLastRecord))) return std::nullopt;
    const std::span<const u8> data(sector + kDataAt, kDataSize);
    return Record{record[1], (record[0] & kLastRecord) != 0, mdrChecksum(data) != sector[kDataAt + kDataSize],
                  (record[0] & kHasHeader) != 0, data.first(length)};
}

CatalogueEntry fileEntry(File& file) {
    // A cartridge may hold a file's records more than once (a copy saved
    // over an older one left behind): the first of each number counts.
    std::stable_sort(file.records.begin(), file.records.end(),
                     [](const Record& a, const Record& b) { return a.number < b.number; });
    std::vector<u8> data;
    bool complete = false, damaged = false;
    unsigned next = 0;
    for (const Record& r : file.records) {
        if (r.number < next) continue;
        if (r.number > next) break;
        data.insert(data.end(), r.data.begin(), r.data.end());
        damaged = damaged || r.damaged;
        complete = r.last;
        ++next;
        if (complete) break;
    }
    CatalogueEntry e;
    const bool headed = !file.records.empty() && file.records[0].headed;
    if (headed && data.size() >= kShortHeaderSize) {
        const auto header = tapeHeaderOf(std::span<const u8, kShortHeaderSize>(data.data(), kShortHeaderSize), file.name);
        e = spectrumFileEntry(header, std::span<const u8>(data).subspan(kShortHeaderSize));
    } else {
        e.name = shownName(std::span<const u8>(file.name));
        e.type = headed ? '?' : '#';
        e.totalSize = static_cast<unsigned>(data.size());
    }
    if (!complete) e.note = "records missing";
    else if (damaged) e.note = "wrong checksum in a record";
    // Records missing or damaged say more than a count of bytes.
    if (!complete || damaged) e.missing = MissingData{.have = data.size(), .other = e.note};
    e.program.missing = e.missing;
    return e;
}

}  // namespace

u8 mdrChecksum(std::span<const u8> bytes) {
    unsigned sum = 0;
    for (const u8 b : bytes) sum = (sum + b) % 255;
    return static_cast<u8>(sum);
}

bool looksLikeMdr(std::span<const u8> file) {
    const std::size_t sectors = file.size() / kMdrSectorSize;
    return file.size() % kMdrSectorSize <= 1 && sectors >= 1 && sectors <= kMdrMaxSectors && goodHeaders(file.data());
}

Catalogue readMdr(std::span<const u8> file) {
    Catalogue catalogue;
    catalogue.setKind(InputKind::Microdrive);
    std::map<std::string, File> files;  // in name order, as CAT lists them
    const std::size_t sectors = std::min(file.size() / kMdrSectorSize, kMdrMaxSectors);
    for (std::size_t i = 0; i < sectors; ++i) {
        const u8* sector = &file[i * kMdrSectorSize];
        if (catalogue.label.empty() && goodHeaders(sector))
            catalogue.label = shownName(std::span<const u8>(sector + 4, kShortNameSize));
        const std::optional<Record> record = recordOf(sector);
        if (!record) continue;
        const std::span<const u8, kShortNameSize> name(sector + kRecordAt + 4, kShortNameSize);
        File& f = files.try_emplace(std::string(name.begin(), name.end()), File{name, {}}).first->second;
        f.records.push_back(*record);
    }
    for (auto& [key, f] : files) catalogue.entries.push_back(fileEntry(f));
    while (!catalogue.label.empty() && catalogue.label.back() == ' ') catalogue.label.pop_back();
    if (file.size() % kMdrSectorSize > 1 || file.size() / kMdrSectorSize > kMdrMaxSectors)
        catalogue.warnings.push_back("not a whole number of microdrive sectors");
    return catalogue;
}
