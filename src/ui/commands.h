// Commands as rows of one table per screen: the keys that run a command,
// its key-bar button, its help texts and its action. The dispatch, the key
// bar and what a click on it means, the help window and the key list of
// --help are all made from these rows, so they cannot disagree.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "ui/screen.h"

namespace ui {

// What a command is, apart from what it does.
struct CommandInfo {
    std::array<int, 3> keys{};      // the keys that run it, the main one first; 0 unused
    int slot = 0;                   // its key-bar button (1 = leftmost), 0 for none
    const char* label = nullptr;    // the button's label
    const char* usage = nullptr;    // what it does, as --help says it
    const char* about = nullptr;    // its line in the help window (null: none of its own)
    const char* more = nullptr;     // what it does, in the window of the other keys (null: not there)
    bool wayOut = false;            // works while the terminal is too small
};

template <class S>
struct Command {
    CommandInfo info;
    Reaction (*act)(S&);
};

// The row whose keys include `key`, or null.
template <class S>
const Command<S>* commandFor(std::span<const Command<S>> table, int key) {
    for (const Command<S>& c : table)
        for (int k : c.info.keys)
            if (k != 0 && k == key) return &c;
    return nullptr;
}

// Runs the command of `key` on `screen`; nothing for a key without one.
template <class S>
Reaction runCommand(std::span<const Command<S>> table, S& screen, int key) {
    const Command<S>* c = commandFor(table, key);
    return c ? c->act(screen) : Reaction::stay();
}

// Whether `key` runs a command that works while the terminal is too small.
template <class S>
bool isWayOutIn(std::span<const Command<S>> table, int key) {
    const Command<S>* c = commandFor(table, key);
    return c && c->info.wayOut;
}

template <class S>
std::vector<CommandInfo> infosOf(std::span<const Command<S>> table) {
    std::vector<CommandInfo> out;
    for (const Command<S>& c : table) out.push_back(c.info);
    return out;
}

// How texts name a key: "F1", "Esc", "Enter", "PgDn", "Delete", "Space", "j".
std::string keyName(int key);

// The key bar of one screen: a button per command with a slot, in slot
// order. With `fixedSlots` (the listing's ten function keys), every slot up
// to it has a button, blank where no command has it, each counting
// `slotWidth` cells for a click; otherwise a click counts the cells a
// button is drawn on.
class KeyBar {
public:
    KeyBar(const std::vector<CommandInfo>& commands, int fixedSlots = 0, int slotWidth = 0);

    // The bar as a display line: per button, marker 7, the key's name,
    // marker 8, the label.
    const std::string& line() const { return line_; }
    // The key a click on column `x` (0-based) of the bar stands for; 0 for none.
    int keyAt(int x) const;

private:
    struct Button {
        int key;
        int from, to;  // cells a click counts, [from, to)
    };
    std::string line_;
    std::vector<Button> buttons_;
};

// The key list of --help for one screen: a line per command, its keys then
// what it does.
std::string usageLines(const std::vector<CommandInfo>& commands);

// The window of the other keys: per command with a `more` text, its keys
// then that text, the texts lined up one column behind the longest keys.
std::vector<std::string> moreKeysLines(const std::vector<CommandInfo>& commands);

}  // namespace ui
