// R in the viewer: the dialog takes START,STEP and Enter renumbers the
// program shown (lines, the GO TO's target, the autostart line in the
// title) and marks it changed; Esc leaves it as it was; a refusal is a
// notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/driver.h"
#include "viewer_harness.h"

using namespace harness;
using namespace conio;

namespace {

std::vector<int> typed(const std::string& text) {
    std::vector<int> keys = {'R'};
    for (char c : text) keys.push_back(static_cast<unsigned char>(c));
    keys.push_back(kEnter);
    keys.push_back(kF10);
    return keys;
}

TEST(RenumberKey, RenumbersWhatIsShown) {
    std::vector<u8> program = basicLine(5, {0xEC, '7', 0x0E, 0, 0, 7, 0, 0, 0x0D});  // GO TO 7
    const std::vector<u8> second = printLine(7, "1");
    program.insert(program.end(), second.begin(), second.end());
    const std::vector<u8> file = hobetaFile(program, "renum", 7);

    // The screen before F10, the last key, was read.
    const auto beforeQuit = [](const ViewerRun& run, std::size_t keys) -> const Frame& { return run.frames.at(keys - 1); };
    // A renumbered program is a changed one: leaving it asks first (y).
    std::vector<int> renumbered = typed("100,5");
    renumbered.push_back('y');
    const ViewerRun done = runViewer(file, renumbered);
    ASSERT_EQ(done.status, 0);
    const Frame& after = beforeQuit(done, renumbered.size() - 1);
    EXPECT_EQ(after.row(2).substr(0, 15), "  100 GO TO 105");
    EXPECT_EQ(after.row(3).substr(0, 11), "  105 PRINT");
    EXPECT_NE(after.row(1).find("START LINE: 105"), std::string::npos) << after.row(1);
    EXPECT_NE(after.row(25).find("Renumbered"), std::string::npos) << after.row(25);

    std::vector<int> cancelled = {'R', '1', kEsc, kF10};
    const ViewerRun left = runViewer(file, cancelled);
    EXPECT_EQ(beforeQuit(left, cancelled.size()).row(2).substr(0, 13), "    5 GO TO 7");

    const ViewerRun refused = runViewer(file, typed("9999,1"));
    EXPECT_EQ(beforeQuit(refused, typed("9999,1").size()).row(2).substr(0, 13), "    5 GO TO 7");
    EXPECT_NE(beforeQuit(refused, typed("9999,1").size()).row(25).find("Not renumbered"), std::string::npos);
}

}  // namespace
