#include "app/in_place.h"

#include "app/exit_status.h"
#include "app/trouble.h"
#include "base/shown.h"
#include "export/into_image.h"

namespace app {

std::string inPlaceRefusal(const Options& options) {
    if (!options.inPlace) return {};
    if (options.asksToPrint() || options.save || options.find || options.diff || options.recursive ||
        options.format != PrintFormat::Text || options.paths.size() > 2)
        return "kelmot: --in-place takes one FILE [PROGRAM] and goes with --renumber only; see 'kelmot --help'";
    return {};
}

int writeInPlace(OpenedFile& opened, const std::vector<std::size_t>& chosen, const ProcessIo& io) {
    const std::string shown = shownPath(opened.path);
    if (chosen.size() != 1) {
        io.err << "kelmot: " << shown << " holds several programs; name the one to write back after the file\n";
        return kExitFailure;
    }
    const std::size_t entry = chosen[0];
    // The image must still be the one the program was read from: a write
    // made since (another kelmot, say) is not undone.
    const IntoImageResult result = !opened.writesBack() ? IntoImageResult{IntoImageStatus::NotAnImage, {}, {}}
                                                        : opened.replace(entry, opened.catalogue.entries[entry].program);
    switch (result.status) {
        case IntoImageStatus::Written:
            return kExitOk;
        case IntoImageStatus::NothingToWrite:
            io.err << "kelmot: " << shown << ": nothing to write\n";
            return kExitOk;
        case IntoImageStatus::NotAnImage:
            io.err << "kelmot: --in-place writes into TR-DOS (.trd) and +3 (.dsk) disk images only, not "
                      "compressed ones or archive members; "
                   << shown << " is not one\n";
            return kExitUsage;
        case IntoImageStatus::Refused:
            break;
    }
    io.err << "kelmot: " << shown << ": not written: " << shownText(result.error) << '\n';
    return kExitFailure;
}

}  // namespace app
