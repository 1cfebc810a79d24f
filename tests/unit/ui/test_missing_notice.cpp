// A program whose file lacks part of its data opens with a mark on its
// title row and a notice of what is missing, which the next key clears.
#include <gtest/gtest.h>

#include "console/conio.h"
#include "formats/hobeta.h"
#include "viewer_harness.h"

using namespace harness;

namespace {

// A HoBeta file whose header gives it `more` bytes beyond those it holds.
std::vector<u8> cutFile(const std::vector<u8>& program, unsigned more) {
    std::vector<u8> file = hobetaFile(program);
    u8 raw[kHoHdrSize];
    std::copy(file.begin(), file.begin() + kHoHdrSize, raw);
    HoHdr header = decodeHeader(raw);
    header.file.start = static_cast<u16>(file.size() - kHoHdrSize + more);
    header.checkSum = checkSum(header);
    encodeHeader(header, raw);
    std::copy(raw, raw + kHoHdrSize, file.begin());
    return file;
}

TEST(MissingNotice, TitleMarkedAndNoticeUntilTheNextKey) {
    const std::vector<u8> program = numberedProgram(3);
    const std::vector<u8> file = cutFile(program, 1000);
    const std::size_t held = file.size() - kHoHdrSize;
    const ViewerRun run = runViewer(file, {conio::kDown, conio::kEsc});
    ASSERT_GE(run.frames.size(), 2u);
    const std::string title = run.frames[0].row(1);
    EXPECT_EQ(title.substr(0, 6), "NAME: ");
    EXPECT_NE(title.find("  CUT SHORT"), std::string::npos) << title;
    const std::string notice = "data cut short: " + std::to_string(held) + " of " +
                               std::to_string(held + 1000).insert(1, ",") + " bytes";
    EXPECT_EQ(run.frames[0].row(25).substr(0, notice.size()), notice);
    EXPECT_EQ(run.frames[1].row(25).find("data cut short"), std::string::npos) << run.frames[1].row(25);
    EXPECT_NE(run.frames[1].row(1).find("  CUT SHORT"), std::string::npos);
}

TEST(MissingNotice, WholeFileHasNeither) {
    const ViewerRun run = runViewer(hobetaFile(numberedProgram(3)), {conio::kEsc});
    ASSERT_GE(run.frames.size(), 1u);
    EXPECT_EQ(run.frames[0].row(1).find("CUT SHORT"), std::string::npos);
    EXPECT_EQ(run.frames[0].row(25).find("data cut short"), std::string::npos);
}

}  // namespace
