// The pictures a loader loads from its own disk (LOAD "name" SCREEN$, or a
// CODE file loaded at 16384 that holds the bitmap): which one stands on
// the screen by a line of the program, and p in the viewer showing it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/machine_code.h"
#include "container_helpers.h"
#include "formats/detect.h"
#include "picture/picture_entry.h"
#include "picture/screen_picture.h"
#include "viewer_harness.h"

using namespace containers;

namespace {

// Line 10 shows the title, line 30 the menu; line 50 loads 2,000 bytes at
// 16384, less than a bitmap, and line 60 code elsewhere. More lines follow
// than a screen holds, so that any of these can come to the top.
std::string loaderText() {
    std::string text =
        "10 LOAD \"title\" SCREEN$\n"
        "20 PAUSE 0\n"
        "30 LOAD \"menu\" CODE 16384\n"
        "40 PAUSE 0\n"
        "50 LOAD \"bar\" CODE 16384,2000\n"
        "60 LOAD \"game\" CODE 32768\n";
    for (int n = 100; n < 130; ++n) text += std::to_string(n) + " PRINT " + std::to_string(n) + "\n";
    return text;
}

// Each picture its own byte throughout, to tell them apart.
std::string pictureDisk() {
    const std::string raw = writeFile("pictures.raw", zmakebasProgram("pictures", loaderText()));
    const auto file = [](const std::string& name, std::size_t size, u8 fill) {
        return " -n " + name + " -t C '" + writeFile(name + ".bin", std::vector<u8>(size, fill)) + "'";
    };
    return makeImage("trd", "pictures.trd",
                     "-n loader '" + raw + "'" + file("title", picture::kScreenSize, 0x11) +
                         file("menu", picture::kScreenSize, 0x22) + file("bar", 2000, 0x33) +
                         file("game", picture::kScreenSize, 0x44));
}

Program loaderProgram() {
    const std::string path = pictureDisk();
    const OpenResult r = openContainerBytes(readFile(path), path, path);
    if (!r.catalogue || !r.catalogue->program(0)) {
        ADD_FAILURE() << r.error;
        return {};
    }
    return *r.catalogue->program(0);
}

}  // namespace

TEST(LoadedPicture, ThePictureOnTheScreenByALineIsTheOneLoadedLastBeforeItsEnd) {
    const Program program = loaderProgram();
    const std::vector<LineSpan> lines = programLines(program.basic);
    ASSERT_GE(lines.size(), 6u);
    const struct {
        std::size_t upTo;
        const char* name;
        u8 fill;
    } cases[] = {
        {0, "title", 0x11},                   // before any LOAD: the first
        {lines[0].bodyEnd, "title", 0x11},    // line 10
        {lines[1].bodyEnd, "title", 0x11},    // line 20
        {lines[2].bodyEnd, "menu", 0x22},     // line 30
        {lines[5].bodyEnd, "menu", 0x22},     // neither 2,000 bytes nor code at 32768 is a picture
    };
    for (const auto& c : cases) {
        const std::optional<picture::LoadedPicture> shown = picture::loadedPicture(program, c.upTo);
        ASSERT_TRUE(shown) << c.upTo;
        EXPECT_EQ(shown->name, c.name) << c.upTo;
        EXPECT_EQ(shown->bytes.size(), picture::kScreenSize) << c.upTo;
        EXPECT_EQ(shown->bytes[0], c.fill) << c.upTo;
    }
    Program none = program;
    none.screensLoaded.clear();
    none.codeFiles.clear();
    EXPECT_FALSE(picture::loadedPicture(none, lines[5].bodyEnd));
}

// p on the top line: the title on line 10, the menu from line 30 on; Esc
// back to the listing. A program that loads no picture says so.
TEST(LoadedPicture, PShowsThePictureTheLoaderHasLoadedByTheTopLine) {
    using namespace harness;
    using namespace conio;
    const ViewerRun run = runWithArgs({testConfigPath(), pictureDisk(), "loader"},
                                      {'p', kEsc, kDown, kDown, 'p', kEsc, 'q'});
    ASSERT_EQ(run.status, 0);
    ASSERT_GE(run.frames.size(), 7u);
    EXPECT_EQ(run.frames[1].row(1).rfind("SCREEN$: title", 0), 0u) << run.frames[1].row(1);
    EXPECT_EQ(run.frames[2].row(2).rfind("   10 LOAD \"title\"SCREEN$", 0), 0u) << run.frames[2].row(2);
    EXPECT_EQ(run.frames[4].row(2).rfind("   30 LOAD \"menu\" CODE 16384", 0), 0u) << run.frames[4].row(2);
    EXPECT_EQ(run.frames[5].row(1).rfind("SCREEN$: menu", 0), 0u) << run.frames[5].row(1);

    const ViewerRun plain = runViewer(hobetaFile(printLine(10, "\"x\"")), {'p', 'q'});
    ASSERT_GE(plain.frames.size(), 2u);
    EXPECT_EQ(plain.frames[1].row(25).rfind("No picture: no snapshot's screen, and no SCREEN$ loaded from the container", 0),
              0u)
        << plain.frames[1].row(25);
}
