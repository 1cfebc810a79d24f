// The picture screen on the scripted driver: the title says how the
// picture is shown, z switches to full size and back, f to FLASH's other
// phase, u to a snapshot's UDGs, the arrows scroll only at full size, Esc
// closes; a screen of another mode is named, not drawn.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "config/palette.h"
#include "console/conio.h"
#include "console/scripted_driver.h"
#include "picture/screen_picture.h"
#include "ui/picture_cells.h"
#include "ui/picture_screen.h"

namespace {

using conio::kEsc;

class PictureScreenTest : public ::testing::Test {
protected:
    PictureScreenTest() { conio::attach(std::make_unique<conio::ScriptedDriver>(80, 25)); }
    ~PictureScreenTest() override { conio::detach(); }

    // Cell (0, 0) flashes (INK 2, PAPER 1), the rest INK 0 on PAPER 7;
    // pixel row 0 is INK, the rest PAPER.
    static std::vector<u8> flashing() {
        std::vector<u8> bytes(picture::kScreenSize, 0);
        for (int x = 0; x < 32; ++x) bytes[x] = 0xFF;
        for (std::size_t i = picture::kBitmapSize; i < bytes.size(); ++i) bytes[i] = 0x38;
        bytes[picture::kBitmapSize] = 0x8A;
        return bytes;
    }

    static std::string rowText(int y) {
        std::string row;
        for (int x = 1; x <= 80; ++x) row += static_cast<char>(conio::cellAt(x, y).ch);
        return row.substr(0, row.find_last_not_of(' ') + 1);
    }
    static std::string titleRow() { return rowText(1); }

    ConfigBlock config;
};

}  // namespace

TEST_F(PictureScreenTest, ScaledDownAtFirstFullSizeWithZAndFlashPhasesWithF) {
    ui::PictureScreen screen(flashing(), "LOADER", config.palette);
    screen.layOut(80, 25);
    screen.draw();
    EXPECT_EQ(titleRow(), "SCREEN$: LOADER  scaled down (z: full size)  FLASH: 1st phase (f)");
    EXPECT_EQ(screen.onKey(kEsc).kind, ui::Reaction::Kind::Close);

    EXPECT_EQ(screen.onKey('z').kind, ui::Reaction::Kind::Redraw);
    screen.draw();
    EXPECT_EQ(titleRow(), "SCREEN$: LOADER  full size  FLASH: 1st phase (f)");
    // Top left cell: pixel row 0 is INK 2, row 1 PAPER 1; the next cell
    // INK 0 above PAPER 7.
    EXPECT_EQ(conio::cellAt(1, 2), ui::pictureCell(2, 1));
    EXPECT_EQ(conio::cellAt(9, 2), ui::pictureCell(0, 7));
    EXPECT_EQ(screen.onKey('f').kind, ui::Reaction::Kind::Redraw);
    screen.draw();
    EXPECT_EQ(titleRow(), "SCREEN$: LOADER  full size  FLASH: 2nd phase");
    EXPECT_EQ(conio::cellAt(1, 2), ui::pictureCell(1, 2));
    EXPECT_EQ(conio::cellAt(9, 2), ui::pictureCell(0, 7));

    // Scrolling at full size: the picture moves, and stops at its edges.
    EXPECT_EQ(screen.onKey(conio::kDown).kind, ui::Reaction::Kind::Redraw);
    screen.draw();
    EXPECT_EQ(conio::cellAt(1, 2), ui::pictureCell(2, 2));  // PAPER in the 2nd phase: INK
    EXPECT_EQ(screen.onKey(conio::kHome).kind, ui::Reaction::Kind::Redraw);
    EXPECT_EQ(screen.onKey(conio::kUp).kind, ui::Reaction::Kind::Stay);
    EXPECT_EQ(screen.onKey('z').kind, ui::Reaction::Kind::Redraw);
    EXPECT_EQ(screen.onKey(conio::kDown).kind, ui::Reaction::Kind::Stay);
}

TEST_F(PictureScreenTest, AnotherModesScreenIsNamedNotDrawn) {
    ui::PictureScreen screen(std::vector<u8>(12288), "HICOL", config.palette);
    screen.layOut(80, 25);
    screen.draw();
    EXPECT_EQ(titleRow(), "SCREEN$: HICOL");
    std::string band;
    for (int y = 2; y <= 24; ++y)
        for (int x = 1; x <= 80; ++x) {
            band += static_cast<char>(conio::cellAt(x, y).ch);
            EXPECT_FALSE(conio::cellAt(x, y).hasRgb());
        }
    EXPECT_NE(band.find("Not drawn: a Timex hi-colour or LoRes screen (12,288 bytes)"),
              std::string::npos);
    EXPECT_EQ(screen.onKey('z').kind, ui::Reaction::Kind::Stay);
}

TEST_F(PictureScreenTest, USwitchesToTheSheetOfTheSnapshotsUdgsAndBack) {
    std::vector<u8> udgs(168, 0);
    udgs[0] = 0x80;        // A: top left pixel
    udgs[20 * 8 + 7] = 1;  // U: bottom right pixel
    ui::PictureScreen screen(flashing(), "shot.z80", config.palette, udgs);
    screen.layOut(80, 25);
    ASSERT_EQ(screen.onKey('u').kind, ui::Reaction::Kind::Redraw);
    screen.draw();
    EXPECT_EQ(titleRow(), "UDGs of shot.z80: A to U");
    // The sheet (72 x 32 pixels: 72 x 16 cells) in the middle of the band,
    // from column 5 and row 5; A's first pixel is (2, 2) of the sheet.
    EXPECT_EQ(conio::cellAt(5 + 2, 5 + 1), ui::pictureCell(0, 7));
    EXPECT_EQ(conio::cellAt(5 + 3, 5 + 1), ui::pictureCell(7, 7));
    // U is the last of the third row: its last pixel at (69, 29).
    EXPECT_EQ(conio::cellAt(5 + 69, 5 + 14), ui::pictureCell(7, 0));
    EXPECT_EQ(screen.onKey('z').kind, ui::Reaction::Kind::Stay);
    ASSERT_EQ(screen.onKey('u').kind, ui::Reaction::Kind::Redraw);
    screen.draw();
    EXPECT_EQ(titleRow(), "SCREEN$: shot.z80  scaled down (z: full size)  FLASH: 1st phase (f)");
    EXPECT_NE(rowText(25).find("UDGs"), std::string::npos);
    // Without UDGs (a file's picture) u does nothing, and has no button.
    ui::PictureScreen plain(flashing(), "LOADER", config.palette);
    plain.layOut(80, 25);
    plain.draw();
    EXPECT_EQ(rowText(25).find("UDGs"), std::string::npos) << rowText(25);
    EXPECT_NE(rowText(25).find("Back"), std::string::npos) << rowText(25);
    EXPECT_EQ(plain.onKey('u').kind, ui::Reaction::Kind::Stay);
}
