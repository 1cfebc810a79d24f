// What a tape read from its signal shows on screen: in the catalogue, each
// file's blocks with their places in seconds and their states (whole, or
// damaged and why, or lost), a turbo block's timings; in the listing, each
// line that holds bytes read damaged marked '!' in its first column, which
// needs no colour to be seen, and no other line; the mark named in the
// window of the other keys.
#include <gtest/gtest.h>

#include "console/conio.h"
#include "console/scripted_driver.h"
#include "container_helpers.h"
#include "export/opened_file.h"
#include "formats/tape.h"
#include "ui/catalogue.h"
#include "ui/help.h"
#include "ui/listing_screen.h"
#include "ui/run_loop.h"
#include "viewer_harness.h"

using namespace conio;

namespace {

// A scripted console that keeps the frame presented when the last key
// is read.
class FrameKeeper : public ScriptedDriver {
public:
    FrameKeeper(std::vector<int> keys, harness::Frame& frame) : ScriptedDriver(80, 25, std::move(keys)), frame_(frame) {}
    Event readEvent() override {
        if (keysLeft() == 1) frame_ = harness::Frame{80, 25, this->frame()};
        return ScriptedDriver::readEvent();
    }

private:
    harness::Frame& frame_;
};

// Runs `first` on a scripted console of 80 x 25 reading `keys` (the last
// one quits); the frame shown before the last key.
harness::Frame shownBy(std::unique_ptr<ui::Screen> first, std::vector<int> keys) {
    harness::Frame frame;
    attach(std::make_unique<FrameKeeper>(std::move(keys), frame));
    ui::run(std::move(first));
    detach();
    return frame;
}

ConfigBlock testConfig() {
    ConfigBlock config;
    std::copy(harness::kTestConfig.begin() + 3, harness::kTestConfig.end(), config.palette.colors);
    return config;
}

// A program of four lines whose line 20 and 40 hold bytes read damaged.
Program damagedProgram() {
    Program program;
    program.basic = containers::zmakebasProgram("prog", "10 REM fine\n20 PRINT \"hurt\"\n30 GO TO 10\n40 STOP\n");
    // Line 10 is 4 + 6 bytes (REM fine, ENTER); line 20 starts at 10.
    program.doubtful = {{12, 13}, {program.basic.size() - 2, program.basic.size() - 1}};
    return program;
}

TEST(RecordedView, DoubtfulLinesAreMarkedInTheirFirstColumn) {
    const ConfigBlock config = testConfig();
    const harness::Frame frame = shownBy(std::make_unique<ui::ListingScreen>(damagedProgram(), config), {kF10});
    const std::vector<std::pair<int, std::string>> rows = {
        {2, "   10 REM"}, {3, "!  20 PRINT \"hurt\""}, {4, "   30 GO TO 10"}, {5, "!  40 STOP"}};
    for (const auto& [y, text] : rows) EXPECT_EQ(frame.row(y).substr(0, text.size()), text) << y;
    // The mark stands out in inverse, besides being there.
    EXPECT_NE(frame.at(1, 3).attr, frame.at(2, 3).attr);
    EXPECT_EQ(frame.at(1, 2).attr, frame.at(2, 2).attr);
}

TEST(RecordedView, TheOtherKeysWindowNamesTheMark) {
    bool named = false;
    for (const std::string& line : ui::moreKeys()) named = named || line.rfind("!", 0) == 0;
    EXPECT_TRUE(named);
}

TEST(RecordedView, TheCatalogueShowsEachBlocksPlaceAndState) {
    const std::vector<u8> header = containers::tapBlock(0, containers::tapeHeader(0, "prog", 6, 10, 6));
    const std::vector<u8> data = containers::tapBlock(0xFF, {0, 10, 2, 0, 0xFB, 0x0D});
    OpenedFile opened;
    opened.path = "rec.wav";
    opened.catalogue = tapeCatalogue({{header.begin() + 2, header.end()}, {data.begin() + 2, data.end()}});
    opened.catalogue.entries.push_back(opened.catalogue.entries[0]);
    opened.catalogue.entries[0].recorded = {RecordedBlock{.number = 1, .atSeconds = 1.04},
                                            RecordedBlock{.number = 2, .atSeconds = 6.5, .damage = "checksum off"}};
    opened.catalogue.entries[1].recorded = {
        RecordedBlock{.number = 3, .atSeconds = 10},
        RecordedBlock{.number = 4, .atSeconds = 12.25, .timings = "pilot 1400, sync 400/400, bits 400/800 T-states"}};
    const ConfigBlock config = testConfig();
    // The rows begin the Blocks column; the two rows above the key bar (one
    // is not enough for the turbo block's) have the chosen file's blocks in
    // full, the next file's after a key down, broken at a blank.
    const harness::Frame first = shownBy(
        std::make_unique<ui::CatalogueScreen>(opened, "rec.wav", 0, config, textFormat()), {kF10});
    EXPECT_EQ(first.row(2).substr(44, 6), "Blocks") << first.row(2);
    EXPECT_EQ(first.row(3).substr(44, 8), "1 at 1.0") << first.row(3);
    EXPECT_EQ(first.row(23).substr(0, 64), "#1 blocks: 1 at 1.0 s: whole; 2 at 6.5 s: damaged: checksum off ");
    EXPECT_EQ(first.row(24), std::string(80, ' '));
    const harness::Frame second = shownBy(
        std::make_unique<ui::CatalogueScreen>(opened, "rec.wav", 0, config, textFormat()), {kDown, kF10});
    EXPECT_EQ(second.row(23).substr(0, 75),
              "#2 blocks: 3 at 10.0 s: whole; 4 at 12.2 s: whole (turbo: pilot 1400, sync ");
    EXPECT_EQ(second.row(24).substr(0, 36), "  400/400, bits 400/800 T-states)   ");
}

}  // namespace
