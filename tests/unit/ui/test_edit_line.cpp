// Editing a line in the viewer on the scripted driver: the field opens
// with the line's text, Enter changes the listing and the title, and a
// changed program is not left without a question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/exit_status.h"
#include "console/driver.h"
#include "viewer_harness.h"

using namespace harness;
using namespace conio;

namespace {

std::vector<int> typed(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<int> script(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> keys;
    for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

bool shows(const Frame& frame, const std::string& text) { return frame.shows(text); }

// 10 PRINT 1, 20 STOP.
const std::vector<u8> kProgram = [] {
    std::vector<u8> program = basicLine(10, {0xF5, '1', 0x0E, 0, 0, 1, 0, 0, 0x0D});
    const std::vector<u8> stop = basicLine(20, {0xE2, 0x0D});
    program.insert(program.end(), stop.begin(), stop.end());
    return program;
}();

TEST(EditLine, EnteredLineShowsAtOnceAndMarksTheTitle) {
    // e, the "1" erased, "7" typed, Enter; then q asks, n stays, q and y leave.
    const ViewerRun run =
        runViewer(hobetaFile(kProgram), script({{'e', kBackspace}, typed("7"), {kEnter, 'q', 'n', 'q', 'y'}}));
    EXPECT_EQ(run.status, kExitOk);
    ASSERT_GE(run.frames.size(), 8u);
    EXPECT_TRUE(shows(run.frames[1], "[10 PRINT 1")) << "the field holds the line";
    EXPECT_TRUE(run.frames[1].cursorVisible);
    const Frame& entered = run.frames[4];
    EXPECT_EQ(entered.row(2).substr(0, 13), "   10 PRINT 7");
    EXPECT_NE(entered.row(1).find("CHANGED"), std::string::npos) << entered.row(1);
    EXPECT_TRUE(shows(run.frames[5], "Leave it anyway? (y/n)"));
    EXPECT_FALSE(shows(run.frames[6], "Leave it anyway?")) << "n goes back to the listing";
    EXPECT_TRUE(shows(run.frames[7], "Leave it anyway? (y/n)"));
}

TEST(EditLine, EscLeavesTheProgramAsItWas) {
    const ViewerRun run = runViewer(hobetaFile(kProgram), script({{'e', kBackspace}, typed("7"), {kEsc, 'q'}}));
    EXPECT_EQ(run.status, kExitOk);
    ASSERT_GE(run.frames.size(), 5u);
    EXPECT_EQ(run.frames[4].row(2).substr(0, 13), "   10 PRINT 1");
    EXPECT_EQ(run.frames[4].row(1).find("CHANGED"), std::string::npos);
}

TEST(EditLine, ABadLineIsToldAndNothingChanges) {
    std::vector<int> keys{'e'};
    keys.insert(keys.end(), 10, kBackspace);
    const ViewerRun run = runViewer(hobetaFile(kProgram), script({keys, typed("PRINT 3"), {kEnter, 'q'}}));
    ASSERT_GE(run.frames.size(), 20u);
    const Frame& after = run.frames[19];  // before q
    EXPECT_TRUE(shows(after, "A line starts with its number, 0 to 65535"));
    EXPECT_EQ(after.row(2).substr(0, 13), "   10 PRINT 1");
}

// Enter on the text as it came changes nothing, and says so; bytes that
// only read as a line (a number of 16384 or more) are not edited at all.
TEST(EditLine, NothingChangedAndNoLineToEdit) {
    const ViewerRun same = runViewer(hobetaFile(kProgram), {'e', kEnter, 'q'});
    EXPECT_EQ(same.status, kExitOk);
    ASSERT_GE(same.frames.size(), 3u);
    EXPECT_TRUE(shows(same.frames[2], "The line is as it was: nothing changed"));
    EXPECT_EQ(same.frames[2].row(1).find("CHANGED"), std::string::npos) << same.frames[2].row(1);

    std::vector<u8> withCode = kProgram;
    const std::vector<u8> code = basicLine(62241, {0xF5, '"', 'z', '"', 0x0D});
    withCode.insert(withCode.end(), code.begin(), code.end());
    // Gone to, the pseudo-line is on top: the one e would edit.
    const ViewerRun refused = runViewer(hobetaFile(withCode), script({{kF5}, typed("62241"), {kEnter, 'e', 'q'}}));
    ASSERT_GE(refused.frames.size(), 9u);
    EXPECT_TRUE(shows(refused.frames[8], "Line 62241 is no line of the program: its number is 16384 or more"));
    EXPECT_FALSE(shows(refused.frames[8], "Edit line"));
}

}  // namespace

