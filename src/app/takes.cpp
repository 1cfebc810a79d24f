#include "app/takes.h"

#include <cstdio>

#include "app/input_files.h"

namespace app {

void settleTakes(Options& options) {
    if (!options.takes) return;
    options.takePaths = options.paths;
    options.program.reset();
    if (options.takePaths.size() > 2 && !pathExists(options.takePaths.back())) {
        options.program = options.takePaths.back();
        options.takePaths.pop_back();
    }
}

namespace {

bool fromOtherTakes(const Catalogue& catalogue) {
    for (const CatalogueEntry& entry : catalogue.entries)
        for (const RecordedBlock& b : entry.recorded)
            if (b.take > 1 || !b.piecedFrom.empty()) return true;
    return false;
}

std::string takesOf(const RecordedBlock& b) {
    if (b.piecedFrom.empty()) return "take " + std::to_string(b.take);
    std::string text = "takes ";
    for (std::size_t i = 0; i < b.piecedFrom.size(); ++i)
        text += (i == 0 ? "" : i + 1 == b.piecedFrom.size() ? " and " : ", ") + std::to_string(b.piecedFrom[i]);
    return text;
}

}  // namespace

void reportTakes(const Catalogue& catalogue, const std::string& shownFile, bool always, TextOut& err) {
    if (!always && !fromOtherTakes(catalogue)) return;
    for (const CatalogueEntry& entry : catalogue.entries)
        for (const RecordedBlock& b : entry.recorded) {
            if (b.number == 0) continue;  // lost in every take
            char at[48];
            std::snprintf(at, sizeof at, " (at %.1f s)", b.atSeconds);
            err << "kelmot: " << shownFile << ": block " << b.number << at << ": from " << takesOf(b) << '\n';
        }
}

}  // namespace app
