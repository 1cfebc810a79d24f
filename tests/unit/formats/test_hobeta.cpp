// HoBeta header: checksum, acceptance, BASIC size, autostart line, title.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "basic/variables.h"
#include "formats/hobeta.h"

namespace {

HoHdr header(const char* name, u16 start, u16 length, u8 type = 'B') {
    HoHdr h{};
    std::memset(h.file.name, ' ', 8);
    std::memcpy(h.file.name, name, std::min<std::size_t>(std::strlen(name), 8));
    h.file.type = type;
    h.file.start = start;
    h.file.length = length;
    h.noSex = 1;
    h.checkSum = checkSum(h);
    return h;
}

// A whole file: the header followed by `body`.
std::vector<u8> fileOf(const HoHdr& h, const std::vector<u8>& body) {
    u8 raw[kHoHdrSize];
    encodeHeader(h, raw);
    std::vector<u8> file(raw, raw + kHoHdrSize);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST(HoBetaChecksum, WorkedExamples) {
    u8 zeros[kHoHdrSize] = {};
    EXPECT_EQ(checkSum(decodeHeader(zeros)), 0x0069);

    u8 ones[kHoHdrSize];
    std::memset(ones, 0xFF, sizeof ones);
    EXPECT_EQ(checkSum(decodeHeader(ones)), 0x005A);

    HoHdr abc = header("abc", 16, 12);
    EXPECT_EQ(checkSum(abc), 0x278E);
    u8 raw[kHoHdrSize];
    encodeHeader(abc, raw);
    EXPECT_EQ(raw[15], 0x8E);
    EXPECT_EQ(raw[16], 0x27);
}

TEST(HoBetaChecksum, HeaderRoundTripsThroughBytes) {
    u8 raw[kHoHdrSize];
    for (std::size_t i = 0; i < kHoHdrSize; ++i) raw[i] = static_cast<u8>(i * 37 + 1);
    u8 again[kHoHdrSize];
    encodeHeader(decodeHeader(raw), again);
    EXPECT_EQ(0, std::memcmp(raw, again, kHoHdrSize));
}

TEST(HoBetaAcceptance, TypeAndChecksumDecide) {
    struct Case {
        const char* what;
        u8 type;
        int sumDelta;
        bool accepted;
    };
    const Case cases[] = {
        {"valid BASIC header", 'B', 0, true},
        {"lower-case b", 'b', 0, false},
        {"code file", 'C', 0, false},
        {"checksum low byte off by one", 'B', 1, false},
        {"checksum high byte off by one", 'B', 0x100, false},
    };
    for (const Case& c : cases) {
        HoHdr h = header("game", 100, 100, c.type);
        h.checkSum = static_cast<u16>(h.checkSum + c.sumDelta);
        EXPECT_EQ(isHoBetaBasic(h), c.accepted) << c.what;
    }
}

TEST(HoBetaSize, LengthStartAndFileSizeRule) {
    struct Case {
        u16 start, length;
        long long bytesAfterHeader;
        int expected;
    };
    const Case cases[] = {
        {300, 200, 1000, 200},  // length wins
        {300, 5, 400, 300},     // length below 6: start instead
        {300, 6, 400, 6},       // 6 is a usable length
        {0, 0, 100, 0},         // nothing to load
        {0, 1000, 700, 700},    // clamped to what follows the header
        {2000, 3, 700, 700},    // start clamped as well
        {100, 100, 0, 0},       // header only
    };
    for (const Case& c : cases) {
        HoHdr h = header("x", c.start, c.length);
        EXPECT_EQ(basicSizeFor(h, 17 + c.bytesAfterHeader), c.expected)
            << "start " << c.start << " length " << c.length << " after " << c.bytesAfterHeader;
    }
}

TEST(HoBetaAutostart, MarkerAndLineNumber) {
    struct Case {
        const char* what;
        std::vector<u8> tail;  // bytes at offset 17 + start onwards
        u16 expected;
    };
    const Case cases[] = {
        {"marker and line 10", {0x80, 0xAA, 0x0A, 0x00}, 10},
        {"line 9999", {0x80, 0xAA, 0x0F, 0x27}, 9999},
        {"marker reversed", {0xAA, 0x80, 0x0A, 0x00}, 0},
        {"file ends after the marker", {0x80, 0xAA}, 0},
        {"file ends inside the line number", {0x80, 0xAA, 0x0A}, 0},
        {"nothing after the program", {}, 0},
        {"line 0 is the same as none", {0x80, 0xAA, 0x00, 0x00}, 0},
    };
    const std::vector<u8> program = {0x00, 0x0A, 0x02, 0x00, 0xFB, 0x0D};
    for (const Case& c : cases) {
        HoHdr h = header("x", static_cast<u16>(program.size()), static_cast<u16>(program.size()));
        std::vector<u8> body = program;
        body.insert(body.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(autostartLine(fileOf(h, body), h), c.expected) << c.what;
    }
}

TEST(HoBetaLoad, StatusesAndProgramBytes) {
    const std::vector<u8> program = {0x00, 0x0A, 0x02, 0x00, 0xFB, 0x0D};
    HoHdr good = header("x", 6, 6);

    LoadedFile ok = loadHoBetaBytes(fileOf(good, program));
    ASSERT_EQ(ok.status, LoadStatus::Ok);
    EXPECT_EQ(ok.program.basic, program);
    EXPECT_EQ(ok.program.basicSize(), 6);
    EXPECT_TRUE(ok.program.variables.empty());
    EXPECT_EQ(ok.program.title, makeTitle(good, 6, 0));

    EXPECT_FALSE(ok.program.missing);
    EXPECT_EQ(loadHoBetaBytes(fileOf(good, {})).status, LoadStatus::HeaderOnly);
    EXPECT_EQ(loadHoBetaBytes(fileOf(header("x", 0, 0), program)).status, LoadStatus::EmptyProgram);
    std::vector<u8> shortFile = fileOf(good, {});
    shortFile.pop_back();
    EXPECT_EQ(loadHoBetaBytes(shortFile).status, LoadStatus::NotHoBeta);
    EXPECT_EQ(loadHoBetaBytes({}).status, LoadStatus::NotHoBeta);

    // start pointing past the end: no autostart line, still loads.
    HoHdr farStart = header("x", 60000, 6);
    LoadedFile far = loadHoBetaBytes(fileOf(farStart, program));
    EXPECT_EQ(far.status, LoadStatus::Ok);
    EXPECT_EQ(far.program.startLine, 0);
    // ... and the header promised more than the file holds.
    ASSERT_TRUE(far.program.missing);
    EXPECT_EQ(describeMissing(*far.program.missing), "data cut short: 6 of 60,000 bytes");
}

// The variables between `length` and `start`, saved without their end
// marker (TR-DOS writes it as the first byte of the trailer behind them);
// what the file lacks of `start`.
TEST(HoBetaLoad, VariablesAndWhatIsMissing) {
    const std::vector<u8> program = {0x00, 0x0A, 0x02, 0x00, 0xFB, 0x0D};
    const std::vector<u8> vars = {0x61, 0x00, 0x00, 0x01, 0x00, 0x00};  // a = 1
    struct Case {
        const char* what;
        std::vector<u8> tail;  // behind program and variables
        u16 start;
        const char* missing;  // "" for none
    };
    const Case cases[] = {
        {"trailer", {0x80, 0xAA, 10, 0}, 12, ""},
        {"marker alone", {0x80}, 12, ""},
        {"no trailer", {}, 12, ""},
        {"other byte behind", {0x00, 0xAA, 10, 0}, 12, ""},
        {"start past the file", {}, 300, "data cut short: 12 of 300 bytes"},
    };
    for (const Case& c : cases) {
        std::vector<u8> body = program;
        body.insert(body.end(), vars.begin(), vars.end());
        body.insert(body.end(), c.tail.begin(), c.tail.end());
        const Program p = programOf(header("x", c.start, 6), body);
        EXPECT_EQ(p.variables, vars) << c.what;
        // Saved without its end marker, the area is whole however the
        // file goes on behind it.
        EXPECT_EQ(variablesDamage(describeVariables(p.variables, p.variablesSavedWithoutMarker)), "") << c.what;
        EXPECT_EQ(p.missing ? describeMissing(*p.missing) : "", c.missing) << c.what;
    }
    const Program none = programOf(header("x", 300, 6), {});
    ASSERT_TRUE(none.missing);
    EXPECT_EQ(describeMissing(*none.missing), "no data in the file");
}

TEST(HoBetaTitle, Formats) {
    struct Case {
        const char* name;
        u16 start;
        int size;
        u16 startLine;
        const char* expected;
    };
    const Case cases[] = {
        {"tour", 2223, 2223, 10, "NAME:     tour.B   SIZE: 2223   BASIC SIZE: 2223   START LINE: 10   "},
        {"boot", 200, 180, 0, "NAME:     boot.B   SIZE: 200    BASIC SIZE: 180  "},
        {"longname", 65535, 65535, 65535,
         "NAME: longname.B   SIZE: 65535  BASIC SIZE: 65535  START LINE: 65535"},
    };
    for (const Case& c : cases) {
        HoHdr h{};
        std::memset(h.file.name, 0, 8);
        std::memcpy(h.file.name, c.name, std::strlen(c.name));
        h.file.start = c.start;
        EXPECT_EQ(makeTitle(h, c.size, c.startLine), c.expected);
    }
    HoHdr h = header("ab", 1, 1);  // blank-padded name keeps its blanks
    EXPECT_EQ(makeTitle(h, 1, 0).substr(0, 16), "NAME: ab      .B");
}

// A changed program's title: BASIC SIZE says its size, SIZE moves with
// it, each still padded to five columns; the rest stays where it was.
TEST(HoBetaTitle, SizesFollowAChangedProgram) {
    struct Case {
        const char* title;
        std::size_t basicSize;
        const char* expected;
    };
    const Case cases[] = {
        {"NAME:     tour.B   SIZE: 2223   BASIC SIZE: 2223   START LINE: 10   ", 2230,
         "NAME:     tour.B   SIZE: 2230   BASIC SIZE: 2230   START LINE: 10   "},
        {"NAME:     boot.B   SIZE: 200    BASIC SIZE: 180  ", 99, "NAME:     boot.B   SIZE: 119    BASIC SIZE: 99   "},
        {"NAME: x           SIZE: 9999   BASIC SIZE: 9990   START LINE: 1    [128K]", 10000,
         "NAME: x           SIZE: 10009  BASIC SIZE: 10000  START LINE: 1    [128K]"},
        {"TEXT: prog        SIZE: 60     BASIC SIZE: 60   ", 12, "TEXT: prog        SIZE: 12     BASIC SIZE: 12   "},
        {"NAME: no sizes here", 5, "NAME: no sizes here"},
    };
    for (const Case& c : cases) EXPECT_EQ(withBasicSize(c.title, c.basicSize), c.expected) << c.title;
}

TEST(HoBetaTitle, CursorControlBytesInNameAreNeutralised) {
    HoHdr h{};
    const u8 name[8] = {'a', 7, 'b', 8, 'c', 10, 'd', 13};
    std::memcpy(h.file.name, name, 8);
    EXPECT_EQ(makeTitle(h, 1, 0).substr(0, 16), "NAME: a?b?c?d?.B");
}

}  // namespace
