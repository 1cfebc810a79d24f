#include "formats/plus3dos.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "formats/hobeta.h"
#include "formats/little_endian.h"
#include "basic/dialect.h"

namespace {

// The keywords only NextBASIC has: graphics characters to the Spectrum.
constexpr u8 kFirstNextOnly = 0x81;
constexpr u8 kLastNextOnly = 0xA2;
constexpr char kSignature[] = "PLUS3DOS\x1A";
constexpr std::size_t kSignatureSize = 9;
constexpr std::size_t kTypeAt = 15;        // the BASIC header: type,
constexpr std::size_t kDataLengthAt = 16;  // data length,
constexpr std::size_t kParam1At = 18;      // autostart line (programs),
constexpr std::size_t kParam2At = 20;      // program length without variables
constexpr std::size_t kFileLengthAt = 11;  // the whole file, header included
constexpr std::size_t kIssueAt = 9;        // the header's issue and version
constexpr std::size_t kReservedAt = 23;    // to the checksum: unused by +3DOS
constexpr u8 kIssue = 1;
constexpr u8 kVersion = 0;
constexpr unsigned kNoAutostart = 32768;
// CP/M keeps files in records of 128 bytes; the header's length ends the
// file within its last one.
constexpr std::size_t kRecordBytes = 128;
constexpr u8 kEndOfFile = 0x1A;

// What a file of each +3DOS type is, for the catalogue.
char typeLetter(u8 type) {
    constexpr char kLetters[] = {'B', 'N', 'S', 'C'};
    return type < 4 ? kLetters[type] : '?';
}

std::string typeNote(u8 type) {
    switch (type) {
        case 0: return "";
        case 1: return "number array";
        case 2: return "character array";
        case 3: return "code";
        case 4: return "NextBASIC type 4 (not BASIC)";
        default: return "+3DOS type " + std::to_string(type) + " (not BASIC)";
    }
}

std::string plus3Title(std::span<const u8> name, unsigned size, unsigned basicSize, u16 startLine) {
    char text[80];
    std::snprintf(text, sizeof text, "+3DOS: %-12.12s  SIZE: %-5u  BASIC SIZE: %-5u", titleName(name).c_str(), size,
                  basicSize);
    return withStartLine(text, startLine);
}

// The length of the data behind the header: what the BASIC header says for
// the +3's own types (a program, arrays, code); for another type, whose
// eight bytes there are its own (the Next's type 4, say), the file's
// length less the header.
unsigned dataLengthOf(const u8* header) {
    if (header[kTypeAt] <= 3) return readU16(header + kDataLengthAt);
    const std::size_t declared = readLittleEndian(header + kFileLengthAt, 4);
    return static_cast<unsigned>(std::min<std::size_t>(declared - std::min(declared, kPlus3HeaderSize), 0xFFFFFF));
}

// The bytes of the file behind the header, as far as the header's data
// length and the file both go.
std::span<const u8> dataOf(std::span<const u8> file, unsigned length) {
    if (file.size() <= kPlus3HeaderSize) return {};
    return file.subspan(kPlus3HeaderSize, std::min<std::size_t>(length, file.size() - kPlus3HeaderSize));
}

void addProgram(CatalogueEntry& e, const u8* header, std::span<const u8> data, std::span<const u8> titleName) {
    const unsigned length = readU16(header + kDataLengthAt);
    const unsigned autostart = readU16(header + kParam1At);
    const std::size_t programSize = std::min<std::size_t>(readU16(header + kParam2At), data.size());
    Program& p = e.program;
    p.basic.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(programSize));
    p.variables.assign(data.begin() + static_cast<std::ptrdiff_t>(programSize), data.end());
    p.startLine = autostart < kNoAutostart ? static_cast<u16>(autostart) : 0;
    p.startsAtLineZero = autostart == 0;
    p.title = plus3Title(titleName, length, static_cast<unsigned>(programSize), p.startLine);
    p.dialect = &spectrum128();
    e.programSize = static_cast<unsigned>(programSize);
    e.startLine = p.startLine;
}

