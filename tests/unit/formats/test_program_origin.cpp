// Where a program stood in memory, by its origin: TR-DOS files load it at
// 23867, tapes at 23755, a snapshot says it in its PROG; a snapshot also
// says where its machine stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/stop_state.h"
#include "container_helpers.h"
#include "formats/detect.h"
#include "snapshot_bytes.h"
#include "viewer_harness.h"

using namespace containers;

namespace {

Program onlyProgram(const OpenResult& r) {
    EXPECT_TRUE(r.catalogue) << r.error;
    if (r.catalogue)
        for (const CatalogueEntry& e : r.catalogue->entries)
            if (e.isBasic) return e.program;
    return {};
}

}  // namespace

TEST(ProgramOrigin, TrdosFilesStartAt23867AndTapesAt23755) {
    const std::string hobeta = writeFile("origin.hobeta", harness::hobetaFile(fixtures().menu));
    const struct {
        const char* what;
        std::string path;
        u16 prog;
    } cases[] = {
        {"HoBeta", hobeta, 23867},
        {".trd", makeImage("trd", "origin.trd", "-n menu menu.raw"), 23867},
        {".scl", makeImage("scl", "origin.scl", "-n menu menu.raw"), 23867},
        {".tap", fixtures().path("menu.tap"), 23755},
    };
    for (const auto& c : cases) {
        const Program p = onlyProgram(openContainer(c.path, {}));
        EXPECT_EQ(p.prog, c.prog) << c.what;
        EXPECT_FALSE(p.stop) << c.what << ": only a snapshot knows where it stopped";
    }
}

TEST(ProgramOrigin, ASnapshotGivesItsProgAndWhereItStopped) {
    const struct {
        unsigned prog;
        u16 line;
        u8 statement, errNr;
        const char* title;
        const char* heading;
    } cases[] = {
        {23755, 20, 2, 8, "AT 20:2  9 STOP statement", "Stopped at 20:2: 9 STOP statement"},
        {24000, 10, 1, 255, "AT 10:1", "Stopped at 10:1, no report"},
        {23867, 65534, 1, 20, "AT command:1  L BREAK into program", "Stopped at command:1: L BREAK into program"},
    };
    for (const auto& c : cases) {
        snapshots::Sna sna(c.prog, fixtures().menu);
        sna.state(c.line, c.statement, c.errNr);
        const Program p = onlyProgram(openContainerBytes(sna.bytes(), "state.sna", "state.sna", {}));
        EXPECT_EQ(p.prog, c.prog);
        EXPECT_EQ(p.basic, fixtures().menu);
        ASSERT_TRUE(p.stop);
        EXPECT_EQ(stopTitle(*p.stop), c.title);
        EXPECT_EQ(stopHeading(*p.stop), c.heading);
    }
}

TEST(ProgramOrigin, ReportsAreTheSpectrumsOwnTexts) {
    const struct {
        u8 errNr;
        const char* text;
    } cases[] = {{255, "0 OK"},          {0, "1 NEXT without FOR"}, {8, "9 STOP statement"},
                 {9, "A Invalid argument"}, {13, "E Out of DATA"},  {26, "R Tape loading error"},
                 {27, "report 28"},     {254, "report 255"}};
    for (const auto& c : cases) EXPECT_EQ(reportText(c.errNr), c.text) << unsigned{c.errNr};
}
