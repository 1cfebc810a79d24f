// The ZX81's BASIC as a Dialect: its character set and keywords
// (zx81_chars.h), NEWLINE ending each line, numbers behind 0x7E, one
// statement to a line, keywords listed by name in strings and REMs alike.
#include <algorithm>
#include <cstring>

#include "basic/dialect.h"
#include "basic/variables.h"
#include "basic/zx81_chars.h"

namespace {

// A byte that is never text in a ZX81 line, for the bytes it has no use
// for (the statement separator, comment and integer marks).
constexpr u8 kNone = 0x43;
constexpr u8 kFirstStatement = 0xE1;  // LPRINT .. COPY begin statements
constexpr u8 kLlist = 0xE2;
constexpr u8 kList = 0xF0;
constexpr u8 kRun = 0xF7;
constexpr u8 kSave = 0xF8;

Token tokenOf(const char* name, u8 code) {
    Token t{};
    std::strncpy(t.name, name, sizeof t.name - 1);
    t.type = code >= kFirstStatement ? 1 : 0;
    return t;
}

Dialect makeZx81() {
    Dialect d{.id = DialectId::Zx81, .name = "ZX81", .tag = "ZX81", .option = "zx81"};
    for (int code = 0; code < 256; ++code) {
        const u8 b = static_cast<u8>(code);
        const zx81::Character c = zx81::character(b);
        if (c.display != 0) {
            d.classes[b] = kTextByte;
            d.display[b] = c.display;
            d.inverse[b] = c.inverse;
            d.ascii[b] = c.inverse ? 0 : zx81::asciiOf(b);
        } else if (const char* name = b == zx81::kQuoteImage ? "\"\"" : zx81::keywordName(b)) {
            d.classes[b] = kKeywordByte;
            d.keywords[b] = tokenOf(name, b);
        } else {
            d.classes[b] = kOtherByte;
        }
        d.typeableInRem[b] = d.classes[b] == kTextByte || d.classes[b] == kKeywordByte;
    }
    d.classes[zx81::kNumberMarker] = kNumberByte;
    d.firstKeyword = zx81::kFirstKeyword;
    d.keywordsInTextFrom = 0;
    d.strictKeywordPlaces = false;
    d.trdosRem = false;
    d.keywordsInComments = true;
    d.spectrumCharacters = false;
    d.enter = zx81::kNewline;
    d.numberMarker = zx81::kNumberMarker;
    d.numberBytes = 5;
    d.rem = zx81::kRem;
    d.quote = zx81::kQuote;
    d.colon = kNone;
    d.commentMark = kNone;
    d.integerMark = kNone;
    d.codes = KeywordCodes{.then = zx81::kThen, .bin = kNone, .val = zx81::kVal, .usr = zx81::kUsr, .line = kNone,
                           .save = kSave, .lineTargets = {kLlist, zx81::kGoto, zx81::kGoto, zx81::kGosub, kList, kRun}};
    d.variables = &kZx81Variables;
    return d;
}

}  // namespace

const Dialect& zx81Basic() {
    static const Dialect d = makeZx81();
    return d;
}
