#include "app/diff_mode.h"

#include <optional>
#include <string>
#include <vector>

#include "app/choice.h"
#include "app/exit_status.h"
#include "app/input_files.h"
#include "base/shown.h"
#include "export/line_diff.h"
#include "export/listed_lines.h"
#include "formats/catalogue.h"
#include "formats/detect.h"

namespace app {

namespace {

struct Side {
    std::string file;
    std::optional<std::string> program;
};

// The positional arguments as A and B: FILE FILE, FILE PROGRAM FILE, FILE
// FILE PROGRAM (the second argument names an existing file), or FILE
// PROGRAM FILE PROGRAM.
std::optional<std::pair<Side, Side>> sidesOf(const std::vector<std::string>& paths) {
    switch (paths.size()) {
        case 2:
            return std::pair{Side{paths[0], {}}, Side{paths[1], {}}};
        case 3:
            if (pathExists(paths[1])) return std::pair{Side{paths[0], {}}, Side{paths[1], paths[2]}};
            return std::pair{Side{paths[0], paths[1]}, Side{paths[2], {}}};
        case 4:
            return std::pair{Side{paths[0], paths[1]}, Side{paths[2], paths[3]}};
        default:
            return std::nullopt;
    }
}

// One side's BASIC lines as --print writes them (without colour), each
// with its number; or the message why there are none.
std::string listSide(const Side& side, const ConfigBlock& config, const Options& options,
                     std::vector<NumberedLine>& lines, std::string& name) {
    OpenResult opened =
        openContainer(side.file, OpenOptions{.force = options.force, .basic = options.basic});
    if (!opened.catalogue) return opened.error;
    const std::string shown = shownPath(side.file);
    const Choice choice = chooseProgram(*opened.catalogue, side.program, shown);
    if (!choice.error.empty()) return choice.error;
    if (choice.entries.size() > 1) return "kelmot: " + shown + " holds several programs; name the one to compare after the file";
    const Program& program = *opened.catalogue->program(choice.entries[0]);
    name = shown + (side.program ? ":" + shownText(*side.program) : "");
    lines = listedLines(program, config.flags);
    return {};
}

}  // namespace

int runDiff(const ConfigBlock& config, const Options& options, const ProcessIo& io) {
    const auto sides = sidesOf(options.paths);
    if (!sides) {
        io.err << "kelmot: --diff compares two programs: A B, each a FILE with an optional PROGRAM; see 'kelmot --help'\n";
        return kExitUsage;
    }
    std::vector<NumberedLine> a, b;
    std::string nameA, nameB;
    for (const auto& [side, lines, name] : {std::tie(sides->first, a, nameA), std::tie(sides->second, b, nameB)}) {
        if (const std::string error = listSide(side, config, options, lines, name); !error.empty()) {
            io.err << error << '\n';
            return kExitUsage;
        }
    }
    const std::string diff = unifiedLineDiff(a, b, nameA, nameB);
    if (const int status = writeOrReport(diff, io); status != kExitOk) return kExitUsage;
    return diff.empty() ? kExitOk : kExitFailure;
}

}  // namespace app
