// Shared by the pop-up window and dialog tests: an 80x25 (or other) scripted
// console whose every cell differs from its neighbours in character and
// attribute, a short listing, and the listing view's console state (whole
// screen window, _wscroll 0, cursor hidden).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "console/conio.h"
#include "console/scripted_driver.h"
#include "ui/viewer.h"

namespace dialog_fixture {

using conio::Cell;

// A palette in which the window, field and listing colours all differ.
inline constexpr std::array<u8, 12> kPalette = {0x17, 0x1E, 0x13, 0x1A, 0x1B, 0x1D,
                                                0x07, 0x30, 0x4F, 0x3F, 0x70, 0x2E};

// The pattern drawn on every cell before a dialog opens.
inline Cell patternCell(int x, int y) {
    return Cell{static_cast<u8>('A' + (x * 7 + y * 3) % 26), static_cast<u8>(x * 13 + y * 7)};
}

// A frame as the console presented it.
struct Shown {
    std::vector<Cell> cells;
    int cursorX, cursorY;  // 0-based
    bool cursorVisible;
};

// Paints the pattern over the whole screen.
inline void paintPattern(int width, int height) {
    std::vector<u8> cells;
    for (int y = 1; y <= height; ++y)
        for (int x = 1; x <= width; ++x) {
            const Cell c = patternCell(x, y);
            cells.push_back(c.ch);
            cells.push_back(c.attr);
        }
    conio::puttext(1, 1, width, height, cells.data());
}

// A scripted console that keeps every frame presented.
class RecordingConsole : public conio::ScriptedDriver {
public:
    RecordingConsole(int width, int height, std::vector<int> keys, std::vector<Shown>& frames)
        : ScriptedDriver(width, height, std::move(keys)), frames_(frames) {}
    void present(const std::vector<Cell>& cells, int cursorX, int cursorY, bool cursorVisible) override {
        ScriptedDriver::present(cells, cursorX, cursorY, cursorVisible);
        frames_.push_back({cells, cursorX, cursorY, cursorVisible});
    }

private:
    std::vector<Shown>& frames_;
};

class ConsoleTest : public ::testing::Test {
protected:
    void TearDown() override { conio::detach(); }

    // Attaches a scripted console of the given size with `keys` to read,
    // paints the pattern over the whole screen, makes a viewer whose listing
    // holds three display lines and puts the console in the state the
    // listing view keeps.
    void open(int width = 80, int height = 25, std::vector<int> keys = {}) {
        ConfigBlock config;
        std::copy(kPalette.begin(), kPalette.end(), config.palette.colors);
        viewer_ = std::make_unique<Viewer>(program_, config, width, height - 2);
        frames_.clear();
        auto drv = std::make_unique<RecordingConsole>(width, height, std::move(keys), frames_);
        driver_ = drv.get();
        conio::attach(std::move(drv));
        width_ = width;
        height_ = height;

        paintPattern(width, height);

        for (const char* line : {"\x05" "10 \x02PRINT\x01 \"one\"", "\x05" "20 \x02STOP", "\x01"})
            viewer_->listing.list.add(reinterpret_cast<const u8*>(line));

        conio::window(1, 1, width, height);
        conio::_wscroll = 0;
        conio::_setcursortype(conio::_NOCURSOR);
        conio::textattr(kPalette[0]);
    }

    Viewer& viewer() { return *viewer_; }

    std::vector<Cell> screen() const {
        std::vector<Cell> cells;
        for (int y = 1; y <= height_; ++y)
            for (int x = 1; x <= width_; ++x) cells.push_back(conio::cellAt(x, y));
        return cells;
    }

    // Names the first cell in which two screens differ.
    ::testing::AssertionResult sameScreen(const std::vector<Cell>& expected,
                                          const std::vector<Cell>& actual) const {
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!(expected[i] == actual[i]))
                return ::testing::AssertionFailure()
                       << "cell (" << i % width_ + 1 << ", " << i / width_ + 1 << "): expected '"
                       << expected[i].ch << "'/0x" << std::hex << int(expected[i].attr) << ", got '"
                       << actual[i].ch << "'/0x" << int(actual[i].attr);
        return ::testing::AssertionSuccess();
    }

    // The whole-screen window and _wscroll 0, as the listing view keeps them.
    void expectListingState() const {
        conio::text_info ti;
        conio::gettextinfo(&ti);
        EXPECT_EQ(ti.winleft, 1);
        EXPECT_EQ(ti.wintop, 1);
        EXPECT_EQ(ti.winright, width_);
        EXPECT_EQ(ti.winbottom, height_);
        EXPECT_EQ(conio::_wscroll, 0);
    }

    // Text of `n` cells of the last presented frame from screen (x, y).
    std::string frameText(int x, int y, int n) const { return driver_->frameRow(y).substr(x - 1, n); }

    conio::ScriptedDriver* driver_ = nullptr;
    std::vector<Shown> frames_;
    int width_ = 0, height_ = 0;

    Program program_;  // the viewer's program: empty, from no file

private:
    std::unique_ptr<Viewer> viewer_;
};

}  // namespace dialog_fixture
