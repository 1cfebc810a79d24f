// How the messages say what of a file is missing.
#include <string>

#include "formats/program.h"

namespace {

// 4226 as "4,226": sizes read at a glance.
std::string grouped(std::size_t value) {
    std::string digits = std::to_string(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

}  // namespace

std::string describeMissing(const MissingData& missing) {
    if (!missing.other.empty()) return missing.other;
    if (missing.have == 0) return "no data in the file";
    return "data cut short: " + grouped(missing.have) + " of " + grouped(missing.want) + " bytes";
}
