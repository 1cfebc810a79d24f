#include "formats/hobeta.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "formats/little_endian.h"
#include "formats/read_capped.h"

namespace {

void writeU16(u8* p, u16 v) { writeLittleEndian(p, v, 2); }

// Behind a program's text and variables TR-DOS keeps the variables' end
// marker, then 0xAA and the autostart line.
constexpr u8 kAutostartMarker[] = {0x80, 0xAA};
constexpr std::size_t kSectorSize = 256;

// The line number behind the marker 0x80 0xAA at `at` in `body`, 0 when
// there is none.
u16 autostartAt(std::span<const u8> body, std::size_t at) {
    if (body.size() < at + 4) return 0;
    if (body[at] != kAutostartMarker[0] || body[at + 1] != kAutostartMarker[1]) return 0;
    return readU16(&body[at + 2]);
}

}  // namespace

HoHdr decodeHeader(const u8 (&bytes)[kHoHdrSize]) {
    HoHdr h{};
    std::copy(bytes, bytes + 8, h.file.name);
    h.file.type = bytes[8];
    h.file.start = readU16(bytes + 9);
    h.file.length = readU16(bytes + 11);
    h.reserved = bytes[13];
    h.noSex = bytes[14];
    h.checkSum = readU16(bytes + 15);
    return h;
}

void encodeHeader(const HoHdr& h, u8 (&bytes)[kHoHdrSize]) {
    std::copy(h.file.name, h.file.name + 8, bytes);
    bytes[8] = h.file.type;
    writeU16(bytes + 9, h.file.start);
    writeU16(bytes + 11, h.file.length);
    bytes[13] = h.reserved;
    bytes[14] = h.noSex;
    writeU16(bytes + 15, h.checkSum);
}

u16 checkSum(const HoHdr& header) {
    u8 bytes[kHoHdrSize];
    encodeHeader(header, bytes);
    u16 s = 0;
    for (std::size_t i = 0; i < 15; ++i) s = static_cast<u16>(s + bytes[i]);
    return static_cast<u16>(s * 257 + 105);
}

bool isHoBetaBasic(const HoHdr& header) {
    return header.checkSum == checkSum(header) && header.file.type == 'B';
}

bool isConsistentHoBetaBasic(const HoHdr& header, long long fileSize) {
    const long long following = fileSize - static_cast<long long>(kHoHdrSize);
    return header.file.type == 'B' && header.file.start <= following && header.file.length <= following &&
           basicSizeFor(header, fileSize) > 0;
}

int basicSizeFor(const HoHdr& header, long long fileSize) {
    long long size = header.file.length < 6 ? header.file.start : header.file.length;
    long long following = std::max(0LL, fileSize - static_cast<long long>(kHoHdrSize));
    return static_cast<int>(std::min(size, following));
}

u16 autostartLine(std::span<const u8> file, const HoHdr& header) {
    return autostartAt(file, kHoHdrSize + header.file.start);
}

namespace {

// What the header gives the file before its trailer, the program and its
// variables (`start` bytes), against what `body` holds of it. A `length`
// beyond `start` is no measure: protected programs put 65535 there and
// the file ends at `start` all the same.
std::optional<MissingData> missingOf(const HoHdr& header, std::span<const u8> body) {
    if (body.size() >= header.file.start) return std::nullopt;
    return bytesMissing(body.size(), header.file.start);
}

// Where the file's sectors end in `body`: a HoBeta file's as many as its
// header counts, a disk file's all it was given.
std::size_t sectorsEnd(const HoHdr& header, std::span<const u8> body) {
    return header.noSex > 0 ? std::min(body.size(), header.noSex * kSectorSize) : body.size();
}

// The sectors' bytes from `at` on: a HoBeta file's as many as its header
// counts, a disk file's all it was given. None where the text the header
// gives runs past `at` (protected programs claim 65535 bytes), or the
// file is cut short.
FileTail tailOf(const HoHdr& header, std::span<const u8> body, std::size_t at, std::size_t basicSize) {
    const std::size_t end = sectorsEnd(header, body);
    if (basicSize > header.file.start || end <= at) return {};
    FileTail tail;
    tail.family = FileFamily::TrDos;
    tail.at = at;
    tail.bytes.assign(body.begin() + static_cast<std::ptrdiff_t>(at), body.begin() + static_cast<std::ptrdiff_t>(end));
    return tail;
}

}  // namespace

