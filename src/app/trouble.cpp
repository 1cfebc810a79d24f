#include "app/trouble.h"

#include "basic/variables.h"
#include "formats/input_format.h"
#include "sound/recorded_tape.h"

namespace app {

std::string programPlace(const Catalogue& catalogue, std::size_t entry, const std::string& shownFile) {
    // A file of one program is named by the file alone.
    if (inputFormat(catalogue.kind).onePerFile) return shownFile;
    return shownFile + ": " + unpaddedName(catalogue.entries[entry]);
}

bool reportMissing(const std::optional<MissingData>& missing, std::string_view place, TextOut& err) {
    if (!missing) return false;
    err << place << ": " << describeMissing(*missing) << '\n';
    return true;
}

bool reportTrouble(const Program& program, const Options& options, std::string_view place, TextOut& err) {
    bool trouble = reportMissing(program.missing, place, err);
    if (options.vars) {
        const std::string damage = variablesDamage(describeVariables(program.variables, program.variablesSavedWithoutMarker, *program.dialect->variables));
        if (!damage.empty()) {
            err << place << ": " << damage << '\n';
            trouble = true;
        }
    }
    return trouble;
}

bool reportMissingEntries(const Catalogue& catalogue, const std::string& shownFile, TextOut& err) {
    bool trouble = false;
    for (std::size_t i = 0; i < catalogue.entries.size(); ++i)
        if (catalogue.entries[i].missing)
            trouble = reportMissing(catalogue.entries[i].missing, programPlace(catalogue, i, shownFile), err) || trouble;
    return trouble;
}

bool reportSignalDamage(const Catalogue& catalogue, const std::string& shownFile, TextOut& err) {
    const std::vector<std::string> lines = damageReport(catalogue);
    for (const std::string& line : lines) err << "kelmot: " << shownFile << ": " << line << '\n';
    return !lines.empty();
}

}  // namespace app
