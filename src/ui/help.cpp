#include "ui/help.h"

#include "ui/credits.h"
#include "ui/listing_commands.h"
#include "ui/message_window.h"
#include "ui/view.h"
#include "version.h"

namespace ui {

namespace {

// The About window: 61 by 19, its corner 30 columns left of and 9 rows
// above the screen's middle, a separator under the credits.
constexpr int kWidth = 61;
constexpr int kHeight = 19;
constexpr int kSeparatorRow = 6;
constexpr int kKeyColumn = 5;
constexpr int kFirstKeyRow = 8;

// Centred between the frame sides (columns 1 and kWidth + 1).
WinText centred(int row, const std::string& text) {
    return {(kWidth + 1 - static_cast<int>(text.size())) / 2, row, text};
}

// The window of the other keys: two columns of lines, each column's text
// one blank in from the frame or from the column before.
constexpr int kMoreColumnWidth = 35;
constexpr int kMoreFirstColumn = 3;
constexpr int kMoreSecondColumn = kMoreFirstColumn + kMoreColumnWidth + 3;
constexpr int kMoreWidth = kMoreSecondColumn + kMoreColumnWidth;  // a blank before the right side

}  // namespace

std::vector<std::string> keyReference() {
    std::vector<std::string> lines;
    for (const CommandInfo& c : infosOf(listingCommands()))
        if (c.about) lines.emplace_back(c.about);
    lines.emplace_back("Left mouse button - scroll text or as Fn key (in keybar)");
    lines.emplace_back("Right mouse button - as ESC key");
    return lines;
}

std::unique_ptr<Screen> helpWindow(const Palette& palette) {
    std::vector<WinText> texts = {
        centred(2, std::string("Kelmot, version ") + kVersion),
        centred(3, kCreditLine1),
        centred(4, kCreditLine2),
        centred(5, "This product is a freeware"),
        centred(7, "Keyboard reference"),
    };
    int row = kFirstKeyRow;
    for (const std::string& line : keyReference()) texts.push_back({kKeyColumn, row++, line});
    return std::make_unique<MessageWindow>(
        WinShape{kWidth, kHeight, kSeparatorRow, 30, 9, palette[Role::HelpWindow], " About "}, std::move(texts),
        palette);
}

std::vector<std::string> moreKeys() {
    std::vector<CommandInfo> lines = infosOf(listingCommands());
    // Not a key: what the mark before a line says, with the keys' texts.
    lines.push_back({{kDoubtfulMark}, 0, nullptr, "", nullptr, "a line read damaged"});
    return moreKeysLines(lines);
}

std::unique_ptr<Screen> moreKeysWindow(const Palette& palette) {
    const std::vector<std::string> lines = moreKeys();
    const int rows = static_cast<int>(lines.size() + 1) / 2;
    std::vector<WinText> texts;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        texts.push_back({i < rows ? kMoreFirstColumn : kMoreSecondColumn, 2 + i % rows, lines[i]});
    const int height = rows + 1;
    return std::make_unique<MessageWindow>(WinShape{kMoreWidth, height, 0, kMoreWidth / 2, height / 2,
                                                    palette[Role::HelpWindow], " More keys "},
                                           std::move(texts), palette);
}

}  // namespace ui
