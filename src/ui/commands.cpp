#include "ui/commands.h"

#include <algorithm>
#include <utility>

#include "console/driver.h"

namespace ui {

std::string keyName(int key) {
    using namespace conio;
    if (key >= kF1 && key <= kF10) return "F" + std::to_string(key - kF1 + 1);
    switch (key) {
        case kEsc: return "Esc";
        case kEnter: return "Enter";
        case kBackspace: return "Backspace";
        case kUp: return "Up";
        case kDown: return "Down";
        case kLeft: return "Left";
        case kRight: return "Right";
        case kPgUp: return "PgUp";
        case kPgDn: return "PgDn";
        case kHome: return "Home";
        case kEnd: return "End";
        case kInsert: return "Insert";
        case kDelete: return "Delete";
        case ' ': return "Space";
        case kTab: return "Tab";
        case kBackTab: return "Shift+Tab";
        default: break;
    }
    if (key > ' ' && key < 127) return std::string(1, static_cast<char>(key));
    return "#" + std::to_string(key);
}

namespace {

constexpr char kKeyMarker = 7;
constexpr char kLabelMarker = 8;
constexpr const char* kBlankLabel = "      ";

// On the bar a function key is its number.
std::string barName(int key) {
    if (key >= conio::kF1 && key <= conio::kF10) return std::to_string(key - conio::kF1 + 1);
    return keyName(key);
}

const CommandInfo* inSlot(const std::vector<CommandInfo>& commands, int slot) {
    for (const CommandInfo& c : commands)
        if (c.slot == slot) return &c;
    return nullptr;
}

}  // namespace

KeyBar::KeyBar(const std::vector<CommandInfo>& commands, int fixedSlots, int slotWidth) {
    int maxSlot = fixedSlots;
    for (const CommandInfo& c : commands) maxSlot = std::max(maxSlot, c.slot);
    int at = 0;
    for (int slot = 1; slot <= maxSlot; ++slot) {
        const CommandInfo* c = inSlot(commands, slot);
        if (!c && slot > fixedSlots) continue;
        // Blank function-key slots keep their key: F6 where nothing is on F6.
        const int key = c ? c->keys[0] : conio::kF1 + slot - 1;
        const std::string name = (buttons_.empty() ? "" : " ") + barName(key);
        const std::string label = c && c->label ? c->label : kBlankLabel;
        line_ += kKeyMarker + name + kLabelMarker + label;
        const int drawn = static_cast<int>(name.size() + label.size());
        const int width = fixedSlots > 0 ? slotWidth : drawn;
        buttons_.push_back({key, at, at + width});
        at += width;
    }
}

int KeyBar::keyAt(int x) const {
    for (const Button& b : buttons_)
        if (x >= b.from && x < b.to) return b.key;
    return 0;
}

std::string usageLines(const std::vector<CommandInfo>& commands) {
    constexpr std::size_t kKeyColumn = 16;
    std::string out;
    for (const CommandInfo& c : commands) {
        if (!c.usage) continue;
        std::string keys;
        for (int k : c.keys)
            if (k != 0) keys += (keys.empty() ? "" : ", ") + keyName(k);
        keys.resize(std::max(kKeyColumn - 2, keys.size() + 1), ' ');
        out += "  " + keys + c.usage + "\n";
    }
    return out;
}

std::vector<std::string> moreKeysLines(const std::vector<CommandInfo>& commands) {
    std::vector<std::pair<std::string, const char*>> rows;
    std::size_t keysWidth = 0;
    for (const CommandInfo& c : commands) {
        if (!c.more) continue;
        std::string keys;
        for (int k : c.keys)
            if (k != 0) keys += (keys.empty() ? "" : " ") + keyName(k);
        keysWidth = std::max(keysWidth, keys.size());
        rows.emplace_back(std::move(keys), c.more);
    }
    std::vector<std::string> lines;
    for (auto& [keys, text] : rows) {
        keys.resize(keysWidth + 1, ' ');
        lines.push_back(keys + text);
    }
    return lines;
}

}  // namespace ui
