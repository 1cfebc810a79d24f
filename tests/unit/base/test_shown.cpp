// Outside text in messages: whatever could steer a terminal is escaped,
// readable text in any language is not.
#include <gtest/gtest.h>

#include <string>

#include "base/shown.h"

namespace {

TEST(ShownText, EscapesControlsAndBrokenUtf8Only) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain name.hobeta", "plain name.hobeta"},
        {"\x1b[2J", "\\x1B[2J"},
        {"tab\there", "tab\\x09here"},
        {"line\nbreak\r", "line\\x0Abreak\\x0D"},
        {"del\x7f", "del\\x7F"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},                                 // é
        {"\xe2\x94\x80\xf0\x9f\x98\x80", "\xe2\x94\x80\xf0\x9f\x98\x80"},  // box line, emoji
        {"\xc2\x9b" "31m", "\\xC2\\x9B31m"},                            // C1 CSI as UTF-8
        {"\x9b" "31m", "\\x9B31m"},                                     // C1 CSI as a byte
        {"\xc3", "\\xC3"},                                              // cut sequence
        {"\xc0\xaf", "\\xC0\\xAF"},                                     // overlong '/'
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},                            // surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},                   // above U+10FFFF
        {std::string("nul\0in", 6), "nul\\x00in"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(shownText(text), shown) << shown;
}

}  // namespace
