#include "app/choice.h"

#include "base/shown.h"

namespace {

std::vector<std::size_t> basicEntries(const Catalogue& catalogue, bool deleted) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < catalogue.entries.size(); ++i)
        if (catalogue.entries[i].isBasic && catalogue.entries[i].deleted == deleted) found.push_back(i);
    return found;
}

}  // namespace

Choice chooseProgram(const Catalogue& catalogue, const std::optional<std::string>& program,
                     const std::string& shownFile) {
    Choice choice;
    if (program) {
        choice.entries = selectEntries(catalogue, *program);
        std::erase_if(choice.entries, [&](std::size_t i) { return !catalogue.entries[i].isBasic; });
        if (choice.entries.empty())
            choice.error = "kelmot: no BASIC program " + shownText(*program) + " in " + shownFile;
        return choice;
    }
    choice.entries = basicEntries(catalogue, false);
    if (choice.entries.empty()) choice.entries = basicEntries(catalogue, true);
    if (choice.entries.empty()) choice.error = "kelmot: " + shownFile + " holds no BASIC program";
    return choice;
}

std::string programHeading(const Catalogue& catalogue, std::size_t entry) {
    const std::string name = unpaddedName(catalogue.entries[entry]);
    const std::string& member = catalogue.entries[entry].member;
    return "== " + std::to_string(entry + 1) + " " + (member.empty() ? "" : member + ": ") + name + " ==\n";
}
