// How the messages say what of a file is missing.
#include <string>

#include "base/grouped.h"
#include "formats/program.h"

std::string describeMissing(const MissingData& missing) {
    if (!missing.other.empty()) return missing.other;
    if (missing.have == 0) return "no data in the file";
    return "data cut short: " + groupedNumber(missing.have) + " of " + groupedNumber(missing.want) + " bytes";
}
