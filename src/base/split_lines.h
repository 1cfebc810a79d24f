// Text cut into its lines, as reading it line by line gives them: no line
// after a final newline, none at all for empty text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}
