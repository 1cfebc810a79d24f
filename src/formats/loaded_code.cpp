#include "formats/loaded_code.h"

#include <algorithm>
#include <cctype>

#include "basic/dialect.h"
#include "basic/numbers.h"
#include "basic/tokens.h"

namespace {

// LOAD "name" CODE is the Spectrum's: its line bytes are the same in
// every one of its BASICs.
const Dialect& spectrum() { return spectrum48(); }
constexpr u8 kQuote = '"';
constexpr u8 kLoad = 239;
constexpr u8 kCode = 175;
constexpr u8 kVal = 176;
constexpr std::size_t kNumberBytes = 5;

std::size_t skipSpaces(std::span<const u8> basic, std::size_t i) {
    while (i < basic.size() && basic[i] == ' ') ++i;
    return i;
}

// The closing quote of a string whose opening quote is at `open`.
std::optional<std::size_t> closingQuote(std::span<const u8> basic, std::size_t open) {
    for (std::size_t i = open + 1; i < basic.size() && basic[i] != spectrum().enter; ++i)
        if (basic[i] == kQuote) return i;
    return std::nullopt;
}

std::optional<u16> wholeAddress(double value) {
    if (!(value >= 0 && value < 65535.5)) return std::nullopt;
    return static_cast<u16>(value + 0.5);
}

// The address after CODE at `i`: digits with their hidden number, or
// VAL "digits".
std::optional<u16> addressAt(std::span<const u8> basic, std::size_t i) {
    i = skipSpaces(basic, i);
    if (i < basic.size() && basic[i] == kVal) {
        const std::size_t open = skipSpaces(basic, i + 1);
        if (open >= basic.size() || basic[open] != kQuote) return std::nullopt;
        const std::optional<std::size_t> close = closingQuote(basic, open);
        if (!close || *close == open + 1 || *close - open > 6) return std::nullopt;
        unsigned value = 0;
        for (std::size_t k = open + 1; k < *close; ++k) {
            if (!std::isdigit(basic[k])) return std::nullopt;
            value = value * 10 + (basic[k] - '0');
        }
        return wholeAddress(value);
    }
    while (i < basic.size() && (std::isdigit(basic[i]) || basic[i] == '.')) ++i;
    if (i + kNumberBytes >= basic.size() || basic[i] != spectrum().numberMarker) return std::nullopt;
    u8 bytes[kNumberBytes];
    std::copy_n(basic.begin() + static_cast<std::ptrdiff_t>(i + 1), kNumberBytes, bytes);
    return wholeAddress(storedValue(bytes));
}

bool sameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

// Trailing blanks left out, as catalogues pad names.
std::string unpadded(std::string name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

bool isCode(const CatalogueEntry& e) { return e.codeStart.has_value() && !e.code.empty(); }

// The entry `load` takes: on a tape the next code block from `from`
// (named so, when the LOAD names one); elsewhere the code file of that
// name, the same case first.
std::optional<std::size_t> fileFor(const Catalogue& catalogue, const CodeLoad& load, std::size_t program,
                                   std::size_t from) {
    const auto& entries = catalogue.entries;
    const auto sameMember = [&](std::size_t i) { return entries[i].member == entries[program].member; };
    if (catalogue.format == "tape") {
        for (std::size_t i = from; i < entries.size(); ++i)
            if (isCode(entries[i]) && sameMember(i) &&
                (load.name.empty() || unpadded(entries[i].name) == unpadded(load.name)))
                return i;
        return std::nullopt;
    }
    if (unpadded(load.name).empty()) return std::nullopt;
    for (const bool exact : {true, false})
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!isCode(entries[i]) || !sameMember(i)) continue;
            const std::string name = unpaddedName(entries[i]), wanted = unpadded(load.name);
            if (exact ? name == wanted : sameName(name, wanted)) return i;
        }
    return std::nullopt;
}

// The statements of one line's body.
void loadsInLine(std::span<const u8> basic, std::vector<CodeLoad>& loads) {
    bool inString = false;
    for (std::size_t i = 0; i < basic.size(); ++i) {
        const u8 b = basic[i];
        if (b == kQuote) inString = !inString;
        if (inString) continue;
        if (b == spectrum().numberMarker) i += kNumberBytes;
        if (b != kLoad) continue;
        const std::size_t open = skipSpaces(basic, i + 1);
        if (open >= basic.size() || basic[open] != kQuote) continue;
        const std::optional<std::size_t> close = closingQuote(basic, open);
        if (!close) continue;
        const std::size_t code = skipSpaces(basic, *close + 1);
        i = *close;
        if (code >= basic.size() || basic[code] != kCode) continue;
        loads.push_back({shownName(basic.subspan(open + 1, *close - open - 1)), addressAt(basic, code + 1)});
    }
}

}  // namespace

std::vector<CodeLoad> codeLoads(std::span<const u8> basic) {
    constexpr std::size_t kLineHead = 4;
    std::vector<CodeLoad> loads;
    for (std::size_t at = 0; basic.size() - at > kLineHead;) {
        const std::size_t length = std::min<std::size_t>(basic[at + 2] | basic[at + 3] << 8, basic.size() - at - kLineHead);
        loadsInLine(basic.subspan(at + kLineHead, length), loads);
        at += kLineHead + length;
    }
    return loads;
}

void attachLoadedCode(Catalogue& catalogue) {
    for (std::size_t p = 0; p < catalogue.entries.size(); ++p) {
        if (!catalogue.entries[p].isBasic) continue;
        std::vector<Program::CodeFile> files;
        std::size_t from = p + 1;
        for (const CodeLoad& load : codeLoads(catalogue.entries[p].program.basic)) {
            const std::optional<std::size_t> found = fileFor(catalogue, load, p, from);
            if (!found) continue;
            const CatalogueEntry& file = catalogue.entries[*found];
            files.push_back({unpaddedName(file), load.address.value_or(*file.codeStart), file.code});
            from = *found + 1;
        }
        catalogue.entries[p].program.codeFiles = std::move(files);
    }
}
