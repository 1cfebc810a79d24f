// Find: the listing's part that looks for a text in the decoded program:
// what it looks for, which way, the match shown, the text it looks in,
// and the rows of its keys ('/', '?', 'n', 'N').
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "basic/search.h"
#include "config/palette.h"
#include "ui/commands.h"
#include "ui/screen.h"
#include "ui/viewer.h"

namespace ui {

class ListingScreen;

// The window that asks for the text ('/' forward, '?' backward).
// `text` gets what Enter takes.
std::unique_ptr<Screen> findDialog(const Palette& palette, bool forward, Then<const std::string&> text);

class Find {
public:
    // Looks for `text` afresh in the given direction.
    void start(Viewer& v, const std::string& text, bool forward);
    // Looks for the text again from the match shown (or the top line),
    // the same way or the other; brings a match into view; a failure or a
    // wrap leaves a notice. True when found.
    bool again(Viewer& v, bool sameDirection);
    // The match shown, if any.
    const Match* match() const { return match_ ? &*match_ : nullptr; }
    // The decoded text changed (switches, an edit): the match and the text
    // looked in are forgotten; the text looked for stays, for n and N.
    void forget() {
        indexReady_ = false;
        match_.reset();
    }

private:
    bool search(Viewer& v, bool forward);

    std::string text_;
    bool forward_ = true;
    std::optional<Match> match_;
    // Built when first needed.
    TextIndex index_;
    bool indexReady_ = false;
};

// The rows of find's keys, in the order help lists them.
std::span<const Command<ListingScreen>> findCommands();

}  // namespace ui
