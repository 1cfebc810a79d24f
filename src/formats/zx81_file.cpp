#include "formats/zx81_file.h"

#include <algorithm>
#include <cstdio>

#include "basic/dialect.h"
#include "basic/zx81_chars.h"
#include "formats/hobeta.h"
#include "formats/little_endian.h"

namespace {

// A name longer than this is taken for no name: the tape's names are
// typed on one screen line.
constexpr std::size_t kLongestName = 127;

struct Layout {
    std::size_t at = 0;  // where the system variables start in the file
    u16 dFile = 0;
    u16 vars = 0;
    u16 eLine = 0;
};

Layout layoutAt(std::span<const u8> bytes, std::size_t at) {
    const u8* sys = bytes.data() + at;
    return {at, readU16(sys + zx81_sys::kDFile), readU16(sys + zx81_sys::kVars), readU16(sys + zx81_sys::kELine)};
}

// Pointers in the order memory has them: program, display file,
// variables, edit line.
bool inOrder(const Layout& l) { return zx81::kProg <= l.dFile && l.dFile <= l.vars && l.vars < l.eLine; }

// The length of the name in front of the data: up to the first character
// in inverse video. 0 when there is none.
std::size_t nameLength(std::span<const u8> bytes) {
    const std::size_t limit = std::min(bytes.size(), kLongestName);
    for (std::size_t i = 0; i < limit; ++i)
        if (bytes[i] & zx81::kInverseBit) return i + 1;
    return 0;
}

// Where the system variables start: at once in a .p file, behind the name
// in a .p81 file; either way, the one whose pointers are in order wins
// (files are often misnamed).
std::size_t dataStart(std::span<const u8> bytes, bool named) {
    const std::size_t name = nameLength(bytes);
    const auto fits = [&](std::size_t at) { return bytes.size() >= at + kZx81SystemBytes; };
    const auto ordered = [&](std::size_t at) { return fits(at) && inOrder(layoutAt(bytes, at)); };
    if (named && name != 0 && ordered(name)) return name;
    if (ordered(0)) return 0;
    if (name != 0 && ordered(name)) return name;
    return named && name != 0 && fits(name) ? name : 0;
}

std::string nameText(std::span<const u8> name) {
    std::string text;
    for (const u8 c : name) {
        const char ascii = zx81::asciiOf(static_cast<u8>(c & ~zx81::kInverseBit));
        text += ascii != 0 ? ascii : '?';
    }
    return text;
}

// The line NXTLIN points at, when it points at the start of one: the ZX81
// goes on there once the program is loaded (line 0 too).
std::optional<u16> startLineOf(std::span<const u8> program, u16 nxtLin) {
    for (std::size_t at = 0; at + 4 <= program.size();) {
        if (zx81::kProg + at == nxtLin) return static_cast<u16>(program[at] << 8 | program[at + 1]);
        at += 4 + readU16(&program[at + 2]);
    }
    return std::nullopt;
}

std::string zx81Title(std::string_view name, unsigned size, unsigned basicSize, u16 startLine) {
    char text[80];
    std::snprintf(text, sizeof text, "NAME: %-12.12s  SIZE: %-5u  BASIC SIZE: %-5u", std::string(name).c_str(), size,
                  basicSize);
    return withStartLine(text, startLine);
}

std::string plural(std::size_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

// The areas the file saves (the program up to D_FILE, the display file,
// the variables, what lies past E_LINE) as far as the file goes, into
// `p`; what is odd about them into `warnings`. Returns the bytes the file
// should hold from the system variables on.
std::size_t readAreas(std::span<const u8> data, const Layout& l, Program& p, std::vector<std::string>& warnings) {
    // The program up to D_FILE, as far as the file goes.
    const std::size_t programAt = zx81::kProg - zx81::kSavedFrom;
    const std::size_t programWant = l.dFile - zx81::kProg;
    const std::size_t programHave = std::min(programWant, data.size() - programAt);
    p.basic.assign(data.begin() + programAt, data.begin() + static_cast<std::ptrdiff_t>(programAt + programHave));

    const std::size_t want = inOrder(l) ? l.eLine - zx81::kSavedFrom : l.dFile - zx81::kSavedFrom;
    if (data.size() < want) p.missing = bytesMissing(data.size(), want);
    if (inOrder(l) && data.size() > std::size_t{l.vars} - zx81::kSavedFrom) {
        const std::size_t varsAt = l.vars - zx81::kSavedFrom;
        const std::size_t varsEnd = std::min<std::size_t>(data.size(), l.eLine - zx81::kSavedFrom);
        p.variables.assign(data.begin() + static_cast<std::ptrdiff_t>(varsAt),
                           data.begin() + static_cast<std::ptrdiff_t>(varsEnd));
    }
    Program::Zx81Saved& saved = p.zx81.emplace();
    saved.systemVariables.assign(data.begin(), data.begin() + kZx81SystemBytes);
    if (inOrder(l) && data.size() >= std::size_t{l.vars} - zx81::kSavedFrom)
        saved.display.assign(data.begin() + static_cast<std::ptrdiff_t>(l.dFile - zx81::kSavedFrom),
                             data.begin() + static_cast<std::ptrdiff_t>(l.vars - zx81::kSavedFrom));
    if (inOrder(l) && data.size() > want) saved.beyond.assign(data.begin() + static_cast<std::ptrdiff_t>(want), data.end());
    if (!inOrder(l))
        warnings.push_back("system variables out of order (D_FILE " + std::to_string(l.dFile) + ", VARS " +
                                     std::to_string(l.vars) + ", E_LINE " + std::to_string(l.eLine) +
                                     "): no variables shown");
    else if (programHave == programWant && data.size() > programAt + programHave &&
             data[programAt + programHave] != zx81::kNewline)
        warnings.push_back("D_FILE " + std::to_string(l.dFile) + " doesn't point at the display file");

    return want;
}

}  // namespace

bool isZx81Extension(std::string_view extension) { return extension == "p" || extension == "81" || extension == "p81"; }

Zx81File readZx81File(std::span<const u8> bytes, std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    const bool named = dot != std::string_view::npos && fileName.substr(dot + 1).size() == 3 &&
                       (fileName[dot + 1] | 0x20) == 'p' && fileName.substr(dot + 2) == "81";
    const std::size_t start = dataStart(bytes, named);
    const std::span<const u8> data = bytes.subspan(start);
    if (data.size() < kZx81SystemBytes)
        return {std::nullopt, "is too short for a ZX81 program: " + plural(data.size(), "byte")};
    const Layout l = layoutAt(bytes, start);
    if (l.dFile < zx81::kProg)
        return {std::nullopt, "is a damaged ZX81 file: D_FILE " + std::to_string(l.dFile) +
                                  " lies before the program's start, 16509"};

    CatalogueEntry e;
    Catalogue catalogue;
    catalogue.setKind(InputKind::Zx81File);
    const std::string name = start != 0 ? nameText(bytes.first(start)) : std::string(fileName);
    e.name = shownName(name);
    e.type = 'B';
    e.isBasic = true;
    Program& p = e.program;
    p.prog = zx81::kProg;
    p.dialect = &zx81Basic();
    p.variablesSavedWithoutMarker = false;

    const std::size_t want = readAreas(data, l, p, catalogue.warnings);
    const std::optional<u16> autostart = startLineOf(p.basic, readU16(data.data() + zx81_sys::kNxtLin));
    p.startLine = autostart.value_or(0);
    p.startsAtLineZero = autostart == 0;
    p.title = zx81Title(name, static_cast<unsigned>(want), static_cast<unsigned>(p.basic.size()), p.startLine);
    e.totalSize = static_cast<unsigned>(want);
    e.programSize = static_cast<unsigned>(p.basic.size());
    e.startLine = p.startLine;
    e.missing = p.missing;
    if (p.missing) e.note = p.missing->have == 0 ? "no data in the file" : "data cut short";
    catalogue.entries.push_back(std::move(e));
    return {std::move(catalogue), ""};
}
