#include "basic/audit.h"

#include <algorithm>
#include <array>

#include "basic/decoder.h"
#include "basic/numbers.h"

namespace {

constexpr std::size_t kMostNumberBytes = 5;
// How far back from the marker a literal is looked for. Longer runs of
// literal characters do not come from typed numbers; the bound keeps the
// look-back cheap on any bytes.
constexpr std::size_t kLongestLiteral = 128;

// Characters a literal as typed is made of. The number reader passes over
// spaces, so "1 000" reads as 1000.
bool isLiteralChar(u8 c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'E' || c == 'e' || c == '+' || c == '-' || c == ' ';
}

// Characters a variable name is made of: a literal cannot start right
// behind one ("a1e+5" is the name a1e plus 5).
bool isNameChar(u8 c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

struct Shown {
    std::string digits;
    std::optional<double> value;
};

// Program bytes [begin, end) as text, without spaces at either end.
std::string textOf(std::span<const u8> program, std::size_t begin, std::size_t end) {
    std::string text(program.begin() + static_cast<std::ptrdiff_t>(begin),
                     program.begin() + static_cast<std::ptrdiff_t>(end));
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// "BIN" and the 0/1 digits right before the marker; nullopt when the digits
// do not follow BIN.
std::optional<Shown> binBefore(std::span<const u8> program, u8 bin, std::size_t begin, std::size_t marker) {
    std::size_t start = marker;
    while (start > begin && (program[start - 1] == '0' || program[start - 1] == '1')) --start;
    if (start == begin || program[start - 1] != bin) return std::nullopt;
    const std::string bits = textOf(program, start, marker);
    return Shown{bits.empty() ? "BIN" : "BIN " + bits, readBinDigits(bits)};
}

// Where the run of characters that pass `belongs` ends, going back from
// the marker, but not before `begin` nor further than kLongestLiteral.
template <typename Belongs>
std::size_t runStart(std::span<const u8> program, std::size_t begin, std::size_t marker, Belongs belongs) {
    std::size_t start = marker;
    const std::size_t limit = marker - std::min(marker - begin, kLongestLiteral);
    while (start > limit && belongs(program[start - 1])) --start;
    return start;
}

// The longest decimal literal that ends at the marker (spaces aside) and does
// not start inside a name or another literal; else the letters, digits and
// literal characters that stand there, unread ("0x1234", "x").
Shown decimalBefore(std::span<const u8> program, std::size_t begin, std::size_t marker) {
    for (std::size_t i = runStart(program, begin, marker, isLiteralChar); i < marker; ++i) {
        if (program[i] == ' ' || (i > begin && isNameChar(program[i - 1]))) continue;
        std::string digits = textOf(program, i, marker);
        std::string packed = digits;
        std::erase(packed, ' ');
        if (const auto value = readDigits(packed)) return Shown{std::move(digits), value};
    }
    const auto shown = [](u8 c) { return isLiteralChar(c) || isNameChar(c); };
    return Shown{textOf(program, runStart(program, begin, marker, shown), marker), std::nullopt};
}

// The bytes a literal before the marker can stand in, in ASCII (0x01 for
// those without an ASCII form): the ZX81 has digits and letters of its own.
// One byte more than the longest literal looked for, to tell whether it
// stands behind a name.
struct AsciiWindow {
    std::array<u8, kLongestLiteral + 1> bytes{};
    std::size_t size = 0;
};

AsciiWindow asciiBefore(std::span<const u8> program, const Dialect& d, std::size_t begin, std::size_t marker) {
    AsciiWindow w;
    for (std::size_t i = marker - std::min(marker - begin, w.bytes.size()); i < marker; ++i)
        w.bytes[w.size++] = d.ascii[program[i]] != 0 ? static_cast<u8>(d.ascii[program[i]]) : u8{0x01};
    return w;
}

AuditEntry entryAt(std::span<const u8> program, const Dialect& d, const NumberSite& site) {
    u8 bytes[kMostNumberBytes] = {};
    std::copy_n(program.begin() + static_cast<std::ptrdiff_t>(site.marker + 1), d.numberBytes, bytes);
    std::optional<Shown> shown;
    if (d.codes.bin != 0) shown = binBefore(program, d.codes.bin, site.bodyBegin, site.marker);
    if (!shown) {
        const AsciiWindow w = asciiBefore(program, d, site.bodyBegin, site.marker);
        shown = decimalBefore(std::span<const u8>(w.bytes.data(), w.size), 0, w.size);
    }
    return {site.basicLine, site.statement, std::move(shown->digits), shown->value, storedValue(bytes),
            site.lineIndex, site.marker};
}

// Calls `use` with every number the decoder decodes in `program`, in order.
// Digits right behind the integer mark ("%5") are an integer expression's:
// the machine uses them, not a hidden number behind them.
bool inIntegerExpression(std::span<const u8> program, const Dialect& d, const NumberSite& site) {
    if (d.integerMark == 0) return false;
    std::size_t i = site.marker;
    while (i > site.bodyBegin && ((program[i - 1] >= '0' && program[i - 1] <= '9') || program[i - 1] == ' ')) --i;
    return i > site.bodyBegin && i < site.marker && program[i - 1] == d.integerMark;
}

template <typename Use>
void forEachNumber(std::span<const u8> program, const Dialect& dialect, Use use) {
    // The decoder decides which markers are numbers. With every switch off
    // it shows the least and passes over comments. It keeps a reference to
    // the switches: they must outlive it.
    const DisplayFlags allOff;
    DecodedProgram scratch;
    Decoder decoder(program, dialect, allOff, scratch);
    decoder.onNumber([&](const NumberSite& site) {
        if (!inIntegerExpression(program, dialect, site)) use(entryAt(program, dialect, site));
    });
    decoder.decodeBasic();
}

}  // namespace

bool lies(const AuditEntry& entry) { return !entry.shown || !printsAlike(*entry.shown, entry.stored); }

std::vector<AuditEntry> programNumbers(std::span<const u8> program, const Dialect& dialect) {
    // Room for as many entries as there are marker bytes, most of them
    // numbers: the list then grows without moving.
    std::vector<AuditEntry> entries;
    entries.reserve(static_cast<std::size_t>(std::count(program.begin(), program.end(), dialect.numberMarker)));
    forEachNumber(program, dialect, [&](AuditEntry&& e) { entries.push_back(std::move(e)); });
    return entries;
}

std::vector<AuditEntry> auditProgram(std::span<const u8> program, const Dialect& dialect) {
    std::vector<AuditEntry> entries;
    forEachNumber(program, dialect, [&](AuditEntry&& e) {
        if (lies(e)) entries.push_back(std::move(e));
    });
    return entries;
}

std::string auditLine(const AuditEntry& entry) {
    return std::to_string(entry.line) + ":" + std::to_string(entry.statement) + "\t" + entry.digits + "\t" +
           spectrumNumber(entry.stored);
}
