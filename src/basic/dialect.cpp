#include "basic/dialect.h"

#include "basic/variables.h"

namespace {

constexpr u8 kFirst48Keyword = 165;
constexpr u8 kFirst128Keyword = 163;

// What the 48K and the 128K share: every byte but the keywords below 165.
Dialect sinclairBasic(DialectId id, std::string_view name, std::string_view option) {
    Dialect d{.id = id, .name = name, .option = option};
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
    d.codes = KeywordCodes{.then = 203, .bin = 196, .val = 176, .usr = 192, .line = 202, .save = 248,
                           .lineTargets = {225, 229, 236, 237, 240, 247}};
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

const Dialect* findDialect(DialectId id) {
    switch (id) {
        case DialectId::Spectrum48: return &spectrum48();
        case DialectId::Spectrum128: return &spectrum128();
        case DialectId::Zx81: return &zx81Basic();
        default: return nullptr;
    }
}

std::optional<DialectId> dialectIdNamed(std::string_view option) {
    constexpr std::pair<std::string_view, DialectId> kNames[] = {
        {"48", DialectId::Spectrum48}, {"128", DialectId::Spectrum128}, {"next", DialectId::Next}, {"zx81", DialectId::Zx81}};
    for (const auto& [word, id] : kNames)
        if (word == option) return id;
    return std::nullopt;
}
