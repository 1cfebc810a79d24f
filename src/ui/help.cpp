#include "ui/help.h"

#include <algorithm>

#include "ui/credits.h"
#include "ui/listing_commands.h"
#include "ui/message_window.h"
#include "version.h"

namespace ui {

namespace {

constexpr int kWidth = 61;
constexpr int kHeight = 20;
constexpr int kSeparatorRow = 6;
constexpr int kKeyColumn = 5;
constexpr int kFirstKeyRow = 8;
constexpr int kKeyRows = 13;  // what the window holds at its first height

// Centred between the frame sides (columns 1 and kWidth + 1).
WinText centred(int row, const std::string& text) {
    return {(kWidth + 1 - static_cast<int>(text.size())) / 2, row, text};
}

}  // namespace

std::vector<std::string> keyReference() {
    const std::vector<CommandInfo> commands = infosOf(listingCommands());
    std::vector<std::string> lines;
    for (const CommandInfo& c : commands)
        if (c.about) lines.emplace_back(c.about);
    lines.emplace_back("Left mouse button - scroll text or as Fn key (in keybar)");
    lines.emplace_back("Right mouse button - as ESC key");
    for (std::string& line : alsoLines(commands, kWidth - kKeyColumn - 1)) lines.push_back(std::move(line));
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
    // Grows downwards, then upwards, then downwards again by a row each for
    // a longer reference (the first row below takes the shadow onto the
    // key-bar row); the reference is kept short enough for the smallest
    // screen.
    const int extra = std::max(0, row - kFirstKeyRow - kKeyRows);
    return std::make_unique<MessageWindow>(
        WinShape{kWidth, kHeight + extra, kSeparatorRow, 30, 9 + extra / 2, palette[Role::HelpWindow], " About "},
        std::move(texts), palette);
}

}  // namespace ui
