// The three dialogs on the scripted console: where they open, what they show,
// how their entry fields take keys, and that they leave the screen as found.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ui/credits.h"
#include "dialog_fixture.h"
#include "console/conio.h"
#include "ui/gotoline.h"
#include "ui/help.h"
#include "ui/run_loop.h"
#include "ui/save.h"

using namespace dialog_fixture;
using namespace conio;
namespace fs = std::filesystem;

namespace {

// Key codes for the bytes of `text`, then the `more` codes.
std::vector<int> keys(const std::string& text, std::vector<int> more = {}) {
    std::vector<int> k;
    for (unsigned char c : text) k.push_back(c);
    k.insert(k.end(), more.begin(), more.end());
    return k;
}

// Read after a dialog to prove that it consumed its own keys and no more.
constexpr int kSentinel = 'z';
// Read by the screen beneath to open the dialog.
constexpr int kOpenKey = conio::kF9;

// What a dialog gives its opener, as text: the digits of a line number,
// a file name.
using Hand = std::function<ui::Reaction(const std::string&)>;
using DialogMaker = std::unique_ptr<ui::Screen> (*)(const Palette& palette, Hand hand);

// The screen beneath a dialog in these tests: the pattern, in the console
// state the listing keeps. Its first key opens the dialog; the key after
// the dialog has closed ends the run, the screen as it stood then kept.
// What the screen beneath saw; it outlives the run, which ends the screen.
struct Outcome {
    std::string result;
    int keyAfter = 0;
    std::vector<Cell> after;
    conio::text_info infoAfter{};
    int scrollAfter = -1;
};

class PatternScreen : public ui::Screen {
public:
    PatternScreen(DialogMaker dialog, std::function<ui::Reaction(const std::string&)> onResult, Outcome& out)
        : dialog_(dialog), onResult_(std::move(onResult)), out_(out) {}

    void layOut(int width, int height) override {
        width_ = width;
        height_ = height;
    }
    void draw() override {
        paintPattern(width_, height_);
        conio::window(1, 1, width_, height_);
        conio::textattr(kPalette[0]);
    }
    ui::Reaction onKey(int key) override {
        if (!opened_) {
            opened_ = true;
            Palette palette;
            std::copy(kPalette.begin(), kPalette.end(), palette.colors);
            return ui::Reaction::open(dialog_(palette, [this](const std::string& r) {
                out_.result = r;
                return onResult_ ? onResult_(r) : ui::Reaction::redraw();
            }));
        }
        out_.keyAfter = key;
        for (int y = 1; y <= height_; ++y)
            for (int x = 1; x <= width_; ++x) out_.after.push_back(conio::cellAt(x, y));
        conio::gettextinfo(&out_.infoAfter);
        out_.scrollAfter = conio::_wscroll;
        return ui::Reaction::quit();
    }
    bool isWayOut(int) const override { return true; }

private:
    DialogMaker dialog_;
    std::function<ui::Reaction(const std::string&)> onResult_;
    Outcome& out_;
    bool opened_ = false;
    int width_ = 0, height_ = 0;
};

class DialogTest : public ConsoleTest {
protected:
    // Runs `dialog` through the run loop over the pattern screen with
    // `script` then the sentinel, and checks that the screen, the window and
    // _wscroll are as before, that the next key is the sentinel and that the
    // cursor is hidden again. The frame shown when the dialog's last key was
    // read is kept.
    void runDialog(DialogMaker dialog, std::vector<int> script, int width = 80, int height = 25) {
        script.insert(script.begin(), kOpenKey);
        script.push_back(kSentinel);
        open(width, height, std::move(script));
        const std::vector<Cell> before = screen();
        Outcome pattern;
        ui::run(std::make_unique<PatternScreen>(dialog, onResult_, pattern));
        result_ = pattern.result;
        EXPECT_TRUE(sameScreen(before, pattern.after));
        EXPECT_EQ(pattern.infoAfter.winleft, 1);
        EXPECT_EQ(pattern.infoAfter.winright, width);
        EXPECT_EQ(pattern.scrollAfter, 0);
        EXPECT_EQ(pattern.keyAfter, kSentinel);
        ASSERT_GE(frames_.size(), 3u);
        const Shown& last = frames_[frames_.size() - 3];
        lastFrame_ = last.cells;
        lastCursorX_ = last.cursorX;
        lastCursorY_ = last.cursorY;
        lastCursorVisible_ = last.cursorVisible;
        EXPECT_FALSE(frames_[frames_.size() - 2].cursorVisible);
    }

