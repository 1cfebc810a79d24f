// Every pop-up window puts its own key bar on the bottom row, made from its
// own commands; a click on a button there acts as its key; when the window
// closes, the listing's bar is back cell for cell. The entry fields take
// text longer than they are (scrolling) and refuse, with a word, what they
// have no room for.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "console/driver.h"
#include "ui/field_dialog.h"
#include "viewer_harness.h"

using namespace harness;
using namespace conio;

namespace {

constexpr u8 kGoTo = 236;

std::vector<u8> program() {
    std::vector<u8> p = basicLine(10, {kGoTo, '2', '0', 0x0E, 0, 0, 20, 0, 0, 0x0D});
    for (unsigned n = 20; n <= 400; n += 10) {
        const std::vector<u8> line = printLine(n, "\"line " + std::to_string(n) + "\"");
        p.insert(p.end(), line.begin(), line.end());
    }
    return p;
}

std::vector<Event> asEvents(const std::vector<int>& keys) {
    std::vector<Event> events;
    for (int k : keys) events.push_back(Event::ofKey(k));
    return events;
}

std::vector<Event> click(int x, int y) {
    return {Event::ofPointer(PointerAction::Press, 1, x, y), Event::ofPointer(PointerAction::Release, 1, x, y)};
}

std::vector<Event> operator+(std::vector<Event> a, const std::vector<Event>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool sameRow(const Frame& a, const Frame& b, int y) {
    for (int x = 1; x <= a.width; ++x)
        if (!(a.at(x, y) == b.at(x, y))) return false;
    return true;
}

struct WindowCase {
    const char* what;
    std::vector<int> opens;  // keys that open the window
    const char* bar;         // the bottom row while it is open
    int cancelAt;            // column (0-based) of its Esc button
    std::vector<int> quits = {kF10};  // keys that leave the viewer afterwards
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.what; }

class WindowKeyBar : public ::testing::TestWithParam<WindowCase> {};

const char* kFieldBar = "EnterOK     EscCancel";

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowKeyBar,
    ::testing::Values(WindowCase{"help", {kF1}, "EscClose ", 1}, WindowCase{"more_keys", {'h'}, "EscClose ", 1},
                      WindowCase{"save", {kF2}, kFieldBar, 14},
                      WindowCase{"go_to", {kF5}, kFieldBar, 14}, WindowCase{"find", {'/'}, kFieldBar, 14},
                      WindowCase{"find_backward", {'?'}, kFieldBar, 14},
                      WindowCase{"referrers", {kDown, 'x'}, "EnterGoTo   EscClose ", 14},
                      // Leaving a changed program (line 10 edited to GO TO 2) asks first.
                      WindowCase{"confirm", {'e', kBackspace, kEnter, 'q'}, "yYes    nNo    ", 8, {kF10, 'y'}}),
    [](const auto& info) { return std::string(info.param.what); });

// Open, then Esc; open, then a click on the window's Esc button.
TEST_P(WindowKeyBar, ShowsItsOwnBarAndGivesTheListingsBack) {
    const WindowCase& c = GetParam();
    const std::size_t n = c.opens.size();
    for (bool byClick : {false, true}) {
        SCOPED_TRACE(byClick ? "click" : "Esc");
        const std::vector<Event> closes = byClick ? click(c.cancelAt, 24) : asEvents({kEsc});
        const ViewerRun run = runViewerEvents(hobetaFile(program()), asEvents(c.opens) + closes + asEvents(c.quits));
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(run.frames.size(), n + closes.size() + c.quits.size() + 1);
        const Frame& before = run.frames[n - 1];
        const Frame& open = run.frames[n];
        const Frame& after = run.frames[n + closes.size()];
        EXPECT_EQ(open.row(25).substr(0, std::string(c.bar).size()), c.bar) << open.row(25);
        EXPECT_EQ(open.row(25).find("GoTo  "), c.opens.back() == 'x' ? 5u : std::string::npos);
        // The listing's bar, and everything else, as before the window.
        for (int y = 1; y <= 25; ++y) EXPECT_TRUE(sameRow(before, after, y)) << y << ": " << after.row(y);
    }
}

TEST(WindowKeyBar, ItsButtonsTakeTheColoursOfTheListingsBar) {
    const ViewerRun run = runViewer(hobetaFile(program()), {kF5, kEsc, kF10});
    const Frame& listing = run.frames[0];
    const Frame& dialog = run.frames[1];
    EXPECT_EQ(dialog.at(1, 25).attr, listing.at(1, 25).attr);  // a key's name
    EXPECT_EQ(dialog.at(6, 25).attr, listing.at(2, 25).attr);  // a label
}

// OK on the go-to dialog's bar goes to the line typed, as Enter does.
TEST(WindowKeyBar, AClickOnOkTakesWhatIsTyped) {
    const ViewerRun run = runViewerEvents(hobetaFile(program()),
                                          asEvents({kF5, '2', '0', '0'}) + click(2, 24) + asEvents({kF10}));
    ASSERT_EQ(run.status, 0);
    const Frame& after = run.frames[run.frames.size() - 2];
    EXPECT_EQ(after.row(2).substr(0, 11), "  200 PRINT") << after.row(2);
}

// A click on the referrers' GoTo button goes to the referring line.
TEST(WindowKeyBar, AClickOnGoToInTheReferrersWindowGoesThere) {
    const ViewerRun run =
        runViewerEvents(hobetaFile(program()), asEvents({kDown, 'x'}) + click(2, 24) + asEvents({kF10}));
    ASSERT_EQ(run.status, 0);
    const Frame& after = run.frames[run.frames.size() - 2];
    EXPECT_EQ(after.row(2).substr(0, 11), "   10 GO TO") << after.row(2);
}

// The save field takes a path longer than itself: the field shows its end,
// and the file gets the whole name.
TEST(EntryFields, ASaveNameLongerThanTheFieldIsTakenWhole) {
    const std::string dir = writeTemp("probe", {});
    const std::string folder = dir.substr(0, dir.rfind('/') + 1);
    std::string name = folder + std::string(90, 'n') + "-end.txt";
    std::vector<int> keys = {kF2};
    keys.insert(keys.end(), name.begin(), name.end());
    keys.push_back(kEnter);
    keys.push_back(kF10);
    const ViewerRun run = runViewer(hobetaFile(program()), keys);
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(std::ifstream(name).good()) << name;
    // Before Enter: the field (screen columns 8 to 72 on row 12) ends with
    // the name's end, the cursor just behind it, in the field's last cell.
    const Frame& typed = run.frames[keys.size() - 2];
    EXPECT_EQ(typed.row(12).substr(7, 64), name.substr(name.size() - 64)) << typed.row(12);
    EXPECT_EQ(typed.cursorX, 7 + 64);
}

struct FullCase {
    const char* what;
    std::vector<int> keys;  // fill the field and one more
    const char* note;
};

std::vector<int> fill(int opens, std::size_t count, int key) {
    std::vector<int> keys(count + 1, key);
    keys[0] = opens;
    return keys;
}

TEST(EntryFields, AFullFieldRefusesWithAWord) {
    const FullCase cases[] = {
        {"go to", {kF5, '1', '2', '3', '4', '5', '6'}, "A line number has at most five digits"},
        {"find", fill('/', ui::kLongestEntry + 1, 'x'), "The text to find is at its longest: 4095 characters"},
        {"save", fill(kF2, ui::kLongestEntry + 1, 'x'), "The name is at its longest: 4095 characters"},
    };
    for (const FullCase& c : cases) {
        std::vector<int> keys = c.keys;
        keys.insert(keys.end(), {kBackspace, kEsc, kF10});
        const ViewerRun run = runViewer(hobetaFile(program()), keys);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.frames[c.keys.size() - 1].row(25).substr(0, 7), "EnterOK") << c.what;
        const Frame& refused = run.frames[c.keys.size()];
        EXPECT_EQ(refused.row(25).substr(0, std::string(c.note).size()), c.note) << c.what;
        // The next key puts the note away and the bar back.
        EXPECT_EQ(run.frames[c.keys.size() + 1].row(25).substr(0, 7), "EnterOK") << c.what;
        if (c.keys[0] == kF5) {
            EXPECT_EQ(refused.row(13).substr(37, 6), "12345 ");
        }
    }
}

}  // namespace