// Skips a line body's bytes from `i` that cannot be keywords: a string up
// to its closing quote, a number's five stored bytes. Returns where the
// next item starts.
std::size_t skipItem(const Dialect& d, std::span<const u8> body, std::size_t i) {
    if (body[i] == d.numberMarker) return i + 1 + d.numberBytes;
    if (body[i] != d.quote) return i + 1;
    const auto close = std::find(body.begin() + static_cast<std::ptrdiff_t>(i) + 1, body.end(), d.quote);
    return static_cast<std::size_t>(close - body.begin()) + 1;
}

bool lineHasNextKeyword(const Dialect& d, std::span<const u8> body) {
    for (std::size_t i = 0; i < body.size(); i = skipItem(d, body, i)) {
        const u8 b = body[i];
        if (b == d.rem || b == d.enter) return false;
        if (b >= kFirstNextOnly && b <= kLastNextOnly) return true;
    }
    return false;
}

}  // namespace

bool looksLikeNextBasic(std::span<const u8> program) {
    // The Spectrum's own BASIC reads the line layout and the bytes around them.
    const Dialect& d = spectrum48();
    constexpr std::size_t kHead = Dialect::kLineHeadBytes;
    for (std::size_t at = 0; at + kHead <= program.size();) {
        const std::size_t length = d.lineHead(&program[at]).length;
        const std::span<const u8> body = program.subspan(at + kHead, std::min(length, program.size() - at - kHead));
        if (lineHasNextKeyword(d, body)) return true;
        at += kHead + length;
    }
    return false;
}

bool hasPlus3Signature(std::span<const u8> file) {
    return file.size() >= kSignatureSize && std::memcmp(file.data(), kSignature, kSignatureSize) == 0;
}

namespace {

// The sum of the header's first 127 bytes, modulo 256.
u8 headerChecksum(std::span<const u8> file) {
    u8 sum = 0;
    for (std::size_t i = 0; i + 1 < kPlus3HeaderSize; ++i) sum = static_cast<u8>(sum + file[i]);
    return sum;
}

}  // namespace

bool plus3ChecksumOk(std::span<const u8> file) {
    return file.size() >= kPlus3HeaderSize && headerChecksum(file) == file[kPlus3HeaderSize - 1];
}

namespace {

// The autostart a BASIC header's first parameter gives: none from 32768 up.
std::optional<u16> autostartIn(const u8* header) {
    const unsigned line = readU16(header + kParam1At);
    return line < kNoAutostart ? std::optional<u16>(static_cast<u16>(line)) : std::nullopt;
}

}  // namespace

