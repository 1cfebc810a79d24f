// --xref through the whole program: the references of one program, of each
// program of a container after its heading, and nothing on the screen.
#include <gtest/gtest.h>

#include <string>

#include "analysis/references.h"
#include "analysis/xref_text.h"
#include "app/exit_status.h"
#include "container_helpers.h"
#include "viewer_harness.h"

using namespace harness;
using namespace std::string_literals;

namespace {

// 60 LET k$=INKEY$: IF k$="" THEN GO TO 60; 80 IF k$="2" THEN GO SUB 1000;
// 90 GO TO 20.
const char* const kMenuXref = "20: 90:1\n60: 60:3\n1000: 80:2\n";

TEST(XrefMode, PrintsTheReferencesInsteadOfOpeningTheView) {
    const std::string file = writeTemp("menu.hobeta", hobetaFile(containers::fixtures().menu));
    for (const bool terminal : {false, true}) {
        ViewerRun run = runWithArgs({testConfigPath(), "--xref", file}, {}, 80, 25,
                                    Process{.outIsTerminal = terminal});
        EXPECT_EQ(run.status, kExitOk);
        EXPECT_EQ(run.out, kMenuXref);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.frames.empty());
    }
}

TEST(XrefMode, OneHeadingPerProgramOfAContainer) {
    const std::string image = containers::makeImage("trd", "xref.trd", "-n menu menu.raw -n listing listing.raw");
    ViewerRun run = runWithArgs({testConfigPath(), "--xref", image}, {}, 80, 25, Process{.outIsTerminal = false});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.out, "== 1 menu ==\n"s + kMenuXref + "== 2 listing ==\n" +
                           xrefText(collectReferences(containers::fixtures().listing)));
}

}  // namespace
