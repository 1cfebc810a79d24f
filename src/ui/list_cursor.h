// What every list window does with its rows: the catalogue, the window of
// referring lines, the window of messages. A cursor keeps the first row
// shown and, in a list rows are chosen from, the row selected, and moves
// them by rows and pages (a page keeps one row of overlap) with the
// selection kept in view; the wheel and a click on the window's key bar
// are answered alike, by the keys they stand for.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>

#include "console/driver.h"
#include "ui/commands.h"
#include "ui/screen.h"

namespace ui {

class ListCursor {
public:
    // Whether row `i` can be selected (the catalogue passes over files
    // that do not open); none: every row can.
    using Selectable = std::function<bool(std::size_t)>;

    // `choosing`: a row is selected and moved; otherwise only the view is.
    explicit ListCursor(bool choosing, std::size_t selected = 0, Selectable selectable = {})
        : choosing_(choosing), selected_(selected), selectable_(std::move(selectable)) {}

    // `count` rows, of which `shown` fit the window.
    void fit(std::size_t count, std::size_t shown);
    // The selection (or, in a list only read, the view) `steps` rows on
    // (back when negative), stopping at either end.
    Reaction moveBy(long steps);
    Reaction page(int pages) { return moveBy(static_cast<long>(pages) * pageRows()); }
    // To the first row or the last.
    Reaction toEnd(bool last) { return moveBy(last ? kFar : -kFar); }
    // Selects row `i` of the window's rows shown (from 0); false when no
    // row there can be.
    bool selectShown(std::size_t i);

    std::size_t selected() const { return selected_; }
    std::size_t first() const { return first_; }
    std::size_t shown() const { return shown_; }

private:
    static constexpr long kFar = 1L << 30;
    long pageRows() const { return std::max<long>(1, static_cast<long>(shown_) - 1); }
    bool canSelect(std::size_t i) const { return i < count_ && (!selectable_ || selectable_(i)); }
    void keepInView();

    bool choosing_;
    std::size_t selected_;
    Selectable selectable_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    std::size_t shown_ = 1;
};

// What a list's moving keys say they do in help: the row before, the
// next, a page back and on, the first and the last ("the program
// before", ...).
struct ListWords {
    const char* before;
    const char* next;
    const char* pageBack;
    const char* pageOn;
    const char* first;
    const char* last;
};

// The rows of those keys (Up or k, Down or j, PgUp or b, PgDn or Space,
// Home or g, End or G) for a screen S with a list().
template <class S>
constexpr std::array<Command<S>, 6> listMoveRows(const ListWords& w) {
    using namespace conio;
    return {{
        {{{kUp, 'k'}, 0, nullptr, w.before}, [](S& s) { return s.list().moveBy(-1); }},
        {{{kDown, 'j'}, 0, nullptr, w.next}, [](S& s) { return s.list().moveBy(1); }},
        {{{kPgUp, 'b'}, 0, nullptr, w.pageBack}, [](S& s) { return s.list().page(-1); }},
        {{{kPgDn, ' '}, 0, nullptr, w.pageOn}, [](S& s) { return s.list().page(1); }},
        {{{kHome, 'g'}, 0, nullptr, w.first}, [](S& s) { return s.list().toEnd(false); }},
        {{{kEnd, 'G'}, 0, nullptr, w.last}, [](S& s) { return s.list().toEnd(true); }},
    }};
}

// `head`'s rows, then `tail`'s: a screen's own keys before its list's.
template <class S, std::size_t A, std::size_t B>
constexpr std::array<Command<S>, A + B> joinedRows(const std::array<Command<S>, A>& head,
                                                   const std::array<Command<S>, B>& tail) {
    std::array<Command<S>, A + B> all{};
    for (std::size_t i = 0; i < A; ++i) all[i] = head[i];
    for (std::size_t i = 0; i < B; ++i) all[A + i] = tail[i];
    return all;
}

// The key a pointer event stands for in a list window with `bar` on row
// `barRow` (0-based): the wheel, the cursor keys (Up or Down, `wheelRows`
// times); a click on the bar, its key. Nothing for other events, which
// the window answers itself.
struct ListKeys {
    int key = 0;
    int times = 0;
};
ListKeys listKeysOf(const Pointer& p, int barRow, const KeyBar& bar, int wheelRows = 1);

// Runs those keys on `screen` through its command table; nothing when the
// event stands for none.
template <class S>
std::optional<Reaction> answerListPointer(S& screen, std::span<const Command<S>> table, const Pointer& p, int barRow,
                                          const KeyBar& bar, int wheelRows = 1) {
    const ListKeys keys = listKeysOf(p, barRow, bar, wheelRows);
    if (keys.times == 0) return std::nullopt;
    Reaction last = Reaction::stay();
    for (int i = 0; i < keys.times; ++i) last = runCommand(table, screen, keys.key);
    return last;
}

}  // namespace ui
