// One decoding laid out at several widths (and without wrapping, which for
// these programs is what 1000 columns give): each layout must be exactly the
// display lines of a console that wide, and laying out again never needs a
// new decoding pass.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "decode_helpers.h"
#include "formats/hobeta.h"
#include "formats/program.h"
#include "ui/viewer.h"

using decode_helpers::kAllOn;
using decode_helpers::linesOf;
using decode_helpers::readBytes;
using decode_helpers::readLines;
using decode_helpers::visible;

namespace {

const std::string kFixtures = KELMOT_SOURCE_DIR "/tests/fixtures/";


// The zmakebas fixture program and the tour sample (long wrapping lines).
std::vector<u8> programOf(const std::string& name) {
    if (name == "listing") return readBytes(kFixtures + "listing.bin");
    const LoadedFile loaded = loadHoBeta((KELMOT_SOURCE_DIR "/samples/" + name + ".hobeta").c_str());
    return loaded.program.basic;
}

struct LayoutCase {
    const char* program;
    std::vector<std::pair<int, const char*>> widths;  // width, expected file
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.program; }

class LayoutWidths : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutWidths, OneDecodingGivesEachWidthsLines) {
    const std::vector<u8> program = programOf(GetParam().program);
    ASSERT_FALSE(program.empty());
    DecodedProgram decoded;
    decodeBasic(program, spectrum48(), decode_helpers::flagsOf(kAllOn), decoded);
    const std::vector<u8> stream = decoded.stream();

    for (const auto& [width, file] : GetParam().widths) {
        Listing listing;
        layOut(decoded, width, listing);
        const auto expected = readLines(kFixtures + file);
        ASSERT_FALSE(expected.empty()) << file;
        std::vector<std::string> shown;
        for (const std::string& line : linesOf(listing.list)) shown.push_back(visible(line));
        EXPECT_EQ(shown, expected) << "at " << width << " columns";
        EXPECT_EQ(listing.lineList.size(), decoded.lines().size());
        EXPECT_EQ(listing.lineList2.size(), decoded.lines().size());
    }
    EXPECT_EQ(decoded.stream(), stream);  // laying out leaves the decoding alone
}

INSTANTIATE_TEST_SUITE_P(
    Programs, LayoutWidths,
    ::testing::Values(LayoutCase{"listing",
                                 {{80, "listing.on.expected"},
                                  {100, "layout/listing.100.expected"},
                                  {132, "layout/listing.132.expected"},
                                  {1000, "layout/listing.1000.expected"},
                                  {LineBuilder::kNoWrap, "layout/listing.1000.expected"}}},
                      LayoutCase{"tour",
                                 {{80, "layout/tour.80.expected"},
                                  {100, "layout/tour.100.expected"},
                                  {132, "layout/tour.132.expected"},
                                  {1000, "layout/tour.1000.expected"},
                                  {LineBuilder::kNoWrap, "layout/tour.1000.expected"}}}),
    [](const auto& info) { return std::string(info.param.program); });

// A viewer laid out again at another width and back shows what a fresh
// start at that width shows, and its decoding pass sets the view to the top.
TEST(ViewerLayout, LayingOutAgainMatchesAFreshStart) {
    Program program;
    program.basic = programOf("tour");
    ConfigBlock config;
    config.flags = decode_helpers::flagsOf(kAllOn);

    Viewer wide(program, config, 132, 40);
    wide.decode();
    Viewer narrow(program, config, 80, 23);
    narrow.decode();
    narrow.cur = 5;
    narrow.layOutAt(132);
    EXPECT_EQ(linesOf(narrow.listing.list), linesOf(wide.listing.list));
    narrow.layOutAt(80);
    narrow.decode();
    EXPECT_EQ(narrow.cur, 0u);
    EXPECT_EQ(linesOf(narrow.listing.list).size(), 58u);
}

}  // namespace
