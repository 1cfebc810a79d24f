// What renumbering or an edit had to say, in the viewer: the notice counts
// it and names M, and M lists it whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/driver.h"
#include "viewer_harness.h"

using namespace harness;
using namespace conio;

namespace {

bool shows(const Frame& frame, const std::string& text) { return frame.shows(text); }

std::vector<int> keys(std::initializer_list<std::string> parts, std::initializer_list<int> tail) {
    std::vector<int> all;
    for (const std::string& part : parts) all.insert(all.end(), part.begin(), part.end());
    all.insert(all.end(), tail);
    return all;
}

TEST(MessagesWindow, TheLastChangesMessagesAreAKeyAway) {
    // 10 GO TO x, 20 STOP: renumbered, the computed jump is left alone.
    const std::vector<u8> program = [] {
        std::vector<u8> p = basicLine(10, {0xEC, 'x', 0x0D});
        const std::vector<u8> stop = basicLine(20, {0xE2, 0x0D});
        p.insert(p.end(), stop.begin(), stop.end());
        return p;
    }();
    std::vector<int> script{'M'};
    const std::vector<int> rest = keys({"R", "100,10"}, {kEnter, 'M', kEsc, 'q', 'y'});
    script.insert(script.end(), {kEsc});
    script.insert(script.end(), rest.begin(), rest.end());
    const ViewerRun run = runViewer(hobetaFile(program), script);
    ASSERT_GE(run.frames.size(), 13u);
    EXPECT_TRUE(shows(run.frames[1], "Nothing to say")) << "before any change";
    const Frame& renumbered = run.frames[10];
    EXPECT_TRUE(shows(renumbered, "Renumbered; 1 thing to check: M lists them")) << renumbered.row(25);
    const Frame& listed = run.frames[11];
    EXPECT_TRUE(shows(listed, " Messages "));
    EXPECT_TRUE(shows(listed, "line 100 (was 10): GO TO is computed; left as it is"));
    EXPECT_FALSE(shows(run.frames[12], " Messages ")) << "Esc closes it";
}

}  // namespace
