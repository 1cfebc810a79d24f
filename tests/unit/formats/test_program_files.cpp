// The program written back as a file: a tape, a HoBeta file, a +3DOS file.
// Each is checked byte by byte where the layout fixes the bytes (header
// fields, checksums) and read back with our own reader of that container,
// which must give the same program, variables and autostart line.
#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <vector>

#include "formats/hobeta.h"
#include "formats/little_endian.h"
#include "formats/plus3dos.h"
#include "formats/tape.h"

namespace {

// 10 PRINT 1 (the number stored with its hidden form), then a variable a=1.
const std::vector<u8> kText = {0x00, 0x0A, 0x0A, 0x00, 0xF5, '1', 0x0E, 0x00, 0x00, 0x01, 0x00, 0x00, 0x0D};
const std::vector<u8> kVariables = {0x61, 0x00, 0x00, 0x01, 0x00, 0x00};

Program programWith(std::optional<u16> autostart, bool snapshot = false) {
    Program p;
    p.basic = kText;
    p.variables = kVariables;
    if (snapshot) {
        p.variables.push_back(0x80);  // memory holds the end marker
        p.variablesSavedWithoutMarker = false;
    }
    p.startLine = autostart.value_or(0);
    p.startsAtLineZero = autostart == 0;
    return p;
}

std::vector<u8> saved() {
    std::vector<u8> bytes = kText;
    bytes.insert(bytes.end(), kVariables.begin(), kVariables.end());
    return bytes;
}

struct Autostart {
    const char* what;
    std::optional<u16> line;
    bool snapshot;
};
constexpr Autostart kAutostarts[] = {
    {"line 10", 10, false}, {"none", std::nullopt, false}, {"line 0", 0, false}, {"snapshot", 9999, true}};

// The .tap file's blocks, each without its two length bytes.
std::vector<std::vector<u8>> tapBlocks(const std::vector<u8>& tap) {
    std::vector<std::vector<u8>> blocks;
    for (std::size_t at = 0; at + 2 <= tap.size();) {
        const std::size_t length = readU16(&tap[at]);
        blocks.emplace_back(tap.begin() + static_cast<long>(at + 2), tap.begin() + static_cast<long>(at + 2 + length));
        at += 2 + length;
    }
    return blocks;
}

TEST(ProgramFiles, TapeHeaderDataBlockAndChecksums) {
    for (const Autostart& a : kAutostarts) {
        SCOPED_TRACE(a.what);
        const std::vector<u8> tap = tapOfProgram(programWith(a.line, a.snapshot), "averyveryLongName");
        ASSERT_TRUE(looksLikeTap(tap));
        const std::vector<std::vector<u8>> blocks = tapBlocks(tap);
        ASSERT_EQ(blocks.size(), 2u);
        const std::vector<u8>& header = blocks[0];
        ASSERT_EQ(header.size(), 19u);
        EXPECT_EQ(header[0], 0x00);  // flag
        EXPECT_EQ(header[1], 0x00);  // a program
        EXPECT_EQ(std::string(header.begin() + 2, header.begin() + 12), "averyveryL");
        EXPECT_EQ(readU16(&header[12]), saved().size());
        EXPECT_EQ(readU16(&header[14]), a.line.value_or(32768));
        EXPECT_EQ(readU16(&header[16]), kText.size());
        const std::vector<u8>& data = blocks[1];
        EXPECT_EQ(data.front(), 0xFF);
        EXPECT_EQ(std::vector<u8>(data.begin() + 1, data.end() - 1), saved());
        for (const std::vector<u8>& block : blocks)
            EXPECT_EQ(std::accumulate(block.begin(), block.end(), u8{0}, [](u8 s, u8 b) { return u8(s ^ b); }), 0);

        const Catalogue back = tapeCatalogue(blocks);
        ASSERT_EQ(back.entries.size(), 1u);
        EXPECT_EQ(back.entries[0].program.basic, kText);
        EXPECT_EQ(back.entries[0].program.variables, kVariables);
        EXPECT_EQ(autostartOf(back.entries[0].program), a.line);
    }
    // A short name is padded with blanks.
    const std::vector<u8> tap = tapOfProgram(programWith(10), "run");
    EXPECT_EQ(std::string(tap.begin() + 4, tap.begin() + 14), "run       ");
}

TEST(ProgramFiles, HoBetaHeaderChecksumAndAutostart) {
    for (const Autostart& a : kAutostarts) {
        SCOPED_TRACE(a.what);
        const std::vector<u8> file = hobetaOfProgram(programWith(a.line, a.snapshot), "averyveryLongName");
        ASSERT_EQ(file.size(), kHoHdrSize + 256);  // one whole sector
        u8 bytes[kHoHdrSize];
        std::copy(file.begin(), file.begin() + kHoHdrSize, bytes);
        const HoHdr header = decodeHeader(bytes);
        EXPECT_EQ(std::string(header.file.name, header.file.name + 8), "averyver");
        EXPECT_EQ(header.file.type, 'B');
        EXPECT_EQ(header.file.start, saved().size());
        EXPECT_EQ(header.file.length, kText.size());
        EXPECT_EQ(header.noSex, 1);
        // sum of the first 15 bytes * 257 + 105
        unsigned sum = 0;
        for (std::size_t i = 0; i < 15; ++i) sum += file[i];
        EXPECT_EQ(header.checkSum, static_cast<u16>(sum * 257 + 105));
        EXPECT_TRUE(isHoBetaBasic(header));
        // Behind the program: the end marker, 0xAA and the line, when there is one.
        const std::vector<u8> trailer(file.begin() + static_cast<long>(kHoHdrSize + saved().size()),
                                      file.begin() + static_cast<long>(kHoHdrSize + saved().size() + 4));
        if (a.line)
            EXPECT_EQ(trailer, (std::vector<u8>{0x80, 0xAA, static_cast<u8>(*a.line & 0xFF), static_cast<u8>(*a.line >> 8)}));
        else
            EXPECT_EQ(trailer, (std::vector<u8>{0, 0, 0, 0}));

        const LoadedFile back = loadHoBetaBytes(file);
        ASSERT_EQ(back.status, LoadStatus::Ok);
        EXPECT_EQ(back.program.basic, kText);
        EXPECT_EQ(back.program.variables, kVariables);
        EXPECT_EQ(autostartOf(back.program), a.line);
    }
}

TEST(ProgramFiles, Plus3dosHeaderAndChecksum) {
    for (const Autostart& a : kAutostarts) {
        SCOPED_TRACE(a.what);
        const std::vector<u8> file = plus3dosOfProgram(programWith(a.line, a.snapshot));
        ASSERT_EQ(file.size(), 128 + saved().size());
        EXPECT_EQ(std::string(file.begin(), file.begin() + 9), "PLUS3DOS\x1A");
        EXPECT_EQ(file[9], 1);   // issue
        EXPECT_EQ(file[10], 0);  // version
        EXPECT_EQ(readLittleEndian(&file[11], 4), file.size());
        EXPECT_EQ(file[15], 0);  // a program
        EXPECT_EQ(readU16(&file[16]), saved().size());
        EXPECT_EQ(readU16(&file[18]), a.line.value_or(32768));
        EXPECT_EQ(readU16(&file[20]), kText.size());
        EXPECT_EQ(file[127], static_cast<u8>(std::accumulate(file.begin(), file.begin() + 127, 0u)));
        EXPECT_TRUE(plus3ChecksumOk(file));
        EXPECT_EQ(std::vector<u8>(file.begin() + 128, file.end()), saved());

        const Catalogue back = readPlus3File(file, "prog");
        ASSERT_EQ(back.entries.size(), 1u);
        EXPECT_EQ(back.entries[0].program.basic, kText);
        EXPECT_EQ(back.entries[0].program.variables, kVariables);
        // The +3 has no "line 0" apart from "none" in its header: 0 is line 0.
        EXPECT_EQ(back.entries[0].program.startLine, a.line.value_or(0));
    }
}

}  // namespace
