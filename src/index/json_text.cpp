/*
 * Quotes text as JSON, escaping quotes and backslashes; jsonPath passes it through shownPath
 * first.
 */
#include "index/json_text.h"

#include "base/shown.h"

namespace archive {

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // Without the cast, bytes from 0x80 up could be negative chars and turn into '?'.
        if (static_cast<unsigned char>(c) < 0x20) {
            out += '?';
            continue;
        }
        out += c;
    }
    return out + '"';
}

std::string jsonPath(std::string_view text) { return jsonString(shownPath(text)); }

}  // namespace archive
