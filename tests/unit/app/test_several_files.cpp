// Several FILEs and directories for --print, --list and --find: headings
// that name the file, a failing file reported while the rest go on,
// directories walked with -r, and --find's lines and exit statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/exit_status.h"
#include "base/attr.h"
#include "container_helpers.h"
#include "export/print.h"
#include "viewer_harness.h"

using namespace harness;
namespace fs = std::filesystem;

namespace {

constexpr Process kPipe{.outIsTerminal = false};

std::vector<u8> twoLines(const std::string& first, const std::string& second) {
    std::vector<u8> p = printLine(10, first);
    const std::vector<u8> more = printLine(20, second);
    p.insert(p.end(), more.begin(), more.end());
    return p;
}

// A directory of its own holding two HoBeta files, a text file and a
// subdirectory with one more HoBeta file.
struct Tree {
    // As the walk names the files: no doubled slashes.
    std::string dir = (fs::path(testing::TempDir()) / "tree").lexically_normal().string();
    std::string a = dir + "/a.hobeta", b = dir + "/b.hobeta", text = dir + "/notes.txt", deep = dir + "/sub/c.hobeta";
    Tree() {
        fs::remove_all(dir);
        fs::create_directories(dir + "/sub");
        writeTemp("tree/a.hobeta", hobetaFile(twoLines("\"apple\"", "\"pear\""), "alpha"));
        writeTemp("tree/b.hobeta", hobetaFile(twoLines("\"plum\"", "\"APPLE pie\""), "beta"));
        writeTemp("tree/notes.txt", {'h', 'i', '\n'});
        writeTemp("tree/sub/c.hobeta", hobetaFile(twoLines("\"fig\"", "\"date\""), "gamma"));
    }
};

ViewerRun run(std::vector<std::string> args) {
    args.insert(args.begin(), testConfigPath());
    return runWithArgs(args, {}, 80, 25, kPipe);
}

}  // namespace

TEST(SeveralFiles, EachProgramUnderAHeadingNamingItsFileAndAFailureDoesNotStopTheRest) {
    const Tree tree;
    const std::string missing = tree.dir + "/missing.hobeta";
    const ViewerRun printed = run({"--print", tree.a, missing, tree.b});
    EXPECT_EQ(printed.status, kExitFailure);
    EXPECT_EQ(printed.err, "Can't open file " + missing + "\n");
    EXPECT_EQ(printed.out, "== " + tree.a + ": 1 alpha ==\n   10 PRINT \"apple\"\n   20 PRINT \"pear\"\n" +
                               "== " + tree.b + ": 1 beta ==\n   10 PRINT \"plum\"\n   20 PRINT \"APPLE pie\"\n");

    const ViewerRun listed = run({"--list", tree.a, tree.b});
    EXPECT_EQ(listed.status, kExitOk) << listed.err;
    EXPECT_EQ(listed.out.find("== " + tree.a + " ==\nHoBeta, 1 file\n"), 0u) << listed.out;
    EXPECT_NE(listed.out.find("== " + tree.b + " ==\nHoBeta, 1 file\n"), std::string::npos) << listed.out;

    // A second argument that names an existing file is a FILE; one that
    // does not is still the PROGRAM within the first.
    EXPECT_EQ(run({"--print", tree.a, tree.b}).status, kExitOk);
    EXPECT_EQ(run({"--print", tree.a, "alpha"}).out, "   10 PRINT \"apple\"\n   20 PRINT \"pear\"\n");

    // A web page holds one file's programs: several are refused, not
    // printed as text under an HTML name.
    const ViewerRun page = run({"--print", "--format=html", tree.a, tree.b});
    EXPECT_EQ(page.status, kExitUsage);
    EXPECT_EQ(page.out, "");
    EXPECT_EQ(page.err, "kelmot: --format=html makes the page of one FILE; see 'kelmot --help'\n");
}