Program programOf(const HoHdr& header, std::span<const u8> body) {
    Program program;
    const int size = basicSizeFor(header, static_cast<long long>(kHoHdrSize + body.size()));
    program.basic.assign(body.begin(), body.begin() + size);
    // Variables are saved between the program text and `start`, as far as
    // the file holds them, without their end marker.
    const std::size_t marker = header.file.start;
    const std::size_t varsEnd = std::min<std::size_t>(marker, body.size());
    if (varsEnd > static_cast<std::size_t>(size)) program.variables.assign(body.begin() + size, body.begin() + varsEnd);
    program.missing = missingOf(header, body);
    program.startLine = autostartAt(body, marker);
    program.prog = kProgForTrdos;
    const bool trailer = body.size() >= marker + 4 && body[marker] == kAutostartMarker[0] &&
                         body[marker + 1] == kAutostartMarker[1];
    program.startsAtLineZero = trailer && program.startLine == 0;
    program.title = makeTitle(header, size, program.startLine);
    program.tail = tailOf(header, body, marker + (trailer ? 4 : 0), static_cast<std::size_t>(size));
    program.tail.family = FileFamily::TrDos;
    if (!program.missing) {
        u8 bytes[kHoHdrSize];
        encodeHeader(header, bytes);
        keepStoredFile(program, body.first(sectorsEnd(header, body)), std::span<const u8>(bytes, kHoHdrSize - 2));
    }
    return program;
}

LoadedFile loadHoBetaBytes(std::span<const u8> file) {
    LoadedFile result;
    if (file.size() < kHoHdrSize) {
        result.status = LoadStatus::NotHoBeta;
        return result;
    }
    u8 raw[kHoHdrSize];
    std::copy(file.begin(), file.begin() + kHoHdrSize, raw);
    result.header = decodeHeader(raw);
    if (!isHoBetaBasic(result.header)) {
        result.status = LoadStatus::NotHoBeta;
        return result;
    }
    if (basicSizeFor(result.header, static_cast<long long>(file.size())) == 0) {
        result.status = file.size() == kHoHdrSize ? LoadStatus::HeaderOnly : LoadStatus::EmptyProgram;
        return result;
    }
    result.program = programOf(result.header, file.subspan(kHoHdrSize));
    result.status = LoadStatus::Ok;
    return result;
}

LoadedFile loadHoBeta(const char* path) {
    LoadedFile result;
    const CappedRead read = readCapped(path, kMaxUsefulFileSize);
    if (!read.ok) return result;  // a directory, an I/O error: cannot be read
    result = loadHoBetaBytes(read.bytes);
    result.program.file = read.identity;
    return result;
}

std::string titleName(std::span<const u8> name) {
    std::string shown;
    for (const u8 c : name) {
        if (c == 0) break;
        shown += (c == 7 || c == 8 || c == 10 || c == 13) ? '?' : static_cast<char>(c);
    }
    return shown;
}

std::string makeTitle(const HoHdr& header, int basicSize, u16 startLine) {
    // A damaged name must not scribble over the listing: see titleName.
    const std::string name = titleName(header.file.name);
    char text[80];
    std::snprintf(text, sizeof text, "NAME: %8.8s.B   SIZE: %-5u  BASIC SIZE: %-5u", name.c_str(),
                  static_cast<unsigned>(header.file.start), static_cast<unsigned>(basicSize));
    return withStartLine(text, startLine);
}

std::string withStartLine(std::string title, u16 startLine) {
    if (startLine == 0) return title;
    char text[24];
    std::snprintf(text, sizeof text, "  START LINE: %-5u", static_cast<unsigned>(startLine));
    return title + text;
}

namespace {

// The number a title shows at `at`, and the width of its field: its
// digits and the blanks that pad them to five characters.
struct TitleField {
    long value = 0;
    std::size_t width = 0;
};

std::optional<TitleField> titleField(const std::string& title, std::size_t at) {
    std::size_t end = at;
    while (end < title.size() && std::isdigit(static_cast<unsigned char>(title[end]))) ++end;
    if (end == at || end - at > 9) return std::nullopt;
    TitleField field{std::stol(title.substr(at, end - at)), end - at};
    while (field.width < 5 && at + field.width < title.size() && title[at + field.width] == ' ') ++field.width;
    return field;
}

void putTitleField(std::string& title, std::size_t at, const TitleField& old, long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%-5ld", value);
    title.replace(at, old.width, text);
}

}  // namespace

