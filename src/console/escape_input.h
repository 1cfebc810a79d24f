// Input that starts with the Esc byte: a lone Esc, a pointer report in the
// SGR form (ESC [ < b ; x ; y M or m), or a sequence the terminal sends
// for a key we do not know (Alt+letter, ESC [ 99 ~, ...), which is read
// whole and dropped so that it never counts as Esc.
#pragma once

#include <optional>
#include <vector>

#include "console/driver.h"

namespace conio {

// Whether the characters that followed an Esc form a whole sequence (or
// can never become one and should be read no further).
bool escapeSequenceComplete(const std::vector<int>& after);

// What a whole sequence means: a pointer event (cell coordinates 0-based),
// or nothing for a sequence we do not know. `after` is never empty.
std::optional<Event> decodeEscapeSequence(const std::vector<int>& after);

// Longest sequence read; anything longer is dropped as unknown.
inline constexpr std::size_t kMaxEscapeSequence = 32;

}  // namespace conio
