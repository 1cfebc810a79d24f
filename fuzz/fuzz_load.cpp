// Fuzz target: arbitrary bytes taken as a HoBeta file through the whole load
// path (header, sizes, autostart, title) and full decoding passes with every
// combination of the three display switches, each laid out on a narrow and
// a very wide console; the hidden-number audit of the program, and the
// variables area (and the program bytes taken as one) described. Besides
// crashes it checks what every display line and every text line must be.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "basic/audit.h"
#include "basic/decoder.h"
#include "basic/listing.h"
#include "basic/variables.h"
#include "formats/hobeta.h"
#include "fuzz_checks.h"

using fuzz_checks::checkListing;
using fuzz_checks::require;

namespace {

// Printable ASCII, and tabs where `tabs` allows them.
void checkText(const std::string& text, bool tabs) {
    for (const char c : text) require((c >= 32 && c <= 126) || (tabs && c == '\t'));
}

// Every number the audit reports is a marker inside the program with its
// five bytes; its line has exactly the two tabs.
void checkAudit(std::span<const u8> program) {
    for (const AuditEntry& entry : auditProgram(program)) {
        require(entry.marker + 5 < program.size() && program[entry.marker] == 0x0E);
        const std::string line = auditLine(entry);
        checkText(line, true);
        require(std::count(line.begin(), line.end(), '\t') == 2);
    }
}

void checkVariables(std::span<const u8> area) {
    for (const std::string& line : describeVariables(area)) checkText(line, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadedFile loaded = loadHoBetaBytes(std::span<const u8>(data, size));
    if (loaded.status != LoadStatus::Ok) return 0;
    require(loaded.program.title.size() <= 68);
    DecodedProgram decoded;
    Listing listing;
    for (int switches = 0; switches < 8; ++switches) {
        DisplayFlags flags;
        flags.flag[0] = switches & 1;
        flags.flag[1] = (switches >> 1) & 1;
        flags.flag[2] = (switches >> 2) & 1;
        decodeBasic(loaded.program.basic, flags, decoded);
        for (int cols : {80, 1000}) {
            layOut(decoded, cols, listing);
            checkListing(listing, cols);
        }
    }
    checkAudit(loaded.program.basic);
    checkVariables(loaded.program.variables);
    checkVariables(loaded.program.basic);
    return 0;
}