std::string withBasicSize(std::string title, std::size_t basicSize) {
    static constexpr std::string_view kBasic = "BASIC SIZE: ", kSize = "SIZE: ";
    const std::size_t basicAt = title.find(kBasic);
    if (basicAt == std::string::npos || basicAt == 0) return title;
    const std::size_t sizeAt = title.rfind(kSize, basicAt - 1);
    const std::optional<TitleField> basic = titleField(title, basicAt + kBasic.size());
    if (!basic) return title;
    const long delta = static_cast<long>(basicSize) - basic->value;
    putTitleField(title, basicAt + kBasic.size(), *basic, static_cast<long>(basicSize));
    if (sizeAt == std::string::npos) return title;
    if (const std::optional<TitleField> size = titleField(title, sizeAt + kSize.size()))
        putTitleField(title, sizeAt + kSize.size(), *size, std::max(0L, size->value + delta));
    return title;
}

std::vector<u8> trdosFileOf(const Program& program) {
    std::vector<u8> body = savedBytes(program);
    if (const std::optional<u16> line = autostartOf(program)) {
        body.insert(body.end(), std::begin(kAutostartMarker), std::end(kAutostartMarker));
        body.push_back(static_cast<u8>(*line & 0xFF));
        body.push_back(static_cast<u8>(*line >> 8));
    }
    return body;
}

namespace {

// The HoBeta file of a TR-DOS file as it was: its header's own fields
// (`was`, all but the checksum), the checksum made anew, its sectors.
std::vector<u8> sameHoBeta(const std::vector<u8>& was, std::vector<u8> body) {
    u8 raw[kHoHdrSize] = {};
    std::copy(was.begin(), was.end(), raw);
    HoHdr header = decodeHeader(raw);
    if (header.noSex == 0) header.noSex = static_cast<u8>(std::max<std::size_t>(1, (body.size() + kSectorSize - 1) / kSectorSize));
    body.resize(std::size_t{header.noSex} * kSectorSize, 0);
    header.checkSum = checkSum(header);
    std::vector<u8> file(kHoHdrSize + body.size());
    encodeHeader(header, *reinterpret_cast<u8(*)[kHoHdrSize]>(file.data()));
    std::copy(body.begin(), body.end(), file.begin() + kHoHdrSize);
    return file;
}

}  // namespace

TailedFile trdosSectorsOf(const Program& program) {
    if (program.tail.family != FileFamily::TrDos) return {trdosFileOf(program), {}};
    if (unchangedSinceRead(program)) return {program.tail.stored, {}};
    return withTail(trdosFileOf(program), program.tail);
}

std::vector<u8> hobetaOfProgram(const Program& program, std::string_view name) {
    TailedFile kept = trdosSectorsOf(program);
    std::vector<u8> body = kept.error.empty() ? std::move(kept.bytes) : trdosFileOf(program);
    const std::vector<u8>& was = program.tail.header;
    if (unchangedSinceRead(program) && was.size() == kHoHdrSize - 2) return sameHoBeta(was, std::move(body));
    HoHdr header{};
    const std::string padded = paddedName(name, sizeof header.file.name);
    std::copy(padded.begin(), padded.end(), header.file.name);
    header.file.type = 'B';
    header.file.start = static_cast<u16>(savedBytes(program).size());
    header.file.length = static_cast<u16>(program.basic.size());
    // A disk file takes whole sectors, and so does its HoBeta copy.
    const std::size_t sectors = std::max<std::size_t>(1, (body.size() + kSectorSize - 1) / kSectorSize);
    body.resize(sectors * kSectorSize, 0);
    header.noSex = static_cast<u8>(sectors);
    header.checkSum = checkSum(header);
    std::vector<u8> file(kHoHdrSize + body.size());
    encodeHeader(header, *reinterpret_cast<u8(*)[kHoHdrSize]>(file.data()));
    std::copy(body.begin(), body.end(), file.begin() + kHoHdrSize);
    return file;
}
