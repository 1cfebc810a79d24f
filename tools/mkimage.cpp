// Builds disk images and cartridges from BASIC programs (as `zmakebas -r`
// writes them) and other files, whole or damaged on purpose, for the
// container tests: TR-DOS disks as .trd, .scl, .fdi, .udi and Teledisk .td0
// (td0z: with its advanced compression; udiz: its tracks compressed with
// zlib, as Fuse writes them), +D/DISCiPLE .mgt disks,
// microdrive .mdr cartridges, +3DOS files (p3) and +3 disks (dsk).
//
// Usage: mkimage KIND OUT [IMAGE OPTION]... FILE...
//   KIND: trd scl fdi udi udiz td0 td0z mgt mdr p3 dsk
//   image options:
//     -L LABEL     disk label (.trd and the sector images), cartridge name
//     -s SIZE      keep only the first SIZE bytes of the result
//     -x           store a wrong sum (.scl; the +3DOS header's for p3), CRC
//                  (.udi, .td0) or record checksum (.mdr)
//     -d N         mark file N (1-based) deleted (TR-DOS, .dsk)
//     -m N:T:S     give file N the first track T and sector S (TR-DOS, .mgt)
//     -P           copy-protected: a first track of one 1024-byte sector
//                  and no catalogue (the sector images)
//   +3 options (p3: one +3DOS file; dsk: a +3 disk image, CPCEMU):
//     -u N:U       give file N the user number U
//     -b N:B       store block B as file N's first block
//     -l LAYOUT    c: CPC data sector IDs; w: 80 tracks, two sides; d: 40
//                  tracks, two sides (2K blocks numbered in 8 bits, 32K
//                  to a directory entry); z: no disk layout record; u:
//                  unused tracks unformatted (extended image); e: an extra
//                  block behind the last track (letters may be combined)
//     NAME is the +3 NAME.EXT; a digit as TYPE is that +3DOS type.
//   FILE: [-n NAME] [-t TYPE] [-a LINE] [-c AFTER] PATH
//     NAME may hold bytes written \xHH; TYPE B (the default) stores PATH
//     as a BASIC program with the autostart LINE, any other type stores
//     PATH as it is. AFTER is a file whose bytes the program's file holds
//     behind the program: in its TR-DOS sectors after the autostart
//     trailer (a boot's code), or on a +3 disk past the length its +3DOS
//     header gives.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "basic_file.h"
#include "plus3_image.h"
#include "plusd_microdrive.h"
#include "sector_images.h"

