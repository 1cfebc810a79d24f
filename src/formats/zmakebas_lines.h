// The lines of a zmakebas text without their ends: a line ending with a
// backslash is joined with the next, as zmakebas joins them ("#" comment
// lines are never joined), unless `join` is false. Each keeps the number
// of its first text line, for messages.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

struct TextLine {
    std::string_view text;
    std::string joined;  // when lines were joined
    std::size_t number;

    std::string_view content() const { return joined.empty() ? text : std::string_view(joined); }
};

inline std::vector<TextLine> textLines(std::string_view all, bool join = true) {
    std::vector<TextLine> lines;
    std::size_t number = 0;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = std::min(all.find('\n', at), all.size());
        std::string_view line = all.substr(at, end - at);
        if (line.ends_with('\r')) line.remove_suffix(1);
        ++number;
        if (join && !lines.empty() && !lines.back().text.starts_with('#') && lines.back().content().ends_with('\\')) {
            TextLine& last = lines.back();
            std::string joined(last.content());
            joined.pop_back();
            last.joined = joined + std::string(line);
        } else {
            lines.push_back({line, {}, number});
        }
        at = end + 1;
    }
    return lines;
}

inline bool isBlankText(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

inline std::string_view trimmedStart(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}
