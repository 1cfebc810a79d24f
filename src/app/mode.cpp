#include "app/mode.h"

#include "app/in_place.h"
#include "app/index_mode.h"
#include "app/several_files.h"

namespace app {

Mode modeOf(const Options& options, bool outIsTerminal) {
    if (options.help) return Mode::Help;
    if (options.version) return Mode::Version;
    if (asksIndex(options)) return Mode::Index;
    if (options.diff) return Mode::Diff;
    if (readsSeveralFiles(options)) return Mode::SeveralFiles;
    if (options.list) return Mode::List;
    if (options.inPlace) return Mode::InPlace;
    // Like git and bat: a listing that goes to a pipe or a file is printed.
    const bool onScreen = outIsTerminal && !options.asksToPrint() && !options.save;
    if (!onScreen && options.format->writes == Writes::Picture) return Mode::Picture;
    return onScreen ? Mode::View : Mode::Print;
}

std::string usageRefusal(const Options& options, bool outIsTerminal) {
    // The index's own command lines are its mode's to judge.
    if (options.help || options.version || asksIndex(options)) return {};
    if (!options.file) return "kelmot: no file named; see 'kelmot --help'";
    if ((options.regex || options.count) && !options.find)
        return "kelmot: --regex and --count go with --find; see 'kelmot --help'";
    if (options.print && outIsTerminal && options.writesFormatBytes() && !options.list && !options.find)
        return "kelmot: --format=" + std::string(options.format->name) +
               " writes bytes, not text for a terminal; send --print to a file or a pipe, or use --save";
    return inPlaceRefusal(options);
}

}  // namespace app
