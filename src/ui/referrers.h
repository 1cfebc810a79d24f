// The window of the lines that refer to a line: one row per reference
// that lands on it, from which Enter goes to the referring line.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "analysis/references.h"
#include "config/palette.h"
#include "ui/choice_list.h"

namespace ui {

// `indices` index `xref.references`; `chosen` gets the one Enter or a
// click chooses (an index of `xref.references`).
std::unique_ptr<Screen> referrersWindow(const CrossReferences& xref, std::span<const std::size_t> indices, u16 line,
                                        const Palette& palette, Then<std::size_t> chosen);

std::span<const Command<ChoiceList>> referrerCommands();

// A row of the window: "  120:2  GO TO 300", and where the line is
// missing what the machine does instead.
std::string referrerRow(const Reference& reference);

}  // namespace ui
