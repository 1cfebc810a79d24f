// Following the program's jumps in the viewer: the line-number targets of
// GO TO, GO SUB, RUN, RESTORE, LIST, LLIST and SAVE ... LINE, where each
// one stands in the decoded text, the one selected, and the places left by
// following one, to come back to.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/listing_model.h"
#include "analysis/machine_code.h"
#include "analysis/references.h"
#include "basic/search.h"

// Where the reader was before a jump: the top listing row as a place in
// the decoded text (so that it survives a new width or new switches), and
// the target that was selected there.
struct Place {
    TextPos top;
    std::optional<std::size_t> selected;
};

struct Jumps {
    // Places kept to come back to; the oldest goes first.
    static constexpr std::size_t kHistoryDepth = 64;

    explicit Jumps(const ListingModel& model)
        : xref(model.xref), spots(model.spots), usr(model.usr), usrSpots(model.usrSpots) {}

    // The listing model's references, and for every one the characters of
    // its target in the decoded text (length 0: not shown, never selected).
    const CrossReferences& xref;
    const std::vector<Match>& spots;
    // The model's literal USR calls, and where each one's address stands in
    // the decoded text: they are selected and followed as the references
    // are, numbered behind them.
    const std::vector<UsrCall>& usr;
    const std::vector<Match>& usrSpots;
    // The reference (or USR call) selected with Tab, if any.
    std::optional<std::size_t> selected;

    std::size_t spotCount() const { return spots.size() + usrSpots.size(); }
    const Match& spot(std::size_t index) const {
        return index < spots.size() ? spots[index] : usrSpots[index - spots.size()];
    }
    // The USR call selected, if the selection is one.
    const UsrCall* selectedUsr() const {
        return selected && *selected >= spots.size() ? &usr[*selected - spots.size()] : nullptr;
    }
    std::vector<Place> history;

    void remember(Place place);
    std::optional<Place> takeBack();
};

// What following `reference` says on the notice row: the hidden number
// when it differs from the digits, a missing line and where the machine
// goes on instead, a computed target; empty for a plain jump to a line
// that exists.
std::string followNotice(const Reference& reference, const std::vector<u16>& lineNumbers);

// The target as the listing writes it: "300" or "VAL "300"" ("..." for an
// expression, whose text the references do not keep).
std::string targetText(const Reference& reference);