    // A cell of the last frame the dialog showed (1-based).
    Cell shown(int x, int y) const { return lastFrame_[static_cast<std::size_t>(y - 1) * width_ + (x - 1)]; }
    std::string shownText(int x, int y, int n) const {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>(shown(x + i, y).ch);
        return s;
    }
    // Checks text and attribute of `text` shown from (x, y).
    void expectShown(int x, int y, const std::string& text, u8 attr) const {
        EXPECT_EQ(shownText(x, y, static_cast<int>(text.size())), text) << "at " << x << "," << y;
        for (std::size_t i = 0; i < text.size(); ++i)
            EXPECT_EQ(shown(x + static_cast<int>(i), y).attr, attr) << "at " << x + i << "," << y;
    }

    std::function<ui::Reaction(const std::string&)> onResult_;
    std::string result_;
    std::vector<Cell> lastFrame_;
    int lastCursorX_ = 0, lastCursorY_ = 0;
    bool lastCursorVisible_ = false;
};

// ---------------------------------------------------------------- centring

struct CentringCase {
    const char* name;
    DialogMaker dialog;
    int width, height;  // of the window, as given to setWin
    int sw, sh;
    int x, y;  // expected top-left frame corner
    friend void PrintTo(const CentringCase& c, std::ostream* os) { *os << c.name; }
};

constexpr DialogMaker runHelp = [](const Palette& p, Hand) { return ui::helpWindow(p); };
constexpr DialogMaker runMoreKeys = [](const Palette& p, Hand) { return ui::moreKeysWindow(p); };
constexpr DialogMaker runInput = [](const Palette& p, Hand hand) {
    return ui::goToDialog(p, [hand](unsigned line) { return hand(std::to_string(line)); });
};
constexpr DialogMaker runSave = [](const Palette& p, Hand hand) { return ui::saveDialog(p, hand); };

class DialogCentring : public DialogTest, public ::testing::WithParamInterface<CentringCase> {};

TEST_P(DialogCentring, OpensCentredAndClosesWithoutTrace) {
    const CentringCase& c = GetParam();
    runDialog(c.dialog, {kEsc}, c.sw, c.sh);
    EXPECT_EQ(shown(c.x, c.y).ch, 0xC9);
    EXPECT_EQ(shown(c.x + c.width, c.y).ch, 0xBB);
    EXPECT_EQ(shown(c.x, c.y + c.height).ch, 0xC8);
    EXPECT_EQ(shown(c.x + c.width, c.y + c.height).ch, 0xBC);
    EXPECT_EQ(shown(c.x + c.width + 1, c.y + 1).attr, patternCell(c.x + c.width + 1, c.y + 1).attr & 0x07);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DialogCentring,
    ::testing::Values(CentringCase{"Help80x25", runHelp, 61, 19, 80, 25, 10, 3},
                      CentringCase{"Help81x25", runHelp, 61, 19, 81, 25, 10, 3},
                      CentringCase{"Help100x50", runHelp, 61, 19, 100, 50, 20, 16},
                      // 17 rows of the other keys (the last the mark of a
                      // line read damaged), their shadow on screen columns
                      // 79 and 80.
                      CentringCase{"MoreKeys80x25", runMoreKeys, 76, 18, 80, 25, 2, 3},
                      CentringCase{"MoreKeys100x50", runMoreKeys, 76, 18, 100, 50, 12, 16},
                      CentringCase{"Goto80x25", runInput, 21, 5, 80, 25, 30, 10},
                      CentringCase{"Goto100x50", runInput, 21, 5, 100, 50, 40, 23},
                      CentringCase{"Save80x25", runSave, 70, 7, 80, 25, 5, 9},
                      CentringCase{"Save100x50", runSave, 70, 7, 100, 50, 15, 22}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- help

// Every text of the About window, at its window column and row, in the
// window colour; nothing else inside the frame.
TEST_F(DialogTest, HelpShowsItsTextsInTheWindowColour) {
    runDialog(runHelp, {kEsc});
    struct Text {
        int column, row;
        std::string text;
    };
    const auto centred = [](int row, const std::string& text) {
        return Text{(62 - static_cast<int>(text.size())) / 2, row, text};
    };
    const std::vector<Text> texts = {
        {21, 2, "Kelmot, version 0.6b"},
        centred(3, kCreditLine1),
        centred(4, kCreditLine2),
        {18, 5, "This product is a freeware"},
        {22, 7, "Keyboard reference"},
        {5, 8, "F1 - already pressed"},
        {5, 9, "F2 - save text to file"},
        {5, 10, "F3 - show/hide control codes"},
        {5, 11, "F4 - show/hide real numbers"},
        {5, 12, "F5 - go to line number"},
        {5, 13, "F8 - show/hide comments (except TR DOS commands)"},
        {5, 14, "F10 or ESC - quit"},
        {5, 15, "Arrow keys - scroll text"},
        {5, 16, "PgUp/PgDown - page up / page down"},
        {5, 17, "Home/End - go to top/end of file"},
        {5, 18, "Left mouse button - scroll text or as Fn key (in keybar)"},
        {5, 19, "Right mouse button - as ESC key"},
    };
    // Window column c, row r is screen column 9 + c, row 2 + r.
    std::vector<std::string> inside(21, std::string(60, ' '));
    for (const Text& t : texts) {
        expectShown(9 + t.column, 2 + t.row, t.text, kPalette[9]);
        inside[t.row].replace(t.column - 2, t.text.size(), t.text);
    }
    for (int r = 2; r <= 19; ++r)
        if (r != 6) {
            EXPECT_EQ(shownText(11, 2 + r, 60), inside[r]) << "window row " << r;
        }
    // The bottom line is window row 20 (screen row 22).
    EXPECT_EQ(shownText(10, 22, 2), "\xC8\xCD");
    EXPECT_LE(std::strlen(kCreditLine1), 58u);
    EXPECT_LE(std::strlen(kCreditLine2), 58u);
    EXPECT_FALSE(lastCursorVisible_);
}

// Any key closes the About window and the window of the other keys, and
// goes no further (runDialog sees the next key come to the screen beneath).
struct ClosingCase {
    DialogMaker window;
    const char* title;
    int titleX, titleY;  // where its title stands while it is open
    int key;
};

class HelpClosingKey : public DialogTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(HelpClosingKey, OnlyClosesTheWindow) {
    const ClosingCase& c = GetParam();
    runDialog(c.window, {c.key});
    EXPECT_EQ(shownText(c.titleX, c.titleY, static_cast<int>(std::strlen(c.title))), c.title);
}

std::vector<ClosingCase> closingCases() {
    std::vector<ClosingCase> cases;
    for (int key : {int(kEsc), int(kF10), int(kF1), int(kUp), int(kEnter), int('x'), int('h')}) {
        cases.push_back({runHelp, " About ", 38, 3, key});
        cases.push_back({runMoreKeys, " More keys ", 36, 3, key});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Keys, HelpClosingKey, ::testing::ValuesIn(closingCases()));

// ---------------------------------------------------------------- go to line

struct GotoCase {
    const char* name;
    std::vector<int> keys;
    int result;
    const char* field;  // the six field cells when the last key was read
    int cursorColumn;   // window column of the cursor then
    friend void PrintTo(const GotoCase& c, std::ostream* os) { *os << c.name; }
};

class GotoField : public DialogTest, public ::testing::WithParamInterface<GotoCase> {};

TEST_P(GotoField, ReturnsTheNumberTyped) {
    const GotoCase& c = GetParam();
    runDialog(runInput, c.keys);
    EXPECT_EQ(result_.empty() ? -1 : static_cast<int>(ui::lineNumberOf(result_)), c.result);
    // Frame at X 30, Y 10: field on screen row 13, columns 38..43.
    expectShown(38, 13, c.field, kPalette[11]);
    expectShown(37, 13, "[", kPalette[10]);
    expectShown(44, 13, "]", kPalette[10]);
    expectShown(35, 12, "Line number:", kPalette[10]);
    EXPECT_TRUE(lastCursorVisible_);
    EXPECT_EQ(lastCursorX_ + 1, 29 + c.cursorColumn);
    EXPECT_EQ(lastCursorY_ + 1, 13);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GotoField,
    ::testing::Values(
        GotoCase{"SixthDigitIgnored", keys("123456", {kEnter}), 12345, "12345 ", 14},
        GotoCase{"LetterIgnored", keys("12a3", {kEnter}), 123, "123   ", 12},
        GotoCase{"PunctuationIgnored", keys("1 -/:2", {kEnter}), 12, "12    ", 11},
        GotoCase{"LeadingZeros", keys("00010", {kEnter}), 10, "00010 ", 14},
        GotoCase{"Zero", keys("0", {kEnter}), 0, "0     ", 10},
        GotoCase{"EnterOnEmpty", {kEnter}, -1, "      ", 9},
        GotoCase{"EscAtOnce", {kEsc}, -1, "      ", 9},
        GotoCase{"EscAfterDigits", keys("42", {kEsc}), -1, "42    ", 11},
        GotoCase{"BackspaceDropsLast", keys("12", {kBackspace, kEnter}), 1, "1     ", 10},
        GotoCase{"BackspaceOnEmpty", {kBackspace, kEnter}, -1, "      ", 9},
        GotoCase{"BackspaceThenMore", keys("12", {kBackspace, kBackspace, '3', kEnter}), 3, "3     ", 10},
        GotoCase{"ExtendedKeysIgnored", {'1', kUp, kF10, kF5, kPgDn, '2', kEnter}, 12, "12    ", 11}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- save

// A fresh directory for the files a test saves, removed afterwards.
class SaveTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        onResult_ = [this](const std::string& name) { return ui::saveListing(viewer(), name); };
        std::string tmpl = (fs::path(::testing::TempDir()) / "ksXXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        ASSERT_LE(dir_.size(), 40u) << "temporary directory too long to type into the field";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        DialogTest::TearDown();
    }

    std::set<std::string> savedFiles() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
        return names;
    }

    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string dir_;
};

struct SaveFieldCase {
    const char* name;
    std::vector<int> keys;  // Esc follows
    std::string field;      // what the field shows then, up to its 65th cell
    int cursorColumn;       // window column of the cursor
    friend void PrintTo(const SaveFieldCase& c, std::ostream* os) { *os << c.name; }
};

class SaveField : public SaveTest, public ::testing::WithParamInterface<SaveFieldCase> {};

TEST_P(SaveField, TakesBlanksAndHighCodesUpTo64) {
    const SaveFieldCase& c = GetParam();
    std::vector<int> script = c.keys;
    script.push_back(kEsc);
    runDialog(runSave, script);
    // Frame at X 5, Y 9: field on screen row 12 from column 8, 65 cells.
    std::string field = c.field;
    field.resize(65, ' ');
    expectShown(8, 12, field, kPalette[11]);
    expectShown(7, 12, "[", kPalette[10]);
    expectShown(73, 12, "]", kPalette[10]);
    expectShown(7, 11, "Save file as:", kPalette[10]);
    expectShown(7, 14, "Warning !", kPalette[10]);
    expectShown(9, 15, "If file already exist, it will be overwritten without prompt", kPalette[10]);
    EXPECT_TRUE(lastCursorVisible_);
    EXPECT_EQ(lastCursorX_ + 1, 4 + c.cursorColumn);
    EXPECT_EQ(lastCursorY_ + 1, 12);
    EXPECT_EQ(driver_->beeps(), 0);
    EXPECT_TRUE(savedFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SaveField,
    ::testing::Values(
        SaveFieldCase{"SixtyFifthIgnored", keys(std::string(70, 'a')), std::string(64, 'a'), 68},
        SaveFieldCase{"BlanksAndHighCodes", keys("a b\x82\xE9\xFF\x7F"), "a b\x82\xE9\xFF\x7F", 11},
        SaveFieldCase{"ControlCodesIgnored", {'a', 1, 7, 9, 10, 31, 'b'}, "ab", 6},
        SaveFieldCase{"ExtendedKeysIgnored", {'a', kUp, kF2, kPgUp, kInsert, 'b'}, "ab", 6},
        SaveFieldCase{"CursorKeysEdit", keys("abc", {kLeft, kLeft, 'x', kEnd, 'y', kHome, kDelete, kRight}), "xbcy", 5},
        SaveFieldCase{"BackspaceDropsLast", keys("abc", {kBackspace, kBackspace}), "a", 5},
        SaveFieldCase{"BackspaceOnEmpty", {kBackspace}, "", 4}),
    [](const auto& info) { return std::string(info.param.name); });

constexpr const char* kExported = "10 PRINT \"one\"\r\n20 STOP\r\n\r\n";

struct SaveCase {
    const char* name;
    std::string typed;     // after the directory and a slash; empty: nothing typed
    std::vector<int> end;  // keys after the name
    std::string file;      // the file expected in the directory, or none
    friend void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }
};

class SaveWrites : public SaveTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveWrites, TheListingUnderTheNameShownOrNothing) {
    const SaveCase& c = GetParam();
    std::vector<int> script = c.typed.empty() ? c.end : keys(dir_ + "/" + c.typed, c.end);
    runDialog(runSave, script);
    if (c.file.empty()) {
        EXPECT_TRUE(savedFiles().empty());
    } else {
        EXPECT_EQ(savedFiles(), std::set<std::string>{c.file});
        EXPECT_EQ(contents(fs::path(dir_) / c.file), kExported);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SaveWrites,
    ::testing::Values(SaveCase{"Esc", "", {kEsc}, ""},
                      SaveCase{"EnterOnEmpty", "", {kEnter}, ""},
                      SaveCase{"EmptiedByBackspace", "", {'x', kBackspace, kEnter}, ""},
                      SaveCase{"EscAfterName", "out.txt", {kEsc}, ""},
                      SaveCase{"Plain", "out.txt", {kEnter}, "out.txt"},
                      SaveCase{"WithBlank", "a b.txt", {kEnter}, "a b.txt"},
                      // Code page 437 0x82 is e-acute, 0xE1 sharp s.
                      SaveCase{"HighCodesAsShown", "caf\x82\xE1.txt", {kEnter}, "caf\xC3\xA9\xC3\x9F.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveTest, OverwritesAnExistingFile) {
    const fs::path target = fs::path(dir_) / "old.txt";
    std::ofstream(target, std::ios::binary) << std::string(500, 'x');
    runDialog(runSave, keys(target.string(), {kEnter}));
    EXPECT_EQ(contents(target), kExported);
}

struct SaveErrorCase {
    const char* name;
    // "{dir}" stands for the test's directory; "{pad}" for as many letters
    // as make the whole name the field's full 64 characters.
    std::string path;
    int error;
    friend void PrintTo(const SaveErrorCase& c, std::ostream* os) { *os << c.name; }
};

class SaveError : public SaveTest, public ::testing::WithParamInterface<SaveErrorCase> {};

TEST_P(SaveError, ToldInAWindowThatTheNextKeyCloses) {
    const SaveErrorCase& c = GetParam();
    std::string path = c.path;
    if (path.starts_with("{dir}")) path.replace(0, 5, dir_);
    if (const auto pad = path.find("{pad}"); pad != std::string::npos)
        path.replace(pad, 5, std::string(64 - (path.size() - 5), 'n'));
    if (path.starts_with("/dev/") && !fs::exists(path)) GTEST_SKIP() << path << " missing";
    // The key after Enter closes the error window and goes no further.
    runDialog(runSave, keys(path, {kEnter, 'k'}));

    // The error window: frame at X 10, Y 9, 60 by 6, in kPalette[10].
    const u8 title = static_cast<u8>((kPalette[10] << 4 | kPalette[10] >> 4) & 0xFF);
    expectShown(38, 9, " Error ", title);
    expectShown(12, 10, "Can't save the listing to", kPalette[10]);
    const std::string name = path.size() <= 57 ? path : "..." + path.substr(path.size() - 54);
    expectShown(12, 11, name, kPalette[10]);
    expectShown(12, 12, std::strerror(c.error), kPalette[10]);
    // Its words say what its key bar says and what its keys do: Esc
    // closes it, and so does any other key ('k' here).
    expectShown(20, 14, "Esc or any other key closes this window", kPalette[10]);
    EXPECT_EQ(shownText(1, 25, 8), "EscClose");
    EXPECT_EQ(shown(10, 9).ch, 0xC9);
    EXPECT_EQ(shown(70, 15).ch, 0xBC);
    EXPECT_FALSE(lastCursorVisible_);
    EXPECT_TRUE(savedFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Places, SaveError,
    ::testing::Values(SaveErrorCase{"NoSuchDirectory", "{dir}/none/out.txt", ENOENT},
                      SaveErrorCase{"LongNameCutToFit", "{dir}/{pad}/x.txt", ENOENT},
                      SaveErrorCase{"ADirectory", "{dir}", EISDIR},
                      SaveErrorCase{"FullDisk", "/dev/full", ENOSPC}),
    [](const auto& info) { return std::string(info.param.name); });

// The program's own file is refused in the same window, through a symlink
// too, and stays byte for byte as it was.
TEST_F(SaveTest, RefusesTheFileBeingViewed) {
    const fs::path program = fs::path(dir_) / "prog.B";
    const std::string bytes("\x00\x0A\x02\x00\xFB\x0D", 6);
    std::ofstream(program, std::ios::binary) << bytes;
    fs::create_symlink(program, fs::path(dir_) / "link");
    program_.file = identityOf(program.string());
    for (const char* name : {"prog.B", "link"}) {
        runDialog(runSave, keys(dir_ + "/" + name, {kEnter, 'k'}));
        expectShown(12, 10, "Can't save the listing to", kPalette[10]);
        expectShown(12, 11, dir_ + "/" + name, kPalette[10]);
        expectShown(12, 12, "It is the file being viewed", kPalette[10]);
        EXPECT_EQ(contents(program), bytes);
        EXPECT_EQ(savedFiles(), (std::set<std::string>{"prog.B", "link"}));
        conio::detach();
    }
}

}  // namespace
