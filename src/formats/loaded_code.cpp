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
constexpr u8 kScreen = 170;
constexpr std::size_t kNumberBytes = 5;
constexpr u16 kScreenAddress = 16384;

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

// The whole number the digits [begin, end) spell.
std::optional<u16> typedAddress(std::span<const u8> basic, std::size_t begin, std::size_t end) {
    constexpr std::size_t kMostDigits = 5;
    if (begin == end || end - begin > kMostDigits) return std::nullopt;
    unsigned value = 0;
    for (std::size_t k = begin; k < end; ++k) {
        if (!std::isdigit(basic[k])) return std::nullopt;
        value = value * 10 + (basic[k] - '0');
    }
    return wholeAddress(value);
}

// The address after CODE at `i`: digits with their hidden number, digits
// alone (behind a REM, where TR-DOS reads its commands, the Spectrum
// stores none), or VAL "digits".
std::optional<u16> addressAt(std::span<const u8> basic, std::size_t i) {
    i = skipSpaces(basic, i);
    if (i < basic.size() && basic[i] == kVal) {
        const std::size_t open = skipSpaces(basic, i + 1);
        if (open >= basic.size() || basic[open] != kQuote) return std::nullopt;
        const std::optional<std::size_t> close = closingQuote(basic, open);
        if (!close) return std::nullopt;
        return typedAddress(basic, open + 1, *close);
    }
    const std::size_t digits = i;
    while (i < basic.size() && (std::isdigit(basic[i]) || basic[i] == '.')) ++i;
    if (i >= basic.size() || basic[i] != spectrum().numberMarker) {
        // Digits that run on into a letter (1e4) are no plain address.
        if (i < basic.size() && std::isalpha(basic[i])) return std::nullopt;
        return typedAddress(basic, digits, i);
    }
    if (i + kNumberBytes >= basic.size()) return std::nullopt;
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

// A tape block a SCREEN$ load can take: the bitmap, with its attributes
// or some of them.
bool screenSized(const CatalogueEntry& e) {
    constexpr std::size_t kBitmap = 6144, kScreen = 6912;
    return e.code.size() >= kBitmap && e.code.size() <= kScreen;
}

// The entry `load` takes: on a tape the next code block from `from` that
// no other load has `taken` (named so, when the LOAD names one; for a
// SCREEN$, one of a screen's size); elsewhere the code file of that name,
// the same case first.
std::optional<std::size_t> fileFor(const Catalogue& catalogue, const CodeLoad& load, std::size_t program,
                                   std::size_t from, const std::vector<bool>& taken) {
    const auto& entries = catalogue.entries;
    const auto sameMember = [&](std::size_t i) { return entries[i].member == entries[program].member; };
    if (catalogue.kind == InputKind::Tape) {
        for (std::size_t i = from; i < entries.size(); ++i)
            if (isCode(entries[i]) && sameMember(i) && !taken[i] && (!load.screen || screenSized(entries[i])) &&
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

// The statements of one line's body, which starts at offset `base` of the
// program.
void loadsInLine(std::span<const u8> basic, std::size_t base, std::vector<CodeLoad>& loads) {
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
        const std::size_t kind = skipSpaces(basic, *close + 1);
        const std::size_t load = i;
        i = *close;
        if (kind >= basic.size() || (basic[kind] != kCode && basic[kind] != kScreen)) continue;
        const bool screen = basic[kind] == kScreen;
        loads.push_back({shownName(basic.subspan(open + 1, *close - open - 1)),
                         screen ? std::optional<u16>(kScreenAddress) : addressAt(basic, kind + 1), screen, base + load});
    }
}

}  // namespace

std::vector<CodeLoad> codeLoads(std::span<const u8> basic) {
    constexpr std::size_t kLineHead = 4;
    std::vector<CodeLoad> loads;
    for (std::size_t at = 0; basic.size() - at > kLineHead;) {
        const std::size_t length = std::min<std::size_t>(basic[at + 2] | basic[at + 3] << 8, basic.size() - at - kLineHead);
        loadsInLine(basic.subspan(at + kLineHead, length), at + kLineHead, loads);
        at += kLineHead + length;
    }
    return loads;
}

namespace {

// The entries the loads of program `p` take. A tape is read in the
// program's order, which need not be the order it runs in (a SCREEN$
// loaded by a subroutine written before the CODE loads that run first), so
// the SCREEN$ loads take the screens first and the CODE loads the code
// blocks they leave.
std::vector<std::optional<std::size_t>> filesLoaded(const Catalogue& catalogue, std::size_t p,
                                                    std::span<const CodeLoad> loads) {
    std::vector<std::optional<std::size_t>> found(loads.size());
    std::vector<bool> taken(catalogue.entries.size());
    for (const bool screens : {true, false}) {
        std::size_t from = p + 1;
        for (std::size_t k = 0; k < loads.size(); ++k) {
            if (loads[k].screen != screens) continue;
            found[k] = fileFor(catalogue, loads[k], p, from, taken);
            if (!found[k]) continue;
            taken[*found[k]] = true;
            from = *found[k] + 1;
        }
    }
    return found;
}

}  // namespace

void attachLoadedCode(Catalogue& catalogue) {
    for (std::size_t p = 0; p < catalogue.entries.size(); ++p) {
        if (!catalogue.entries[p].isBasic) continue;
        Program& program = catalogue.entries[p].program;
        program.codeFiles.clear();
        program.screensLoaded.clear();
        const std::vector<CodeLoad> loads = codeLoads(program.basic);
        const std::vector<std::optional<std::size_t>> found = filesLoaded(catalogue, p, loads);
        for (std::size_t k = 0; k < loads.size(); ++k) {
            if (!found[k]) continue;
            const CodeLoad& load = loads[k];
            const CatalogueEntry& file = catalogue.entries[*found[k]];
            (load.screen ? program.screensLoaded : program.codeFiles)
                .push_back({unpaddedName(file), load.address.value_or(*file.codeStart), file.code, load.name, load.at});
        }
    }
}

std::vector<std::optional<std::size_t>> loadPlaces(const Program& program, bool screens) {
    const std::vector<Program::CodeFile>& files = screens ? program.screensLoaded : program.codeFiles;
    const std::vector<CodeLoad> loads = codeLoads(program.basic);
    std::vector<std::optional<std::size_t>> places;
    std::size_t next = 0;
    for (const Program::CodeFile& file : files) {
        std::size_t k = next;
        while (k < loads.size() && (loads[k].screen != screens || loads[k].name != file.loadName)) ++k;
        if (k < loads.size()) {
            places.push_back(loads[k].at);
            next = k + 1;
        } else {
            places.push_back(std::nullopt);
        }
    }
    return places;
}
