// What the fuzz targets require of everything the core produces: display
// lines made only of markers and printable bytes, within the width, and
// line-number look-ups that land on a display line. A failed requirement
// aborts, which libFuzzer and the replay report as a crash.
#pragma once

#include <clocale>
#include <cwchar>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "basic/decoder.h"
#include "basic/listing.h"
#include "formats/catalogue.h"
#include "basic/spectrum_chars.h"
#include "config/palette.h"

namespace fuzz_checks {

inline void require(bool ok) {
    if (!ok) std::abort();
}

// A byte of listing text: printable ASCII, or with the Spectrum's (or the
// ZX81's) characters shown, one of their display bytes.
inline bool listingText(u8 b, bool spectrumChars) {
    if (b >= 32 && b <= 127) return true;
    return spectrumChars && (isGlyphCode(b) || b == 0x9C || b == 0xB1 || (b >= 0xDB && b <= 0xDF));
}

// A display line: starts with a marker, holds only markers (9 marks the
// digits of a lying number, 10 the ZX81's inverse video) and text, and its text stays left of the last
// column (any width when `winCols` is 0: no wrapping).
inline void checkListing(const Listing& listing, int winCols, bool spectrumChars = false) {
    const SList& list = listing.list;
    const ISList& lineList = listing.lineList;
    const ISList& lineList2 = listing.lineList2;
    for (unsigned i = 0; i < list.size(); ++i) {
        const u8* line = list[i];
        require((line[0] >= 1 && line[0] <= 6) || line[0] == kHighlightMarker || line[0] == kInverseMarker);
        int columns = 0;
        for (const u8* p = line; *p != 0; ++p) {
            if (*p <= kInverseMarker) continue;
            require(listingText(*p, spectrumChars));
            ++columns;
        }
        require(winCols == 0 || columns <= winCols - 1);
    }
    // The look-ups the command loop makes land on a display line (or on 0
    // for an empty listing). Checked at both ends only: each walks the chain.
    if (list.size() == 0) {
        require(lineList[0] == 0 && lineList2(0) == 0);
    } else {
        for (unsigned i : {0u, list.size() - 1}) require(lineList[lineList2(i)] < list.size());
        require(lineList[0xFFFFFFFFu] == 0);
    }
}

inline bool printable(const std::string& text) {
    for (const char c : text)
        if (c != '\n' && (c < 32 || c > 126)) return false;
    return true;
}

// Text that is safe on a terminal though it carries a host name (a zip
// member's, say): printable ASCII, newlines and well-formed UTF-8 characters
// that are not controls (C1 included). Decoded by the C library, not by the
// code under test.
inline bool safeText(const std::string& text) {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    require(utf8 != nullptr);
    const locale_t previous = uselocale(utf8);
    std::mbstate_t state{};
    bool safe = true;
    for (std::size_t i = 0; safe && i < text.size();) {
        wchar_t c = 0;
        const std::size_t length = std::mbrtowc(&c, text.data() + i, text.size() - i, &state);
        safe = length != 0 && length <= text.size() - i && (c == L'\n' || (c >= 32 && c != 127 && !(c >= 0x80 && c < 0xA0) && c <= 0x10FFFF));
        i += safe ? length : 0;
    }
    uselocale(previous);
    return safe;
}

inline void checkProgram(const Program& program) {
    for (const char c : program.title) require(c != 7 && c != 8 && c != 10 && c != 13);
    require(program.title.size() < 80);
    DecodedProgram decoded;
    Listing listing;
    decodeBasic(program.basic, *program.dialect, DisplayFlags{.numbers = true, .codes = true, .comments = true}, decoded);
    layOut(decoded, 80, listing);
    // A dialect with a character set of its own always shows it.
    checkListing(listing, 80, !program.dialect->spectrumCharacters);
}

// The selector walks every entry, so it is checked for the first and last
// few entries only: checking each of a long tape's thousands of blocks made
// a run quadratic in the catalogue.
inline void checkSelector(const Catalogue& catalogue, std::size_t i) {
    const CatalogueEntry& e = catalogue.entries[i];
    require(selectEntries(catalogue, "#" + std::to_string(i + 1)) == std::vector<std::size_t>{i});
    const std::vector<std::size_t> named = selectEntries(catalogue, e.name + "." + e.type);
    require(std::find(named.begin(), named.end(), i) != named.end() || e.name.find_first_not_of(' ') == std::string::npos);
}

inline void checkCatalogue(const Catalogue& catalogue) {
    require(safeText(formatCatalogue(catalogue)));
    constexpr std::size_t kSelectorEnds = 4;
    const std::size_t n = catalogue.entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CatalogueEntry& e = catalogue.entries[i];
        require(printable(e.name) && printable(e.note) && e.type >= 32 && e.type < 127);
        if (i < kSelectorEnds || n - i <= kSelectorEnds) checkSelector(catalogue, i);
        if (const Program* p = catalogue.program(i)) checkProgram(*p);
    }
}

// Which reader a target that holds several gives an input to, and how many
// each was given. The input's choice byte picks, unless KELMOT_FUZZ_READER
// names one reader, which then gets every input (a long run for one reader
// the corpus leaves short). When the run ends each reader's count is said,
// so a run's count per reader is known rather than guessed from the split.
template <std::size_t N>
class ReaderTally {
public:
    explicit ReaderTally(const std::array<const char*, N>& names) : names_(names) {
        if (const char* only = std::getenv("KELMOT_FUZZ_READER")) {
            for (std::size_t i = 0; i < N; ++i)
                if (std::string(only) == names_[i]) only_ = i;
            if (only_ == N) {
                std::fprintf(stderr, "KELMOT_FUZZ_READER: no reader named %s\n", only);
                std::exit(2);
            }
        }
    }
    // The reader for an input whose choice byte is `choice`, counted.
    std::size_t pick(unsigned choice) {
        const std::size_t i = only_ < N ? only_ : choice % N;
        ++counts_[i];
        return i;
    }
    ~ReaderTally() {
        std::string line = "executions by reader:";
        for (std::size_t i = 0; i < N; ++i) line += std::string(" ") + names_[i] + " " + std::to_string(counts_[i]);
        std::fprintf(stderr, "%s\n", line.c_str());
    }

private:
    std::array<const char*, N> names_;
    std::size_t only_ = N;
    std::array<unsigned long long, N> counts_{};
};

}  // namespace fuzz_checks
