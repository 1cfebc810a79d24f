#include "basic/dialect.h"

#include "basic/variables.h"

namespace {

constexpr u8 kFirst48Keyword = 165;
constexpr u8 kFirst128Keyword = 163;

// What the 48K and the 128K share: every byte but the keywords below 165.
Dialect sinclairBasic(DialectId id, std::string_view name, std::string_view option) {
    Dialect d{.id = id, .name = name, .tag = name, .option = option};
    for (int b = 0; b < 256; ++b) d.classes[b] = static_cast<u8>(getType(static_cast<u8>(b)));
    for (int code = kFirst48Keyword; code < 256; ++code) d.keywords[code] = tokenTable[code - kFirst48Keyword];
    d.firstKeyword = kFirst48Keyword;
    d.keywordsInTextFrom = kFirst48Keyword;
    d.strictKeywordPlaces = true;
    d.trdosRem = true;
    d.enter = 13;
    d.numberMarker = 14;
    d.numberBytes = 5;
    d.rem = 234;
    d.quote = '"';
    d.colon = ':';
    d.codes = KeywordCodes{.then = 203, .to = 204, .step = 205, .bin = 196, .val = 176, .usr = 192, .line = 202,
                           .save = 248, .let = 241, .forLoop = 235, .lineTargets = {225, 229, 236, 237, 240, 247}};
    for (int b = 0; b < 256; ++b) {
        d.display[b] = static_cast<u8>(b);
        d.ascii[b] = b >= 32 && b < 127 ? static_cast<char>(b) : 0;
        d.typeableInRem[b] = b >= 32;
    }
    d.variables = &kSpectrumVariables;
    return d;
}

Dialect make128() {
    Dialect d = sinclairBasic(DialectId::Spectrum128, "128K", "128");
    for (int code = kFirst128Keyword; code < kFirst48Keyword; ++code) {
        d.keywords[code] = tokens128[code - kFirst128Keyword];
        d.classes[code] = kKeywordByte;
    }
    // In strings and comments too, as the 128K lists them.
    d.keywordsInTextFrom = kFirst128Keyword;
    return d;
}

// NextBASIC's keywords below the 128K's, from 0x81 (those up to 0x86 came
// with NextBASIC 2.08); 0x83 is the IF of "ELSE IF".
constexpr u8 kFirstNextKeyword = 0x81;
constexpr Token kNextTokens[] = {
    {"TIME ", 0},    {"PRIVATE ", 1}, {"IF ", 1},      {"ENDIF", 1},    {"EXIT ", 1},    {"REF ", 0},
    {"PEEK$ ", 0},   {"REG ", 2},     {"DPOKE ", 1},   {"DPEEK ", 0},   {" MOD ", 0},    {"<<", 0},
    {">>", 0},       {"UNTIL ", 1},   {"ERROR ", 2},   {"ON ", 1},      {"DEFPROC ", 1}, {"ENDPROC ", 1},
    {"PROC ", 1},    {"LOCAL ", 1},   {"DRIVER ", 1},  {"WHILE ", 1},   {"REPEAT ", 1},  {"ELSE ", 1},
    {"REMOUNT ", 1}, {"BANK ", 2},    {"TILE ", 1},    {"LAYER ", 2},   {"PALETTE ", 2}, {"SPRITE ", 2},
    {"PWD ", 1},     {"CD ", 1},      {"MKDIR ", 1},   {"RMDIR ", 1},
};
static_assert(kFirstNextKeyword + std::size(kNextTokens) == kFirst128Keyword);

// NextBASIC: the 128K's keywords and its own below them. Those are
// characters (block graphics and UDGs) in strings and comments; keywords
// stand in any order its statements allow, a ';' where a statement starts
// is a comment, a '.' there a dot command, '%' starts an integer
// expression, whose digits need no hidden number, and '$' and '@' a
// hexadecimal and a binary number.
Dialect makeNext() {
    Dialect d = make128();
    d.id = DialectId::Next;
    d.name = "NextBASIC";
    d.tag = "Next";
    d.option = "next";
    for (std::size_t i = 0; i < std::size(kNextTokens); ++i) {
        d.keywords[kFirstNextKeyword + i] = kNextTokens[i];
        d.classes[kFirstNextKeyword + i] = kKeywordByte;
    }
    d.firstKeyword = kFirstNextKeyword;
    d.keywordsInTextFrom = kFirst48Keyword;
    d.strictKeywordPlaces = false;
    d.impliedLet = true;
    d.trdosRem = false;
    d.commentMark = ';';
    d.integerMark = '%';
    d.hexMark = '$';
    d.binaryMark = '@';
    d.dotCommandMark = '.';
    d.codes.proc = 0x93;
    d.codes.defproc = 0x91;
    d.codes.elseKeyword = 0x98;
    return d;
}

}  // namespace

std::string_view Dialect::keywordName(u8 b) const {
    std::string_view name = keywords[b].name;
    while (name.starts_with(' ')) name.remove_prefix(1);
    while (name.ends_with(' ')) name.remove_suffix(1);
    return name;
}

const Dialect& spectrum48() {
    static const Dialect d = sinclairBasic(DialectId::Spectrum48, "48K", "48");
    return d;
}

const Dialect& spectrum128() {
    static const Dialect d = make128();
    return d;
}

const Dialect& nextBasic() {
    static const Dialect d = makeNext();
    return d;
}

const Dialect* findDialect(DialectId id) {
    switch (id) {
        case DialectId::Spectrum48: return &spectrum48();
        case DialectId::Spectrum128: return &spectrum128();
        case DialectId::Next: return &nextBasic();
        case DialectId::Zx81: return &zx81Basic();
        default: return nullptr;
    }
}

std::vector<const Dialect*> allDialects() {
    return {&spectrum48(), &spectrum128(), &nextBasic(), &zx81Basic()};
}

std::optional<DialectId> dialectIdNamed(std::string_view option) {
    for (const Dialect* d : allDialects())
        if (d->option == option) return d->id;
    return std::nullopt;
}

std::string dialectOptions(std::string_view between, std::string_view last) {
    const std::vector<const Dialect*> all = allDialects();
    std::string text;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i > 0) text += i + 1 == all.size() ? last : between;
        text += all[i]->option;
    }
    return text;
}
