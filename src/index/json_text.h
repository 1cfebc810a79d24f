// JSON strings for the index's answers: the text shown safely first (as
// everywhere), then quoted.
#pragma once

#include <string>
#include <string_view>

namespace archive {

// `text` as a JSON string, shown as a path is (control bytes and stray
// bytes as '?').
std::string jsonPath(std::string_view text);
// `text` (already safe to show) as a JSON string.
std::string jsonString(std::string_view text);

}  // namespace archive
