#include "sound/recorded_tape.h"

#include <algorithm>
#include <cstdio>

#include "formats/tape.h"

namespace {

// The header bytes the entry is made of: flag, type, and the length and
// parameters (the name may be doubtful: the entry is still the file).
constexpr ByteRange kHeaderKeys[] = {{0, 1}, {12, 17}};

bool overlaps(const ByteRange& a, const ByteRange& b) { return a.first <= b.last && b.first <= a.last; }

// A header block that makes an entry: whole, or damaged only in its name.
bool trustedHeader(const DecodedBlock& block) {
    if (!isTapeHeader(block.bytes)) return false;
    if (block.recorded.whole()) return true;
    if (block.recorded.damage.rfind("pulses out of tolerance", 0) != 0) return false;
    return std::none_of(block.doubtful.begin(), block.doubtful.end(), [](const ByteRange& r) {
        return std::any_of(std::begin(kHeaderKeys), std::end(kHeaderKeys), [&](const ByteRange& k) { return overlaps(r, k); });
    });
}

// A data block's doubtful bytes as bytes of the file it holds: the flag
// and the checksum are not the file's.
std::vector<ByteRange> fileRanges(const DecodedBlock& data) {
    std::vector<ByteRange> ranges;
    if (data.bytes.size() < 3) return ranges;
    const std::size_t lastOfFile = data.bytes.size() - 3;  // counted from the byte after the flag
    for (const ByteRange& r : data.doubtful) {
        const std::size_t first = std::max<std::size_t>(r.first, 1) - 1;
        const std::size_t last = std::min(r.last, data.bytes.size() - 1);
        if (last < 1 || first > lastOfFile) continue;
        ranges.push_back({first, std::min(last - 1, lastOfFile)});
    }
    return ranges;
}

CatalogueEntry recordedEntry(const std::vector<DecodedBlock>& blocks, const TapeFile& file) {
    const DecodedBlock* header = file.header ? &blocks[*file.header] : nullptr;
    const DecodedBlock* data = file.data ? &blocks[*file.data] : nullptr;
    CatalogueEntry entry = tapeFileEntry(header ? &header->bytes : nullptr, data ? &data->bytes : nullptr);
    if (header) entry.recorded.push_back(header->recorded);
    if (data) entry.recorded.push_back(data->recorded);
    else entry.recorded.push_back(RecordedBlock{.number = 0, .atSeconds = 0, .damage = "lost", .timings = {}, .take = header->recorded.take});
    if (data && entry.isBasic) entry.program.doubtful = fileRanges(*data);
    return entry;
}

// Which lines of `program` hold the bytes of `ranges`, as runs of lines
// one after another; and whether the variables do.
struct DamagedLines {
    std::vector<std::pair<unsigned, unsigned>> runs;
    bool variables = false;
};

DamagedLines damagedLines(const Program& program) {
    DamagedLines found;
    const auto doubtful = [&](std::size_t a, std::size_t b) {
        return std::any_of(program.doubtful.begin(), program.doubtful.end(), [&](const ByteRange& r) { return overlaps(r, {a, b}); });
    };
    const std::vector<u8>& text = program.basic;
    bool lastDamaged = false;
    for (std::size_t at = 0; at + 4 <= text.size();) {
        const unsigned number = text[at] << 8 | text[at + 1];
        const std::size_t end = std::min(text.size(), at + 4 + (text[at + 2] | text[at + 3] << 8));
        const bool damaged = doubtful(at, end - 1);
        if (damaged && lastDamaged) found.runs.back().second = number;
        else if (damaged) found.runs.emplace_back(number, number);
        lastDamaged = damaged;
        at = end;
    }
    found.variables = doubtful(text.size(), SIZE_MAX);
    return found;
}

std::string entryName(const CatalogueEntry& entry) {
    if (entry.type != '-') return unpaddedName(entry);
    return "block " + std::to_string(entry.recorded.empty() ? 0 : entry.recorded.front().number);
}

}  // namespace

Catalogue recordedTapeCatalogue(const std::vector<DecodedBlock>& blocks) {
    Catalogue catalogue;
    catalogue.setKind(InputKind::Tape);
    const auto isHeader = [&](std::size_t i) { return trustedHeader(blocks[i]); };
    // A header read damaged is no file's data.
    const auto mayBeData = [&](std::size_t i) { return !blocks[i].bytes.empty() && blocks[i].bytes[0] != 0; };
    for (const TapeFile& file : tapeFiles(blocks.size(), isHeader, mayBeData))
        catalogue.entries.push_back(recordedEntry(blocks, file));
    return catalogue;
}

std::vector<std::string> damageReport(const Catalogue& catalogue) {
    std::vector<std::string> lines;
    for (const CatalogueEntry& entry : catalogue.entries) {
        const std::string name = entryName(entry);
        for (const RecordedBlock& b : entry.recorded) {
            char at[48];
            std::snprintf(at, sizeof at, " (at %.1f s)", b.atSeconds);
            if (b.damage == "lost") lines.push_back(name + ": data block lost");
            else if (!b.whole()) lines.push_back("block " + std::to_string(b.number) + at + ": damaged: " + b.damage);
        }
        if (!entry.isBasic || entry.program.doubtful.empty()) continue;
        const DamagedLines damaged = damagedLines(entry.program);
        for (const auto& [first, last] : damaged.runs)
            lines.push_back(name + ": " + (first == last ? "line " + std::to_string(first) : "lines " + std::to_string(first) + "-" + std::to_string(last)) + " may be damaged");
        if (damaged.variables) lines.push_back(name + ": variables may be damaged");
    }
    return lines;
}
