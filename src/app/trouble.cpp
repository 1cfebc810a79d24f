#include "app/trouble.h"

#include "basic/variables.h"

namespace app {

std::string programPlace(const Catalogue& catalogue, std::size_t entry, const std::string& shownFile) {
    // A file of one program is named by the file alone.
    if (catalogue.format == "HoBeta" || catalogue.format == "+3DOS file") return shownFile;
    std::string name = catalogue.entries[entry].name;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return shownFile + ": " + name;
}

bool reportTrouble(const Program& program, const Options& options, std::string_view place, TextOut& err) {
    bool trouble = false;
    if (program.missing) {
        err << place << ": " << describeMissing(*program.missing) << '\n';
        trouble = true;
    }
    if (options.vars) {
        const std::string damage = variablesDamage(describeVariables(program.variables, program.variablesSavedWithoutMarker));
        if (!damage.empty()) {
            err << place << ": " << damage << '\n';
            trouble = true;
        }
    }
    return trouble;
}

bool reportMissingEntries(const Catalogue& catalogue, const std::string& shownFile, TextOut& err) {
    bool trouble = false;
    for (std::size_t i = 0; i < catalogue.entries.size(); ++i) {
        if (!catalogue.entries[i].missing) continue;
        err << programPlace(catalogue, i, shownFile) << ": " << describeMissing(*catalogue.entries[i].missing) << '\n';
        trouble = true;
    }
    return trouble;
}

}  // namespace app