std::vector<u8> plus3dosOfProgram(const Program& program, std::span<const u8> kept) {
    const std::vector<u8> data = savedBytes(program);
    const bool keep = kept.size() >= kPlus3HeaderSize && hasPlus3Signature(kept);
    std::vector<u8> file(kPlus3HeaderSize, 0);
    if (keep) {
        std::copy(kept.begin(), kept.begin() + kPlus3HeaderSize, file.begin());
    } else {
        std::copy(kSignature, kSignature + kSignatureSize, file.begin());
        file[kIssueAt] = kIssue;
        file[kIssueAt + 1] = kVersion;
    }
    writeLittleEndian(&file[kFileLengthAt], static_cast<u32>(kPlus3HeaderSize + data.size()), 4);
    file[kTypeAt] = 0;
    writeLittleEndian(&file[kDataLengthAt], static_cast<u32>(data.size()), 2);
    // "No autostart" has many spellings (32768, 65535, ...): the old one
    // stays while the program's autostart is what it said.
    const std::optional<u16> start = autostartOf(program);
    if (!keep || autostartIn(kept.data()) != start) writeLittleEndian(&file[kParam1At], start.value_or(kNoAutostart), 2);
    writeLittleEndian(&file[kParam2At], static_cast<u32>(program.basic.size()), 2);
    file[kPlus3HeaderSize - 1] = headerChecksum(file);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

FileTail plus3TailOf(std::span<const u8> file) {
    if (file.size() < kPlus3HeaderSize || !hasPlus3Signature(file)) return {};
    // From the program's end: what a header's file length claims beyond
    // it is the file's too.
    const std::size_t at = kPlus3HeaderSize + readU16(file.data() + kDataLengthAt);
    FileTail tail;
    tail.family = FileFamily::Plus3;
    tail.header.assign(file.begin(), file.begin() + kPlus3HeaderSize);
    tail.at = std::min(at, file.size());
    if (at >= file.size()) return tail;
    const std::size_t filler = (at + kRecordBytes - 1) / kRecordBytes * kRecordBytes - at;
    tail.bytes.assign(file.begin() + static_cast<std::ptrdiff_t>(at), file.end());
    // The rest of the last record is padding where the file ends with it,
    // or where it holds only CP/M's end-of-file marks; else it is the
    // start of what follows the program, code written right behind it.
    const auto rest = tail.bytes.begin() + static_cast<std::ptrdiff_t>(std::min(filler, tail.bytes.size()));
    const bool padding = rest == tail.bytes.end() ||
                         std::all_of(tail.bytes.begin(), rest, [](u8 b) { return b == kEndOfFile || b == 0; });
    tail.filler = padding ? std::min(filler, tail.bytes.size()) : 0;
    return tail;
}

TailedFile plus3FileOf(const Program& program) {
    const bool own = program.tail.family == FileFamily::Plus3;
    if (own && unchangedSinceRead(program)) return {program.tail.stored, {}};
    std::vector<u8> fresh = plus3dosOfProgram(program, own ? std::span<const u8>(program.tail.header) : std::span<const u8>());
    return own ? withTail(std::move(fresh), program.tail) : TailedFile{std::move(fresh), {}};
}

CatalogueEntry plus3Entry(std::span<const u8> file, std::string_view name, std::span<const u8> titleName,
                          std::span<const u8> stored) {
    const u8* header = file.data();
    const u8 type = header[kTypeAt];
    const unsigned length = dataLengthOf(header);
    const std::span<const u8> data = dataOf(file, length);
    CatalogueEntry e;
    e.name = std::string(name);
    e.type = typeLetter(type);
    e.totalSize = length;
    e.isBasic = type == 0;
    if (e.isBasic) {
        addProgram(e, header, data, titleName);
        const std::span<const u8> whole = stored.empty() ? file : stored;
        e.program.tail = plus3TailOf(whole);
        if (data.size() >= length) keepStoredFile(e.program, whole, whole.first(kPlus3HeaderSize));
    } else {
        e.note = typeNote(type);
    }
    if (type == 3) {
        e.codeStart = static_cast<u16>(readU16(header + kParam1At));
        e.code.assign(data.begin(), data.end());
    }
    if (data.size() < length) {
        const std::string cut = data.empty() ? "no data in the file" : "data cut short";
        e.note = e.note.empty() ? cut : e.note + "; " + cut;
        e.missing = bytesMissing(data.size(), length);
        e.program.missing = e.missing;
    }
    return e;
}

Catalogue readPlus3File(std::span<const u8> file, std::string_view fileName) {
    const std::span<const u8> nameBytes(reinterpret_cast<const u8*>(fileName.data()), fileName.size());
    Catalogue catalogue;
    catalogue.setKind(InputKind::Plus3File);
    // The header's own length of the file, when it is shorter, ends it:
    // what follows is padding to a whole record.
    const std::size_t declared = readLittleEndian(file.data() + kFileLengthAt, 4);
    const std::span<const u8> used = file.first(std::clamp(declared, kPlus3HeaderSize, file.size()));
    // Whole records past the header's length are the file's own, as on a disk.
    catalogue.entries.push_back(plus3Entry(used, shownName(fileName), nameBytes, file));
    if (!plus3ChecksumOk(file)) catalogue.warnings.push_back("wrong +3DOS header checksum");
    return catalogue;
}
