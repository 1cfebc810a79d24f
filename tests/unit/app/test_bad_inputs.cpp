// Hostile and damaged inputs through the whole start-up path: each ends with
// a clear message or a correct view, never a hang or a crash.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "console/driver.h"
#include "formats/hobeta.h"
#include "viewer_harness.h"

using namespace harness;
using conio::kEsc;

namespace {

enum class Expect { View, Message };

struct BadInput {
    const char* what;
    std::string path;  // the file to open
    Expect expect;
    std::string message;    // for Message: the whole output, %s = path
    std::string firstRow;   // for View: start of the first listing row
};

std::string pathFor(const char* name, const std::vector<u8>& bytes) { return writeTemp(name, bytes); }

std::vector<u8> concat(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<BadInput> cases() {
    const std::vector<u8> ok = printLine(10, "\"ok\"");
    const std::vector<u8> okFile = hobetaFile(ok);
    std::vector<u8> huge = okFile;
    huge.resize(300 * 1024, 0xE5);  // far more than a header can describe
    std::vector<u8> pastEnd = hobetaFile(ok);
    pastEnd[9] = 0xFF;  // start and length claim 65535 bytes
    pastEnd[10] = 0xFF;
    pastEnd[11] = 0xFF;
    pastEnd[12] = 0xFF;
    {
        u8 raw[17];
        std::copy(pastEnd.begin(), pastEnd.begin() + 17, raw);
        HoHdr h = decodeHeader(raw);
        h.checkSum = checkSum(h);
        encodeHeader(h, raw);
        std::copy(raw, raw + 17, pastEnd.begin());
    }
    std::filesystem::path fifo = std::filesystem::path(testing::TempDir()) / "kelmot-fifo";
    std::filesystem::remove(fifo);
    mkfifo(fifo.c_str(), 0600);

    return {
        {"directory", testing::TempDir(), Expect::Message, "Can't open file %s\n", ""},
        {"fifo without a writer", fifo.string(), Expect::Message, "%s isn't HoBeta Basic file\n", ""},
        {"unreadable", "/proc/self/mem", Expect::Message, "Can't open file %s\n", ""},
        {"endless device", "/dev/zero", Expect::Message, "%s isn't HoBeta Basic file\n", ""},
        {"empty file", pathFor("empty", {}), Expect::Message, "%s isn't HoBeta Basic file\n", ""},
        {"half a header", pathFor("half", std::vector<u8>(okFile.begin(), okFile.begin() + 9)),
         Expect::Message, "%s isn't HoBeta Basic file\n", ""},
        {"far larger than 64 KB", pathFor("huge", huge), Expect::View, "", "   10 PRINT \"ok\""},
        {"sizes past the end", pathFor("pastend", pastEnd), Expect::View, "", "   10 PRINT \"ok\""},
        {"cut inside a line header", pathFor("cuthdr", hobetaFile(concat({ok, {0x00, 0x14, 0x05}}))),
         Expect::View, "", "   10 PRINT \"ok\""},
        {"cut inside a control code", pathFor("cutctl", hobetaFile(concat({ok, {0x00, 0x14, 0x09, 0x00, 0xF5, 0x16, 0x01}}))),
         Expect::View, "", "   10 PRINT \"ok\""},
        {"cut inside a number",
         pathFor("cutnum", hobetaFile(concat({ok, {0x00, 0x14, 0x09, 0x00, 0xF5, 0x31, 0x0E, 0x00, 0x00}}))),
         Expect::View, "", "   10 PRINT \"ok\""},
        {"length 0", pathFor("len0", hobetaFile(concat({basicLine(5, {}), ok}))), Expect::View, "", "    5 "},
        {"length 1", pathFor("len1", hobetaFile(concat({{0x00, 0x05, 0x01, 0x00}, ok}))), Expect::View, "", "    5 "},
        {"length 65535", pathFor("len65535", hobetaFile(concat({{0x00, 0x05, 0xFF, 0xFF}, ok}))), Expect::View, "",
         "    5 "},
    };
}

TEST(BadInputs, ClearMessageOrCorrectView) {
    for (const BadInput& c : cases()) {
        std::string cfg = writeTemp("cfg", std::vector<u8>(kTestConfig.begin(), kTestConfig.end()));
        ViewerRun run = runWithArgs({cfg, c.path}, {conio::kEnd, conio::kPgUp, conio::kF3, conio::kF4, conio::kF8, kEsc});
        if (c.expect == Expect::Message) {
            std::string msg = c.message;
            msg.replace(msg.find("%s"), 2, c.path);
            EXPECT_EQ(run.out, msg) << c.what;
            EXPECT_EQ(run.status, 1) << c.what;
        } else {
            EXPECT_EQ(run.status, 0) << c.what << ": " << run.out;
            ASSERT_FALSE(run.frames.empty()) << c.what;
            EXPECT_EQ(run.frames.front().row(2).substr(0, c.firstRow.size()), c.firstRow) << c.what;
        }
    }
}

}  // namespace
