// Bytes 163 and 164 in a printed listing: the 128K's keywords SPECTRUM and
// PLAY when the program says so, otherwise as the 48K shows them; in
// strings and comments, and beside the other display switches.
#include <gtest/gtest.h>

#include "app/options.h"
#include "app/screenless.h"
#include "export/print.h"

namespace {

// 10 <body>; the body's last byte is ENTER.
Program programOf(std::vector<u8> body, bool keywords128) {
    Program p;
    body.insert(body.begin(), {0, 10, static_cast<u8>(body.size()), 0});
    p.basic = std::move(body);
    p.dialect = keywords128 ? &spectrum128() : &spectrum48();
    return p;
}

TEST(Keywords128, OnlyTheProgramsChoiceMakesThemKeywords) {
    struct Case {
        std::vector<u8> body;
        bool keywords128;
        bool spectrumChars;
        const char* printed;
    };
    const Case cases[] = {
        {{0xA3, 13}, true, false, "   10 SPECTRUM \n"},
        {{0xA4, '"', 'a', '"', 13}, true, false, "   10 PLAY \"a\"\n"},
        {{0xA3, 13}, false, false, "   10 [163]\n"},
        {{0xA3, 13}, true, true, "   10 SPECTRUM \n"},
        {{0xEA, 0xA4, 13}, true, false, "   10 REM [164]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        DisplayFlags flags{.comments = true, .spectrumChars = c.spectrumChars};
        app::PrintedListing printed;
        app::listPrinted(programOf(c.body, c.keywords128), flags, app::Options{}, printed);
        std::string text;
        appendPrinted(printed.listing.list, nullptr, text);
        EXPECT_EQ(text, c.printed);
    }
}

}  // namespace
