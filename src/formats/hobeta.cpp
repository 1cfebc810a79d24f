#include "formats/hobeta.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>


namespace {

u16 readU16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }

void writeU16(u8* p, u16 v) {
    p[0] = static_cast<u8>(v & 0xFF);
    p[1] = static_cast<u8>(v >> 8);
}

// Reads up to `limit` bytes; false on an error before the end.
bool readUpTo(int fd, std::vector<u8>& out, std::size_t limit) {
    out.resize(limit);
    std::size_t got = 0;
    while (got < limit) {
        ssize_t n = ::read(fd, out.data() + got, limit - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return true;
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

int basicSizeFor(const HoHdr& header, long long fileSize) {
    long long size = header.file.length < 6 ? header.file.start : header.file.length;
    long long following = std::max(0LL, fileSize - static_cast<long long>(kHoHdrSize));
    return static_cast<int>(std::min(size, following));
}

u16 autostartLine(std::span<const u8> file, const HoHdr& header) {
    std::size_t at = kHoHdrSize + header.file.start;
    if (file.size() < at + 4) return 0;
    if (file[at] != 0x80 || file[at + 1] != 0xAA) return 0;
    return readU16(&file[at + 2]);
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
    int size = basicSizeFor(result.header, static_cast<long long>(file.size()));
    if (size == 0) {
        result.status = LoadStatus::NoMemory;
        return result;
    }
    Program& program = result.program;
    const auto body = file.begin() + kHoHdrSize;
    program.basic.assign(body, body + size);
    // Variables are saved between the program text and `start`, as far as
    // the file holds them.
    const std::size_t varsEnd =
        std::min<std::size_t>(result.header.file.start, file.size() - kHoHdrSize);
    if (varsEnd > static_cast<std::size_t>(size)) program.variables.assign(body + size, body + varsEnd);
    program.startLine = autostartLine(file, result.header);
    program.title = makeTitle(result.header, size, program.startLine);
    result.status = LoadStatus::Ok;
    return result;
}

LoadedFile loadHoBeta(const char* path) {
    LoadedFile result;
    // Non-blocking open: a FIFO without a writer must not hang the viewer.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return result;
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::vector<u8> bytes;
    const bool ok = readUpTo(fd, bytes, kMaxUsefulFileSize);
    const FileIdentity identity = identityOf(fd);
    ::close(fd);
    if (!ok) return result;  // a directory, an I/O error: cannot be read
    result = loadHoBetaBytes(bytes);
    result.program.file = identity;
    return result;
}

std::string makeTitle(const HoHdr& header, int basicSize, u16 startLine) {
    // The name ends early at a zero byte. Bytes the console would take as
    // cursor movements (bell, backspace, line feed, return) are shown as '?'
    // so a damaged name cannot scribble over the listing.
    char name[9] = {};
    for (std::size_t i = 0; i < 8 && header.file.name[i] != 0; ++i) {
        u8 c = header.file.name[i];
        name[i] = (c == 7 || c == 8 || c == 10 || c == 13) ? '?' : static_cast<char>(c);
    }
    char text[80];
    int n = std::snprintf(text, sizeof text, "NAME: %8.8s.B   SIZE: %-5u  BASIC SIZE: %-5u", name,
                          static_cast<unsigned>(header.file.start), static_cast<unsigned>(basicSize));
    if (startLine != 0 && n > 0 && static_cast<std::size_t>(n) < sizeof text)
        std::snprintf(text + n, sizeof text - n, "  START LINE: %-5u", static_cast<unsigned>(startLine));
    return text;
}
