// The listing model: the decoded lines and the reading aids found in the
// same pass, which the viewer and the exporters read: where each target
// and USR address stands in the text, under every switch, and the row of
// the disassembly each USR call's code starts at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/listing_model.h"
#include "basic/search.h"
#include "container_helpers.h"
#include "formats/detect.h"
#include "spectrum_bytes.h"

using containers::concat;
using spectrum_bytes::chars;
using spectrum_bytes::line;
using spectrum_bytes::number;

namespace {

constexpr u8 kGoTo = 236, kGoSub = 237, kRun = 247, kVal = 176, kPrint = 245, kRandomize = 249, kUsr = 192,
             kRem = 234;

// The text `spot` covers, lower case.
std::string spotText(const ListingModel& model, const Match& spot) {
    TextIndex index;
    index.build(model.decoded);
    return std::string(index.line(spot.at.line).substr(spot.at.offset, spot.length));
}

// The heading of the disassembly area row `row` is in, and the row.
std::string rowOf(const ListingModel& model, std::size_t row) {
    std::size_t area = 0;
    while (area + 1 < model.code.firstRow.size() && model.code.firstRow[area + 1] <= row) ++area;
    return model.code.areas[area].heading + " | " + model.code.rows[row];
}

}  // namespace

TEST(ListingModel, EachTargetAndAddressIsWhereItsTextStandsWhateverTheSwitches) {
    // A hidden number that says otherwise, VAL, a statement behind a
    // string with a colon in it, a USR call by VAL.
    Program program;
    program.basic = concat({line(10, {{kPrint}, chars("\"a:b\":"), {kGoTo}, number(30)}),
                            line(20, {{kGoSub}, number("0", 30), chars(":"), {kRun, kVal}, chars("\"10\"")}),
                            line(30, {{kRandomize, kUsr}, number(32768), chars(":"), {kRandomize, kUsr, kVal},
                                      chars("\"40000\"")})});
    const std::vector<std::string> targets = {"30", "0", "val \"10\""}, addresses = {"32768", "val \"40000\""};
    for (const bool on : {false, true}) {
        for (const bool addresses_ : {false, true}) {
            SCOPED_TRACE(std::to_string(on) + std::to_string(addresses_));
            DisplayFlags flags{.numbers = on, .codes = on, .comments = on};
            if (addresses_) flags.addressesFrom = 23755;
            ListingModel model;
            model.build(program, flags, ListingModel::Aids{.places = true});
            ASSERT_EQ(model.spots.size(), targets.size());
            for (std::size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(spotText(model, model.spots[i]), targets[i]);
            ASSERT_EQ(model.usrSpots.size(), addresses.size());
            for (std::size_t i = 0; i < addresses.size(); ++i)
                EXPECT_EQ(spotText(model, model.usrSpots[i]), addresses[i]);
        }
    }
}

// What the printed text asks for, nothing; the lines are the same with or
// without the aids. A changed program forgotten is read again.
TEST(ListingModel, AidsAreFoundWhenAskedAndReadAgainAfterAChange) {
    Program program;
    program.basic = concat({line(10, {{kGoTo}, number(20)}), line(20, {{kPrint}, chars("1")})});
    ListingModel plain, aided;
    plain.build(program, {}, {});
    EXPECT_TRUE(plain.xref.references.empty());
    EXPECT_TRUE(plain.spots.empty());
    aided.build(program, {}, ListingModel::Aids{.places = true, .code = true});
    EXPECT_EQ(aided.decoded.stream(), plain.decoded.stream());
    ASSERT_EQ(aided.xref.references.size(), 1u);
    EXPECT_EQ(aided.xref.references[0].landing, 1u);
    EXPECT_TRUE(aided.code.rows.empty()) << "no code to disassemble";

    program.basic =
        concat({line(5, {{kRun}, number(20)}), line(10, {{kGoTo}, number(5)}), line(20, {{kPrint}, chars("1")})});
    aided.forget();
    aided.build(program, {}, ListingModel::Aids{.places = true});
    ASSERT_EQ(aided.xref.references.size(), 2u);
    EXPECT_EQ(aided.xref.references[1].landing, 0u);
    EXPECT_EQ(spotText(aided, aided.spots[1]), "5");
}

// A USR call's row: its label in the area that holds its code; none for
// the ROM. Of CODE files loaded over each other, the one loaded last
// before the call (else the last one: the program comes round to it).
TEST(ListingModel, EachUsrCallHasTheRowItsCodeStartsAt) {
    const std::vector<u8> help = {0x3E, 0x01, 0xC9};  // ld a,1 / ret
    std::vector<u8> game(1200, 0x00);                   // nops, then ret
    game.back() = 0xC9;
    const std::vector<u8> menu = containers::zmakebasProgram(
        "model-menu", "5 IF INKEY$=\"q\" THEN RANDOMIZE USR 28988\n10 LOAD \"help\" CODE 28988\n"
                      "20 RANDOMIZE USR 28988\n60 LOAD \"game\" CODE 28000\n70 RANDOMIZE USR 28000\n"
                      "80 RANDOMIZE USR 15619\n");
    const std::string raw = containers::writeFile("model-menu.raw", menu);
    const std::string path = containers::makeImage(
        "trd", "model-menu.trd",
        "-n menu '" + raw + "' -n help -t C '" + containers::writeFile("help.bin", help) + "' -n game -t C '" +
            containers::writeFile("game.bin", game) + "'");
    const OpenResult opened = openContainerBytes(containers::readFile(path), path, path);
    ASSERT_TRUE(opened.catalogue) << opened.error;
    Program rem;
    rem.basic = concat({line(5, {{kRandomize, kUsr}, number(23778)}), line(10, {{kRem, 0x3E, 0x02, 0xC9}})});
    const struct {
        const char* what;
        Program program;
        std::vector<std::string> rows;
    } cases[] = {
        {"code files", *opened.catalogue->program(0),
         {"CODE file \"game\": 1200 bytes at 28000 |             usr28988:",
          "CODE file \"help\": 3 bytes at 28988 |             usr28988:",
          "CODE file \"game\": 1200 bytes at 28000 |             usr28000:", "none"}},
        {"a REM", rem, {"Line 10 REM: 3 bytes at 23778 |             usr23778:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListingModel model;
        model.build(c.program, {}, ListingModel::Aids{.places = true, .code = true});
        std::vector<std::string> rows;
        for (const std::optional<std::size_t>& row : model.usrRows) rows.push_back(row ? rowOf(model, *row) : "none");
        EXPECT_EQ(rows, c.rows);
    }
}
