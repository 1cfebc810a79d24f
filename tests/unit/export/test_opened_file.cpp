// A file opened once and written back through its own value: a second
// write finds the file the first one wrote; a write by someone else in
// between is refused, the other's change kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/renumber.h"
#include "container_helpers.h"
#include "export/opened_file.h"

using namespace containers;

namespace {

Program renumbered(Program program, u16 start) {
    std::vector<std::string> warnings;
    EXPECT_EQ(renumber(program, RenumberSteps{start, 10}, warnings), "");
    return program;
}

TEST(OpenedFile, ReplacesItsEntryAgainAndAgainButNotOverAnotherWrite) {
    const std::string path = makeImage("trd", "opened.trd", "-n menu -a 10 menu.raw -n listing listing.raw");
    std::string error;
    std::optional<OpenedFile> opened = openFile(path, {}, error);
    ASSERT_TRUE(opened) << error;
    EXPECT_TRUE(opened->writesBack());
    for (const u16 start : {100, 200}) {
        const IntoImageResult r = opened->replace(0, renumbered(opened->catalogue.entries[0].program, start));
        EXPECT_EQ(r.status, IntoImageStatus::Written) << r.error;
    }
    std::optional<OpenedFile> other = openFile(path, {}, error);
    ASSERT_TRUE(other) << error;
    ASSERT_EQ(other->replace(1, renumbered(other->catalogue.entries[1].program, 300)).status, IntoImageStatus::Written);
    const std::vector<u8> theirs = readFile(path);
    const IntoImageResult late = opened->replace(0, renumbered(opened->catalogue.entries[0].program, 400));
    EXPECT_EQ(late.status, IntoImageStatus::Refused);
    EXPECT_EQ(late.error, "it changed on disk since it was opened");
    EXPECT_EQ(readFile(path), theirs);
}

TEST(OpenedFile, AChangeTheFileTimesCannotTellIsStillSeen) {
    // On FAT, times are kept to two seconds: a change made within them, of
    // the same size, leaves the file's identity as it was.
    const std::string path = makeImage("trd", "same_time.trd", "-n menu -a 10 menu.raw");
    std::string error;
    std::optional<OpenedFile> opened = openFile(path, {}, error);
    ASSERT_TRUE(opened) << error;
    const auto when = std::filesystem::last_write_time(path);
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(0x8F5);  // a byte of the disk label
        f.put('X');
    }
    std::filesystem::last_write_time(path, when);
    const std::vector<u8> theirs = readFile(path);
    const IntoImageResult r = opened->replace(0, renumbered(opened->catalogue.entries[0].program, 100));
    EXPECT_EQ(r.status, IntoImageStatus::Refused);
    EXPECT_EQ(r.error, "it changed on disk since it was opened");
    EXPECT_EQ(readFile(path), theirs);
}

}  // namespace
