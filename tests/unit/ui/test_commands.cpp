// The command tables against everything made from them or written about
// them: the key bars and their clicks, the help window, --help, the README
// and the manual page.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/usage.h"
#include "console/driver.h"
#include "ui/catalogue.h"
#include "ui/commands.h"
#include "ui/confirm.h"
#include "ui/credits.h"
#include "ui/disassembly_screen.h"
#include "ui/field_dialog.h"
#include "ui/help.h"
#include "ui/listing_commands.h"
#include "ui/message_window.h"
#include "ui/picture_screen.h"
#include "ui/referrers.h"
#include "viewer_harness.h"

using namespace conio;

namespace {

std::vector<ui::CommandInfo> listing() { return ui::infosOf(ui::listingCommands()); }
std::vector<ui::CommandInfo> catalogue() { return ui::infosOf(ui::catalogueCommands()); }
std::vector<ui::CommandInfo> referrers() { return ui::infosOf(ui::referrerCommands()); }

// Every key name of a table, as texts name them.
std::set<std::string> keyNames(const std::vector<ui::CommandInfo>& table) {
    std::set<std::string> names;
    for (const ui::CommandInfo& c : table)
        for (int k : c.keys)
            if (k != 0) names.insert(ui::keyName(k));
    return names;
}

TEST(CommandTables, KeyBarsAreTheOnesUsersKnow) {
    EXPECT_EQ(ui::listingKeyBar().line(),
              "\a1\bHelp  \a 2\bSaveAs\a 3\bCtrlCd\a 4\bRlNum \a 5\bGoTo  "
              "\a 6\b      \a 7\b      \a 8\bShREM \a 9\b      \a 10\bQuit  ");
    EXPECT_EQ(ui::catalogueKeyBar().line(), "\aEnter\bOpen  \a Esc\bQuit  \a 10\bQuit  ");
}

TEST(CommandTables, AClickOnTheListingBarIsTheFunctionKeyOfItsEightCells) {
    for (int x = 0; x < 90; ++x) EXPECT_EQ(ui::listingKeyBar().keyAt(x), x < 80 ? kF1 + x / 8 : 0) << x;
}

TEST(CommandTables, AClickOnTheCatalogueBarIsTheKeyDrawnThere) {
    // "Enter" "Open  " (11 cells), " Esc" "Quit  " (10), " 10" "Quit  " (9).
    struct Span {
        int from, to, key;
    };
    for (const Span& s : {Span{0, 11, kEnter}, Span{11, 21, kEsc}, Span{21, 30, kF10}, Span{30, 80, 0}})
        for (int x = s.from; x < s.to; ++x) EXPECT_EQ(ui::catalogueKeyBar().keyAt(x), s.key) << x;
}

TEST(CommandTables, NoKeyRunsTwoCommandsAndEveryButtonHasItsCommandsKey) {
    for (const auto& table : {listing(), catalogue(), referrers()}) {
        std::set<int> seen;
        std::set<int> slots;
        for (const ui::CommandInfo& c : table) {
            for (int k : c.keys) {
                if (k != 0) {
                    EXPECT_TRUE(seen.insert(k).second) << ui::keyName(k) << " twice";
                }
            }
            if (c.slot == 0) continue;
            EXPECT_TRUE(slots.insert(c.slot).second) << "slot " << c.slot << " twice";
            EXPECT_NE(c.label, nullptr);
            EXPECT_TRUE(c.usage) << "slot " << c.slot;
        }
    }
    // Each button's cells give the key of the command in its slot.
    for (const ui::CommandInfo& c : listing()) {
        if (c.slot != 0) {
            EXPECT_EQ(ui::listingKeyBar().keyAt((c.slot - 1) * 8 + 4), c.keys[0]);
        }
    }
}

TEST(CommandTables, TheScreensShowTheTablesRows) {
    harness::ViewerRun run =
        harness::runViewer(harness::hobetaFile(harness::numberedProgram(3)), {kF1, kEsc, 'h', kEsc, kF10});
    ASSERT_GE(run.frames.size(), 5u);
    // The key bar as drawn: the table's line without its colour markers.
    std::string bar;
    for (char ch : ui::listingKeyBar().line())
        if (ch != '\a' && ch != '\b') bar += ch;
    EXPECT_EQ(run.frames[0].row(25).substr(0, bar.size()), bar);
    // The help window's keyboard reference, a line per row from window row 8
    // (screen row 10), from window column 5 (screen column 14): the rows of
    // the table that have one, then the two pointer lines.
    const std::vector<std::string> lines = ui::keyReference();
    ASSERT_EQ(lines.size(), 12u);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(run.frames[1].row(10 + static_cast<int>(i)).substr(13, lines[i].size()), lines[i]);
    // h: the other keys, in two columns from window row 2 (screen row 4) at
    // window columns 3 and 41 (screen columns 4 and 42) of a frame from
    // screen column 2 to 78; a blank between each text and what follows.
    const std::vector<std::string> more = ui::moreKeys();
    const std::size_t rows = (more.size() + 1) / 2;
    const harness::Frame& window = run.frames[3];
    for (std::size_t i = 0; i < more.size(); ++i) {
        const int y = 4 + static_cast<int>(i % rows);
        const std::size_t x = i < rows ? 3 : 41;
        EXPECT_EQ(window.row(y).substr(x, more[i].size() + 1), more[i] + " ") << more[i];
        EXPECT_LE(more[i].size(), 35u) << more[i];
        EXPECT_EQ(window.at(78, y).ch, 0xBA);
    }
    EXPECT_EQ(window.row(3).substr(1, 2), "\xC9\xCD");
    EXPECT_EQ(window.row(4 + static_cast<int>(rows)).substr(1, 2), "\xC8\xCD");
}

// Every listing key that the About window does not name is in the window
// of the other keys, and h, which opens it, is the key the credit line names.
TEST(CommandTables, TheOtherKeysWindowHasEveryKeyTheAboutWindowLacks) {
    const std::vector<std::string> lines = ui::moreKeys();
    // The texts' column: the first behind a blank on every line.
    std::size_t column = 1;
    const auto startsText = [&](const std::string& line) { return line[column - 1] == ' ' && line[column] != ' '; };
    while (column < 40 && !std::all_of(lines.begin(), lines.end(), startsText)) ++column;
    ASSERT_LT(column, 40u);
    std::set<std::string> shown;
    for (const std::string& line : lines) {
        std::istringstream words(line.substr(0, column));
        for (std::string key; words >> key;) shown.insert(key);
    }
    // What the About window's lines name.
    const std::set<std::string> about = {"F1", "F2", "F3", "F4", "F5", "F8"};
    for (const std::string& key : keyNames(listing()))
        if (!about.count(key)) {
            EXPECT_TRUE(shown.count(key)) << key;
        }
    EXPECT_TRUE(shown.count("h"));
    EXPECT_NE(std::string(kCreditLine2).find("h in the listing"), std::string::npos);
}

TEST(CommandTables, TheOtherKeysLinesLineUpTheirTexts) {
    const std::vector<ui::CommandInfo> commands = {
        {{kF1}, 1, "Help  ", "", "F1 - help"},
        {{'/', '?'}, 0, nullptr, "", nullptr, "find"},
        {{kBackTab}, 0, nullptr, "", nullptr, "back"},
        {{'n'}, 0, nullptr, ""},
    };
    EXPECT_EQ(ui::moreKeysLines(commands), (std::vector<std::string>{"/ ?       find", "Shift+Tab back"}));
}

TEST(CommandTables, KeysAreNamedAsTheKeyboardNamesThem) {
    const std::pair<int, const char*> names[] = {
        {kDelete, "Delete"}, {kInsert, "Insert"}, {kBackTab, "Shift+Tab"}, {kF10, "F10"},
        {kPgDn, "PgDn"},     {' ', "Space"},      {'j', "j"},              {kBackspace, "Backspace"},
    };
    for (const auto& [key, name] : names) EXPECT_EQ(ui::keyName(key), name) << key;
    // No screen has a key that texts would name by its code ("#339").
    for (const auto& table :
         {listing(), catalogue(), referrers(), ui::infosOf(ui::disassemblyCommands()), ui::infosOf(ui::pictureCommands()),
          ui::infosOf(ui::fieldCommands()), ui::infosOf(ui::confirmCommands()), ui::infosOf(ui::messageCommands())})
        for (const std::string& name : keyNames(table)) EXPECT_NE(name.front(), '#') << name;
}

TEST(CommandTables, HelpTextListsEveryCommandOfEveryScreen) {
    const std::string help = app::helpText();
    for (const auto& table : {listing(), catalogue(), referrers()}) {
        const std::string lines = ui::usageLines(table);
        EXPECT_NE(help.find(lines), std::string::npos) << lines;
        std::istringstream in(lines);
        std::size_t count = 0;
        for (std::string line; std::getline(in, line);) ++count;
        std::size_t withUsage = 0;
        for (const ui::CommandInfo& c : table) withUsage += c.usage != nullptr;
        EXPECT_EQ(count, withUsage);
        EXPECT_EQ(withUsage, table.size()) << "a command that --help does not name";
    }
}

std::string fileText(const std::string& relative) {
    std::ifstream in(std::string(KELMOT_SOURCE_DIR) + "/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `text` with every `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Splits "F10, Esc, q", "j / k", "/ and ?" into key names.
void addKeys(std::string text, std::set<std::string>& names) {
    for (const char* separator : {" and ", ", ", " / "}) text = replaced(text, separator, "\n");
    std::istringstream in(text);
    for (std::string name; std::getline(in, name);)
        if (!name.empty()) names.insert(name);
}

// Keys that the texts name besides the commands: Ctrl-C ends the program
// as a signal does.
const std::set<std::string> kNotCommands = {"Ctrl-C"};

void expectSameKeys(std::set<std::string> documented, const std::set<std::string>& commands, const char* where) {
    for (const std::string& k : kNotCommands) documented.erase(k);
    for (const std::string& k : commands) EXPECT_TRUE(documented.count(k)) << where << " lacks " << k;
    for (const std::string& k : documented) EXPECT_TRUE(commands.count(k)) << where << " names " << k;
}

TEST(CommandTables, ReadmeKeyTableNamesTheListingsKeys) {
    const std::string readme = fileText("README.md");
    const std::size_t at = readme.find("| Key | Does |");
    ASSERT_NE(at, std::string::npos);
    std::istringstream in(readme.substr(at));
    std::set<std::string> documented;
    std::string line;
    std::getline(in, line);  // heading
    std::getline(in, line);  // rule
    while (std::getline(in, line) && line.starts_with("| ")) addKeys(line.substr(2, line.find(" |", 2) - 2), documented);
    expectSameKeys(documented, keyNames(listing()), "README");
}

TEST(CommandTables, ManualKeysSectionNamesTheListingsKeys) {
    const std::string manual = fileText("doc/kelmot.1.in");
    const std::size_t from = manual.find(".SH KEYS");
    const std::size_t to = manual.find(".PP", from);
    ASSERT_NE(from, std::string::npos);
    std::istringstream in(manual.substr(from, to - from));
    std::set<std::string> documented;
    bool tag = false;
    for (std::string line; std::getline(in, line);) {
        if (tag) {
            // ".BR F10 \", \" Esc" or ".B F1": the names between the separators.
            line = line.substr(line.find(' ') + 1);
            line = replaced(replaced(line, "\\", ""), " \", \" ", ", ");
            addKeys(line, documented);
        }
        tag = line.starts_with(".TP");
    }
    expectSameKeys(documented, keyNames(listing()), "manual");
}

}  // namespace
