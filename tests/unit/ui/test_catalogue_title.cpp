// Titles keep the names. On a row too narrow for all of the catalogue's
// title, the path gives way ("..." in its middle), never the label or the
// name of the archive member the catalogue was read from; a snapshot's
// title holds the file's whole name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "container_helpers.h"
#include "formats/snapshot.h"
#include "viewer_harness.h"

using namespace harness;
using namespace conio;

namespace {

// A TR-DOS image labelled MYLABEL, as member `member` of a zip archive
// `zipName` (under the test's temporary directory).
std::string zippedImage(const std::string& zipName, const std::string& member) {
    const std::string image = containers::makeImage("trd", "title.trd", "-L MYLABEL -n menu menu.raw -n listing listing.raw");
    const std::string path = containers::tempPath(zipName);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return containers::writeFile(zipName, containers::zipOf({{member, containers::readFile(image)}}));
}

std::string titleAt(const std::string& file, int width) {
    const ViewerRun run = runWithArgs({testConfigPath(), file}, {kF10}, width, 25);
    EXPECT_EQ(run.status, 0);
    return run.frames.empty() ? std::string() : run.frames[0].row(1);
}

std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

TEST(CatalogueTitle, ThePathGivesWayToTheMembersName) {
    const std::string member = "games/" + std::string(30, 'm') + "-member.trd";
    const std::string dir = std::string(70, 'd');
    const std::string zip = zippedImage(dir + "/" + std::string(30, 'z') + ".zip", member);
    const std::string tail = "  \"MYLABEL\"  (read from " + member + " in the zip archive)";
    for (int width : {132, 250}) {
        SCOPED_TRACE(width);
        const std::string title = trimmed(titleAt(zip, width));
        ASSERT_GE(title.size(), tail.size()) << title;
        EXPECT_EQ(title.substr(title.size() - tail.size()), tail) << title;
        EXPECT_EQ(title.rfind("TR-DOS image: ", 0), 0u) << title;
        EXPECT_LE(title.size(), static_cast<std::size_t>(width - 1));
        if (static_cast<int>((std::string("TR-DOS image: ") + zip + tail).size()) <= width - 1) {
            EXPECT_EQ(title, "TR-DOS image: " + zip + tail);
        } else {
            // The start of the path, "...", and the file's own name.
            EXPECT_EQ(title.rfind("TR-DOS image: " + zip.substr(0, 5), 0), 0u) << title;
            EXPECT_NE(title.find("...z"), std::string::npos) << title;
            EXPECT_NE(title.find(std::string(10, 'z') + ".zip  "), std::string::npos) << title;
        }
    }
    // Where not even the rest fits, "..." stands for the path, the label
    // follows.
    EXPECT_EQ(titleAt(zip, 80).rfind("TR-DOS image: ...  \"MYLABEL\"  (read from games/", 0), 0u)
        << titleAt(zip, 80);
}

// A snapshot's title names the whole file; short names keep the columns.
TEST(SnapshotTitle, KeepsTheWholeName) {
    const std::pair<const char*, const char*> cases[] = {
        {"game.z80", "SNAPSHOT: game.z80      SIZE: 13     BASIC SIZE: 6    "},
        {"manic_miner_final_version.z80", "SNAPSHOT: manic_miner_final_version.z80  SIZE: 13     BASIC SIZE: 6    "},
    };
    for (const auto& [name, title] : cases) EXPECT_EQ(snapshotTitle(name, 13, 6), title);
}

}  // namespace