TEST(SeveralFiles, DirectoriesAreWalkedWithRecursivePassingOverWhatIsNoSpectrumFile) {
    const Tree tree;
    const ViewerRun walked = run({"--print", "-r", tree.dir});
    EXPECT_EQ(walked.status, kExitOk);
    EXPECT_EQ(walked.err, "");
    const std::vector<std::string> order = {tree.a, tree.b, tree.deep};
    std::size_t at = 0;
    for (const std::string& file : order) {
        at = walked.out.find("== " + file + ": 1 ", at);
        EXPECT_NE(at, std::string::npos) << file << " missing or out of order in\n" << walked.out;
    }

    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {"a directory without -r", {"--print", tree.dir, tree.a},
         "kelmot: " + tree.dir + " is a directory (-r reads the files in it)\n"},
        {"a file named that is no Spectrum file", {"--print", "-r", tree.text, tree.a},
         tree.text + " isn't HoBeta Basic file\n"},
    };
    for (const Case& c : cases) {
        const ViewerRun r = run(c.args);
        EXPECT_EQ(r.status, kExitFailure) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        EXPECT_NE(r.out.find("PRINT \"apple\""), std::string::npos) << c.what;
    }
}

TEST(SeveralFiles, FindPrintsMatchingLinesAndExitsAsGrepDoes) {
    const Tree tree;
    const std::string missing = tree.dir + "/missing.hobeta";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    const Case cases[] = {
        {"any case", {"--find=apple", tree.a, tree.b}, kExitOk,
         tree.a + ":10: PRINT \"apple\"\n" + tree.b + ":20: PRINT \"APPLE pie\"\n"},
        {"keywords as their text", {"--find=print \"p", "-r", tree.dir}, kExitOk,
         tree.a + ":20: PRINT \"pear\"\n" + tree.b + ":10: PRINT \"plum\"\n"},
        {"a regular expression", {"-E", "--find=\"(fig|pl)", "-r", tree.dir}, kExitOk,
         tree.b + ":10: PRINT \"plum\"\n" + tree.deep + ":10: PRINT \"fig\"\n"},
        {"counts", {"--find=apple", "--count", tree.a, tree.deep}, kExitOk, tree.a + ":1\n" + tree.deep + ":0\n"},
        {"nothing matches", {"--find=banana", "-r", tree.dir}, kExitFailure, ""},
        {"a file fails", {"--find=apple", tree.a, missing}, kExitUsage, tree.a + ":10: PRINT \"apple\"\n"},
        {"a bad expression", {"-E", "--find=(", tree.a}, kExitUsage, ""},
        {"--count alone", {"--count", tree.a}, kExitUsage, ""},
    };
    for (const Case& c : cases) {
        const ViewerRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_EQ(r.err.empty(), c.status != kExitUsage) << c.what << ": " << r.err;
    }
}

TEST(SeveralFiles, FindMarksEachMatchUnderColour) {
    const Tree tree;
    const ViewerRun r = run({"--find=p", "--color=always", tree.a});
    ASSERT_EQ(r.status, kExitOk);
    // The test palette's text attribute (its first), reversed, around each
    // match, the keyword's letter included; the rest in the listing's colours.
    const std::string reversed = sgrFor(swapNibbles(kTestConfig[3]));
    const auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = r.out.find(text); at != std::string::npos; at = r.out.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(reversed + "p" + kSgrReset), 3u) << r.out;
    EXPECT_EQ(count(reversed + "P" + kSgrReset), 2u) << r.out;
    EXPECT_EQ(count(sgrFor(kTestConfig[4]) + "RINT "), 2u) << r.out;
}

TEST(SeveralFiles, FindReadsDeletedFilesOfADiskImage) {
    containers::fixtures();
    const std::string disk = containers::makeImage("trd", "find-deleted.trd", "-d 2 -n menu menu.raw -n listing listing.raw");
    const ViewerRun all = run({"--find=e", "--count", disk});
    EXPECT_EQ(all.status, kExitOk) << all.err;
    // The deleted file's name has lost its first letter, as TR-DOS marks it.
    EXPECT_NE(all.out.find(disk + ":menu:"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find(disk + ":?isting:"), std::string::npos) << all.out;
}