namespace {

struct Image {
    std::string label;
    long size = -1;
    bool badSum = false;
    bool copyProtected = false;
    std::vector<int> deleted;
    struct Move {
        int file, track, sector;
    };
    std::vector<Move> moves;
    std::vector<BasicFile> files;
    std::vector<std::vector<u8>> after;       // each file's bytes behind its program
    std::vector<images::SpectrumFile> plain;  // the same files, as they are
    // The +3 kinds: full names, user numbers, first blocks and the layout.
    std::vector<std::string> names;
    std::vector<std::pair<int, int>> users, firstBlocks;
    plus3::DiskLayout layout;
};

std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\\x") == 0 && i + 3 < text.size()) {
            out += static_cast<char>(std::stoul(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<u8> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::perror(path);
        std::exit(1);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put16(u8* p, unsigned v) {
    p[0] = static_cast<u8>(v & 0xFF);
    p[1] = static_cast<u8>(v >> 8);
}

// The 14 bytes TR-DOS and SCL share: name, type, start, length, sectors.
void putEntry(u8* p, const BasicFile& f) {
    std::memcpy(p, f.id.name, 8);
    p[8] = f.id.type;
    put16(p + 9, f.id.start);
    put16(p + 11, f.id.length);
    p[13] = static_cast<u8>(f.sectors.size() / 256);
}

std::vector<u8> trd(const Image& image) {
    std::vector<u8> disk(655360, 0);
    unsigned next = 16;  // files start on track 1
    for (std::size_t i = 0; i < image.files.size(); ++i) {
        const BasicFile& f = image.files[i];
        u8* entry = &disk[i * 16];
        putEntry(entry, f);
        entry[14] = static_cast<u8>(next % 16);
        entry[15] = static_cast<u8>(next / 16);
        std::copy(f.sectors.begin(), f.sectors.end(), disk.begin() + next * 256);
        next += static_cast<unsigned>(f.sectors.size() / 256);
    }
    for (const int n : image.deleted) disk[(n - 1) * 16] = 1;
    for (const auto& m : image.moves) {
        disk[(m.file - 1) * 16 + 14] = static_cast<u8>(m.sector);
        disk[(m.file - 1) * 16 + 15] = static_cast<u8>(m.track);
    }
    u8* info = &disk[8 * 256];
    info[0xE1] = static_cast<u8>(next % 16);
    info[0xE2] = static_cast<u8>(next / 16);
    info[0xE3] = 0x16;
    info[0xE4] = static_cast<u8>(image.files.size());
    put16(info + 0xE5, 2560 - next);
    info[0xE7] = 0x10;
    info[0xF4] = static_cast<u8>(image.deleted.size());
    std::memset(info + 0xF5, ' ', 8);
    std::memcpy(info + 0xF5, image.label.data(), std::min<std::size_t>(image.label.size(), 8));
    return disk;
}

std::vector<u8> scl(const Image& image) {
    std::vector<u8> out = {'S', 'I', 'N', 'C', 'L', 'A', 'I', 'R', static_cast<u8>(image.files.size())};
    for (const BasicFile& f : image.files) {
        u8 entry[14];
        putEntry(entry, f);
        out.insert(out.end(), entry, entry + 14);
    }
    for (const BasicFile& f : image.files) out.insert(out.end(), f.sectors.begin(), f.sectors.end());
    u32 sum = image.badSum ? 1 : 0;
    for (const u8 b : out) sum += b;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<u8>(sum >> (8 * i)));
    return out;
}

bool parsePlus3Option(char opt, const char* value, Image& image) {
    if (opt == 'l') {
        const std::string_view l = value;
        image.layout = {l.find('c') != l.npos, l.find('w') != l.npos, l.find('z') != l.npos, l.find('u') != l.npos,
                        l.find('e') != l.npos, l.find('d') != l.npos};
        return true;
    }
    std::pair<int, int> pair;
    if (std::sscanf(value, "%d:%d", &pair.first, &pair.second) != 2) return false;
    (opt == 'u' ? image.users : image.firstBlocks).push_back(pair);
    return true;
}

std::vector<u8> plus3Disk(const Image& image) {
    std::vector<plus3::DiskFile> files;
    for (std::size_t i = 0; i < image.files.size(); ++i) {
        std::vector<u8> bytes = plus3::file(image.files[i], false);
        bytes.insert(bytes.end(), image.after[i].begin(), image.after[i].end());
        files.push_back({image.names[i], std::move(bytes), 0, false, -1});
    }
    for (const auto& [n, user] : image.users) files[n - 1].user = user;
    for (const auto& [n, block] : image.firstBlocks) files[n - 1].firstBlock = block;
    for (const int n : image.deleted) files[n - 1].deleted = true;
    return plus3::dsk(files, image.layout);
}

// Parses the options from argv[i] on; false on a usage error.
bool parse(int argc, char** argv, int i, Image& image) {
    for (; i + 1 < argc && argv[i][0] == '-' && std::strchr("LsxdmPubl", argv[i][1]); i += 2) {
        const char opt = argv[i][1];
        if (std::strchr("ubl", opt)) {
            if (!parsePlus3Option(opt, argv[i + 1], image)) return false;
        } else if (opt == 'x' || opt == 'P') {
            (opt == 'x' ? image.badSum : image.copyProtected) = true;
            --i;
        } else if (opt == 'L') {
            image.label = argv[i + 1];
        } else if (opt == 's') {
            image.size = std::strtol(argv[i + 1], nullptr, 10);
        } else if (opt == 'd') {
            image.deleted.push_back(std::atoi(argv[i + 1]));
        } else {
            Image::Move m{};
            if (std::sscanf(argv[i + 1], "%d:%d:%d", &m.file, &m.track, &m.sector) != 3) return false;
            image.moves.push_back(m);
        }
    }
    while (i < argc) {
        std::string name = "program", type = "B";
        long autostart = -1;
        std::vector<u8> after;
        for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
            if (argv[i][1] == 'n') name = unescape(argv[i + 1]);
            else if (argv[i][1] == 't') type = argv[i + 1];
            else if (argv[i][1] == 'a') autostart = std::strtol(argv[i + 1], nullptr, 10);
            else if (argv[i][1] == 'c') after = readFile(argv[i + 1]);
            else return false;
        }
        if (i >= argc) return false;
        const std::vector<u8> data = readFile(argv[i++]);
        image.plain.push_back({name, static_cast<u8>(type == "B" ? 0 : 3), data, type == "B" ? autostart : -1});
        image.names.push_back(name);
        BasicFile f = basicFile(name, type == "B" ? data : std::vector<u8>(), type == "B" ? autostart : -1, after);
        image.after.push_back(std::move(after));
        if (type != "B") {
            f.id.type = static_cast<u8>(type[0]);
            f.id.start = 32768;
            f.id.length = static_cast<u16>(data.size());
            f.sectors = data;
            f.sectors.resize((data.size() + 255) / 256 * 256, 0);
        }
        image.files.push_back(std::move(f));
    }
    return !image.files.empty();
}

// The tracks a .trd image uses, as whole cylinders of two sides.
unsigned cylindersUsed(const std::vector<u8>& trd) {
    const u8* info = &trd[8 * 256];
    const unsigned tracks = info[0xE2] + (info[0xE1] > 0 ? 1 : 0);
    return std::max(1u, (tracks + 1) / 2);
}

// The image of kind `kind`; empty for an unknown kind.
std::vector<u8> build(const std::string& kind, const Image& image) {
    if (kind == "scl") return scl(image);
    if (kind == "p3") return plus3::file(image.files[0], image.badSum);
    if (kind == "dsk") return plus3Disk(image);
    if (kind == "mgt") {
        std::vector<images::Move> moves;
        for (const auto& m : image.moves) moves.push_back({m.file, m.track, m.sector});
        return images::mgt(image.plain, moves);
    }
    if (kind == "mdr") return images::mdr(image.plain, image.label, 4, image.badSum);
    const std::vector<u8> disk = trd(image);
    if (kind == "trd") return disk;
    const unsigned cylinders = cylindersUsed(disk);
    const std::vector<images::Track> tracks = images::tracksOf(disk, cylinders, image.copyProtected);
    if (kind == "fdi") return images::fdi(tracks, cylinders);
    if (kind == "udi" || kind == "udiz") return images::udi(tracks, cylinders, image.badSum, kind == "udiz");
    if (kind == "td0" || kind == "td0z") return images::td0(tracks, kind == "td0z", image.badSum);
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    Image image;
    const std::string kind = argc > 1 ? argv[1] : "";
    const bool known = !kind.empty() && std::strstr(" trd scl fdi udi udiz td0 td0z mgt mdr p3 dsk ", (" " + kind + " ").c_str());
    if (argc < 4 || !known || !parse(argc, argv, 3, image)) {
        std::fprintf(stderr, "usage: mkimage trd|scl|fdi|udi|udiz|td0|td0z|mgt|mdr|p3|dsk OUT [-L LABEL] [-s SIZE] [-x] [-P] "
                             "[-d N] [-m N:T:S] [-u N:U] [-b N:B] [-l LAYOUT]... [-n NAME] [-t TYPE] [-a LINE] [-c AFTER] PATH...\n");
        return 2;
    }
    std::vector<u8> out = build(kind, image);
    if (image.size >= 0 && static_cast<std::size_t>(image.size) < out.size()) out.resize(image.size);
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
