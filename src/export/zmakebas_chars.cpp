#include "export/zmakebas_chars.h"

#include <algorithm>
#include <cctype>

#include "basic/dialect.h"
#include "basic/spectrum_chars.h"

namespace zmb {

namespace {

using namespace spectrum_codes;

constexpr u8 kValString = 174;

// The quarter of a block character each bit lights: bit 0 top right, bit 1
// top left, bit 2 bottom right, bit 3 bottom left. zmakebas draws the two
// columns, each with ' ' (none), '\'' (top), '.' (bottom) or ':' (both).
char column(bool top, bool bottom) { return top ? (bottom ? ':' : '\'') : (bottom ? '.' : ' '); }

std::string blockDrawing(u8 b) {
    const int bits = b - kFirstBlock;
    return {'\\', column(bits & 2, bits & 8), column(bits & 1, bits & 4)};
}

}  // namespace

std::string keywordText(u8 code) {
    if (code == kValString) return numbered(code);
    return std::string(spectrum48().keywordName(code));
}

bool startsKeyword(std::string_view word) {
    const Dialect& basic = spectrum48();
    for (int code = basic.firstKeyword; code < 256; ++code) {
        const std::string_view name = basic.keywordName(static_cast<u8>(code));
        const std::size_t letters = static_cast<std::size_t>(
            std::find_if(name.begin(), name.end(), [](char c) { return !std::isalpha(static_cast<unsigned char>(c)); }) -
            name.begin());
        if (letters == 0 || letters != word.size()) continue;
        if (std::equal(word.begin(), word.end(), name.begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); }))
            return true;
    }
    return false;
}

std::string numbered(u8 b) { return "\\{" + std::to_string(b) + "}"; }

std::string charText(u8 b) {
    if (b == '\\' || b == '@') return {'\\', static_cast<char>(b)};
    if (b == kPound) return "`";
    if (b >= ' ' && b < kCopyright) return std::string(1, static_cast<char>(b));
    if (b == kCopyright) return "\\*";
    if (b >= kFirstBlock && b < kFirstUdg) return blockDrawing(b);
    if (b >= kFirstUdg && b <= kLastUdg) return {'\\', static_cast<char>('a' + (b - kFirstUdg))};
    return numbered(b);
}

}  // namespace zmb
