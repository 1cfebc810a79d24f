// Writing a program back into its disk image keeps every byte it was not
// asked to change. On disks shaped like real ones (a boot with its code in
// its own sectors, files edge to edge, a full disk, a 255-sector file,
// files sharing sectors, +3 files longer than their header says, 2K
// blocks, autostart 0), every program is written back twice: unchanged,
// which writes nothing, and renumbered, which changes only the program's
// bytes, its lengths and its own catalogue entry, or is refused with its
// reason and leaves the image as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "analysis/renumber.h"
#include "container_helpers.h"
#include "disk_view.h"
#include "export/into_image.h"
#include "export/opened_file.h"
#include "export/output_format.h"
#include "formats/hobeta.h"
#include "formats/plus3dos.h"
#include "formats/cpc_dsk.h"
#include "formats/plus3_disk.h"
#include "formats/trdos.h"

using namespace containers;

namespace {

namespace fs = std::filesystem;

struct Disk {
    const char* what;
    const char* kind;  // mkimage's: trd or dsk
    std::string args;
};

// What renumbering one program by `steps` must come to, where the shape of
// its disk decides: written (an empty reason), or refused with a reason
// that holds `reason`.
struct Expected {
    std::string disk;
    std::string program;
    RenumberSteps steps;
    std::string reason;
};

const RenumberSteps kGrow{1000, 10};  // GO TO 20 becomes GO TO 1010
const RenumberSteps kShrink{1, 1};    // ... and GO TO 2

std::string fixtureFile(const std::string& name, const std::vector<u8>& bytes) {
    const std::string path = fixtures().path(name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Code that is not zero anywhere, as a boot's is not.
std::vector<u8> codeOf(std::size_t size) {
    std::vector<u8> code(size);
    for (std::size_t i = 0; i < size; ++i) code[i] = static_cast<u8>(i * 13 + 1) | 1;
    return code;
}

std::vector<Disk> disks() {
    const std::vector<u8> jumps = zmakebasProgram("jumps", "10 PRINT \"boot\"\n20 GO TO 10\n30 GO SUB 20\n");
    const std::string j = fixtureFile("jumps.raw", jumps);
    const std::string code = fixtureFile("boot_code.bin", codeOf(1500));
    const std::string zeros = fixtureFile("zeros.bin", std::vector<u8>(600, 0));
    // Exactly 255 sectors: a long REM line before the jumps, the trailer.
    const std::size_t rem = 255 * 256 - 4 - jumps.size() - 6;
    std::vector<u8> big = {0, 5, static_cast<u8>((rem + 2) & 0xFF), static_cast<u8>((rem + 2) >> 8), 0xEA};
    big.insert(big.end(), rem, 'x');
    big.push_back(0x0D);
    big.insert(big.end(), jumps.begin(), jumps.end());
    const std::string big255 = fixtureFile("big255.raw", big);
    const std::string full = fixtureFile("code255.bin", codeOf(255 * 256));
    // The boot takes ceil((program + trailer + code) / 256) sectors; the
    // full disk's last file takes what is left of its 2,544.
    const std::size_t bootSectors = (jumps.size() + 4 + 1500 + 255) / 256;
    const std::string rest = fixtureFile("rest.bin", codeOf((2544 - 9 * 255 - bootSectors - 2) * 256));
    std::string nine;
    for (int i = 0; i < 9; ++i) nine += " -n c" + std::to_string(i) + " -t C " + full;
    const std::string three = " -n menu -a 10 menu.raw -n listing listing.raw -n game -t C code.bin";
    const std::string plus3 = " -n MENU.BAS -a 0 menu.raw -n LISTING.BAS listing.raw -n CODE -t C code.bin";
    return {
        {"boot with code in its sectors, files edge to edge", "trd", "-n boot -a 10 -c " + code + " " + j + three},
        {"boot with zeros behind it", "trd", "-n boot -a 10 -c " + zeros + " " + j + three},
        {"full disk", "trd", "-n boot -a 10 -c " + code + " " + j + " -n menu menu.raw" + nine + " -n rest -t C " + rest},
        {"a 255-sector file", "trd", "-n big -a 10 " + big255 + three},
        {"files sharing sectors", "trd", "-m 2:1:0 -n boot -a 0 " + j + " -n other " + j + " -n last listing.raw"},
        {"autostart 0, a deleted file", "trd", "-d 2 -n zero -a 0 " + j + three},
        {"+3 loader longer than its header", "dsk", "-n LOADER.BAS -a 10 -c " + code + " " + j + plus3},
        {"+3 loader with zeros behind it", "dsk", "-n LOADER.BAS -a 10 -c " + zeros + " " + j + plus3},
        {"+3 2K blocks", "dsk", "-l d -n LOADER.BAS -a 10 -c " + code + " " + j + plus3},
        {"+3 720K", "dsk", "-l w -n LOADER.BAS -a 0 " + j + plus3},
        {"+3 files sharing a block", "dsk", "-b 2:2 -n LOADER.BAS " + j + plus3},
    };
}

const std::vector<Expected>& expected() {
    static const std::vector<Expected> cases = {
        {"boot with code in its sectors, files edge to edge", "boot", kGrow, "would grow over 1,500 bytes that follow it"},
        {"boot with code in its sectors, files edge to edge", "boot", kShrink, ""},
        {"boot with zeros behind it", "boot", kGrow, ""},
        {"full disk", "boot", kGrow, "would grow over"},
        {"full disk", "boot", kShrink, ""},
        {"a 255-sector file", "big", kGrow, "holds at most 255 sectors"},
        {"a 255-sector file", "big", kShrink, ""},
        {"files sharing sectors", "boot", kGrow, "its sectors are shared with other"},
        {"files sharing sectors", "other", kShrink, "its sectors are shared with boot"},
        {"autostart 0, a deleted file", "zero", kGrow, ""},
        {"+3 loader longer than its header", "LOADER.BAS", kGrow, "would grow over 1,624 bytes that follow it in its blocks"},
        {"+3 loader longer than its header", "LOADER.BAS", kShrink, ""},
        {"+3 loader with zeros behind it", "LOADER.BAS", kGrow, ""},
        {"+3 2K blocks", "LOADER.BAS", kGrow, "would grow over"},
        {"+3 2K blocks", "LOADER.BAS", kShrink, ""},
        {"+3 720K", "LOADER.BAS", kGrow, ""},
        {"+3 files sharing a block", "LOADER.BAS", kGrow, "belongs to another file"},
    };
    return cases;
}

Catalogue catalogueOf(const std::string& kind, const std::vector<u8>& image) {
    return kind == "trd" ? readTrd(image) : readPlus3Disk(readDsk(image).value());
}

// The backups beside `path`.
std::vector<std::string> backupsOf(const std::string& path) {
    std::vector<std::string> found;
    const fs::path p(path);
    for (const auto& e : fs::directory_iterator(p.parent_path()))
        if (e.path().filename().string().starts_with(p.filename().string() + "~") ||
            e.path().filename().string().starts_with(p.filename().string() + ".~"))
            found.push_back(e.path().string());
    return found;
}

void clearBackups(const std::string& path) {
    for (const std::string& b : backupsOf(path)) fs::remove(b);
}

// ---- TR-DOS: what may change of a file written back

struct TrdFile {
    std::size_t first, sectors, start, end;  // end: program, variables and trailer
};

TrdFile trdFile(const std::vector<u8>& image, std::size_t entry) {
    const u8* e = image.data() + entry * kTrdEntrySize;
    TrdFile f{e[15] * 16u + e[14], e[13], static_cast<std::size_t>(e[9] | e[10] << 8), 0};
    const std::size_t at = f.first * kTrdSectorSize + f.start;
    const bool trailer = at + 4 <= image.size() && image[at] == 0x80 && image[at + 1] == 0xAA;
    f.end = f.start + (trailer ? 4 : 0);
    return f;
}

std::vector<u8> sectorsOf(const std::vector<u8>& image, std::size_t first, std::size_t count) {
    std::vector<u8> bytes(count * kTrdSectorSize, 0);
    for (std::size_t i = 0; i < bytes.size() && first * kTrdSectorSize + i < image.size(); ++i)
        bytes[i] = image[first * kTrdSectorSize + i];
    return bytes;
}

void checkTrd(const std::vector<u8>& old, const std::vector<u8>& now, std::size_t entry) {
    const std::size_t count = readTrd(old).entries.size();
    std::vector<bool> inFile(std::max(old.size(), now.size()) / kTrdSectorSize + 1, false);
    for (std::size_t i = 0; i < count; ++i) {
        const TrdFile was = trdFile(old, i), is = trdFile(now, i);
        for (std::size_t s = is.first; s < is.first + is.sectors && s < inFile.size(); ++s) inFile[s] = true;
        const u8* a = old.data() + i * kTrdEntrySize;
        const u8* b = now.data() + i * kTrdEntrySize;
        if (i != entry) {
            EXPECT_TRUE(std::equal(a, a + kTrdEntrySize, b)) << "entry #" << i + 1 << " changed";
            EXPECT_EQ(sectorsOf(old, was.first, was.sectors), sectorsOf(now, is.first, is.sectors))
                << "the sectors of #" << i + 1 << " changed";
            continue;
        }
        EXPECT_TRUE(std::equal(a, a + 9, b)) << "its name or type changed";
        EXPECT_TRUE(a[14] == b[14] && a[15] == b[15]) << "its first sector moved";
        EXPECT_GE(is.sectors, was.sectors);
        // Its own bytes past the program keep their offsets; a shrunk
        // program leaves zeros in the gap.
        const std::vector<u8> before = sectorsOf(old, was.first, was.sectors), after = sectorsOf(now, is.first, is.sectors);
        for (std::size_t at = std::max(was.end, is.end); at < before.size(); ++at)
            ASSERT_EQ(before[at], after[at]) << "its byte " << at << " past the program changed";
        for (std::size_t at = is.end; at < was.end; ++at) ASSERT_EQ(after[at], 0) << "the gap at " << at;
        const bool grew = is.sectors > was.sectors;
        const std::size_t info = kTrdInfoOffset;
        for (std::size_t at = info; at < info + kTrdSectorSize; ++at) {
            const bool freeCount = at == info + 0xE1 || at == info + 0xE2 || at == info + 0xE5 || at == info + 0xE6;
            if (!(grew && freeCount)) {
                EXPECT_EQ(old[at], now[at]) << "disk information byte " << at - info;
            }
        }
    }
    // Free space and the catalogue's other sectors stay.
    for (std::size_t at = 0; at < now.size(); ++at) {
        const std::size_t sector = at / kTrdSectorSize;
        if (sector == 8 || at < count * kTrdEntrySize || (sector >= 16 && inFile[sector])) continue;
        ASSERT_EQ(at < old.size() ? old[at] : 0, now[at]) << "byte " << at << " outside every file";
    }
}

// ---- +3: what may change of a file written back

std::vector<u8> contentOf(const DiskView& view, std::size_t entry) {
    std::vector<u8> bytes;
    for (const std::size_t b : p3fs::blocksOf(view.files[entry], view.volume.wide())) view.volume.readBlock(b, bytes);
    bytes.resize(std::min(bytes.size(), p3fs::directoryLength(view.files[entry])));
    return bytes;
}

void checkDsk(const std::vector<u8>& old, const std::vector<u8>& now, std::size_t entry) {
    const DiskView was(old), is(now);
    ASSERT_EQ(was.files.size(), is.files.size());
    std::set<std::size_t> allowed;
    for (std::size_t i = 0; i < was.files.size(); ++i) {
        if (i != entry) {
            const FileOnDisk a = was.file(i), b = is.file(i);
            EXPECT_EQ(a.blocks, b.blocks) << "file " << i << "'s blocks";
            EXPECT_EQ(a.extents, b.extents) << "file " << i << "'s extents";
            EXPECT_EQ(contentOf(was, i), contentOf(is, i)) << "file " << i << "'s bytes";
            continue;
        }
        std::set<std::size_t> slots;
        for (const std::size_t s : was.file(i).slots) slots.insert(s);
        for (const std::size_t s : is.file(i).slots) slots.insert(s);
        allowed = is.offsets(now, is.file(i).blocks, slots);
        const std::vector<u8> a = contentOf(was, i), b = contentOf(is, i);
        // The header's other bytes stay; the bytes past the old program's
        // last record and the new program keep their offsets.
        for (std::size_t at = 0; at < 127; ++at)
            if (at < 11 || at == 15 || at >= 22) {
                EXPECT_EQ(a[at], b[at]) << "header byte " << at;
            }
        const std::size_t oldEnd = 128 + (a[16] | a[17] << 8u), newEnd = 128 + (b[16] | b[17] << 8u);
        for (std::size_t at = std::max((oldEnd + 127) / 128 * 128, newEnd); at < a.size(); ++at)
            ASSERT_EQ(a[at], b.at(at)) << "its byte " << at << " past the program";
    }
    for (std::size_t at = 0; at < now.size(); ++at)
        if (old[at] != now[at]) {
            ASSERT_TRUE(allowed.count(at)) << "byte " << at << " outside the file changed";
        }
}

std::string expectedReason(const std::string& disk, const std::string& program, RenumberSteps steps, bool& known) {
    for (const Expected& e : expected())
        if (e.disk == disk && e.program == program && e.steps.start == steps.start && e.steps.step == steps.step) {
            known = true;
            return e.reason;
        }
    known = false;
    return {};
}

// The copy of a disk opened as the command line opens it.
OpenedFile openedCopy(const std::string& path) {
    std::string error;
    std::optional<OpenedFile> opened = openFile(path, {}, error);
    EXPECT_TRUE(opened) << error;
    return opened ? std::move(*opened) : OpenedFile{};
}

TEST(NothingLost, EveryProgramOfEveryDiskWrittenBackUnchangedOrRenumbered) {
    std::size_t checked = 0;
    for (const Disk& disk : disks()) {
        SCOPED_TRACE(disk.what);
        const std::string made = makeImage(disk.kind, std::string("lost_") + disk.kind, disk.args);
        const std::vector<u8> image = readFile(made);
        const Catalogue catalogue = catalogueOf(disk.kind, image);
        const std::string copy = tempPath(std::string("lost_copy.") + disk.kind);
        for (std::size_t i = 0; i < catalogue.entries.size(); ++i) {
            const CatalogueEntry& entry = catalogue.entries[i];
            if (!entry.isBasic || entry.deleted) continue;
            const std::string name = unpaddedName(entry);
            SCOPED_TRACE(name);
            clearBackups(copy);
            writeFile(fs::path(copy).filename().string(), image);
            const IntoImageResult same = openedCopy(copy).replace(i, entry.program);
            EXPECT_EQ(same.status, IntoImageStatus::NothingToWrite) << same.error;
            EXPECT_EQ(readFile(copy), image) << "written back unchanged, the image changed";
            EXPECT_TRUE(backupsOf(copy).empty()) << "a backup of nothing written";

            for (const RenumberSteps steps : {kGrow, kShrink}) {
                SCOPED_TRACE("renumbered from " + std::to_string(steps.start));
                Program program = entry.program;
                std::vector<std::string> warnings;
                if (!renumber(program, steps, warnings).empty()) continue;
                clearBackups(copy);
                writeFile(fs::path(copy).filename().string(), image);
                const IntoImageResult r = openedCopy(copy).replace(i, program);
                const std::vector<u8> now = readFile(copy);
                bool known = false;
                const std::string reason = expectedReason(disk.what, name, steps, known);
                ++checked;
                if (r.status != IntoImageStatus::Written) {
                    EXPECT_EQ(r.status, IntoImageStatus::Refused);
                    EXPECT_FALSE(r.error.empty()) << "refused without a reason";
                    EXPECT_EQ(now, image) << "a refused write changed the image";
                    EXPECT_TRUE(backupsOf(copy).empty()) << "a refused write left a backup";
                    if (known) {
                        EXPECT_NE(reason, "") << "refused: " << r.error;
                        EXPECT_NE(r.error.find(reason), std::string::npos) << r.error;
                    }
                    continue;
                }
                if (known) {
                    EXPECT_EQ(reason, "") << "written where it must be refused";
                }
                EXPECT_EQ(readFile(r.backup), image) << "the backup is not the old image";
                const Catalogue after = catalogueOf(disk.kind, now);
                ASSERT_EQ(after.entries.size(), catalogue.entries.size());
                EXPECT_EQ(after.entries[i].program.basic, program.basic);
                EXPECT_EQ(autostartOf(after.entries[i].program), autostartOf(program));
                // An autostart at line 0 stays an autostart, at the first line's new number.
                if (entry.program.startsAtLineZero) {
                    EXPECT_TRUE(autostartOf(after.entries[i].program).has_value());
                }
                if (std::string(disk.kind) == "trd") checkTrd(image, now, i);
                else checkDsk(image, now, i);
            }
        }
    }
    // Every expectation met a program to test.
    EXPECT_GE(checked, expected().size());
}

}  // namespace

namespace {

// The program formats of the file's own kind keep what it holds past the
// program: a HoBeta file of a TR-DOS file has all its sectors, a +3DOS
// file of a +3 file its records past the header's length. A program that
// would grow over them is refused, with the reason.
TEST(NothingLost, ProgramFormatsOfTheFilesOwnKindKeepItsBytes) {
    const std::vector<u8> jumps = zmakebasProgram("own_jumps", "10 PRINT \"boot\"\n20 GO TO 10\n");
    const std::string j = fixtureFile("own_jumps.raw", jumps);
    const std::string code = fixtureFile("own_code.bin", codeOf(700));
    const std::vector<u8> trd = readFile(makeImage("trd", "own.trd", "-n boot -a 10 -c " + code + " " + j));
    const std::vector<u8> dsk = readFile(makeImage("dsk", "own.dsk", "-n BOOT.BAS -a 10 -c " + code + " " + j));
    const OutputFormat& hobeta = *findOutputFormat("hobeta");
    const OutputFormat& plus3dos = *findOutputFormat("plus3dos");

    const Program fromTrd = readTrd(trd).entries[0].program;
    const TrdFile file = trdFile(trd, 0);
    const std::vector<u8> ho = hobetaOfProgram(fromTrd, "boot");
    EXPECT_EQ(refusalOf(hobeta, fromTrd), "");
    EXPECT_EQ(ho[14], file.sectors) << "the HoBeta file's sector count";
    EXPECT_EQ(std::vector<u8>(ho.begin() + 17, ho.end()), sectorsOf(trd, file.first, file.sectors));

    const Program fromDsk = readPlus3Disk(readDsk(dsk).value()).entries[0].program;
    const DiskView view(dsk);
    const std::vector<u8> whole = contentOf(view, 0);
    EXPECT_EQ(refusalOf(plus3dos, fromDsk), "");
    EXPECT_EQ(plus3FileOf(fromDsk).bytes, whole) << "the +3DOS file is not the disk's file";

    // Unchanged, a protected program (its BASIC length 65535) keeps its
    // header as it was, though its text reads to its sectors' end.
    std::vector<u8> odd = trd;
    odd[11] = odd[12] = 0xFF;
    const Program protectedOne = readTrd(odd).entries[0].program;
    const std::vector<u8> same = hobetaOfProgram(protectedOne, "boot");
    EXPECT_TRUE(std::equal(odd.begin(), odd.begin() + 13, same.begin())) << "the header's fields";
    EXPECT_EQ(same[14], file.sectors);
    EXPECT_EQ(std::vector<u8>(same.begin() + 17, same.end()), sectorsOf(trd, file.first, file.sectors));

    for (Program program : {fromTrd, fromDsk}) {
        std::vector<std::string> warnings;
        ASSERT_EQ(renumber(program, kGrow, warnings), "");
        const std::string refusal = refusalOf(program.tail.family == FileFamily::TrDos ? hobeta : plus3dos, program);
        EXPECT_NE(refusal.find("the program would grow over"), std::string::npos) << refusal;
    }
}

}  // namespace
