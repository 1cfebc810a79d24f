#include "app/in_place.h"

#include "app/exit_status.h"
#include "app/trouble.h"
#include "base/file_identity.h"
#include "base/shown.h"
#include "export/export.h"
#include "formats/read_capped.h"
#include "formats/trdos.h"
#include "formats/trdos_write.h"

namespace app {

std::string inPlaceRefusal(const Options& options) {
    if (!options.inPlace) return {};
    if (options.print || options.save || options.list || options.audit || options.xref || options.find ||
        options.diff || options.recursive || options.paths.size() > 2)
        return "kelmot: --in-place takes one FILE [PROGRAM] and goes with --renumber only; see 'kelmot --help'";
    return {};
}

int writeInPlace(const Catalogue& catalogue, const std::vector<std::size_t>& chosen, const std::string& path,
              const ProcessIo& io) {
    const std::string shown = shownPath(path);
    if (chosen.size() != 1) {
        io.err << "kelmot: " << shown << " holds several programs; name the one to write back after the file\n";
        return kExitFailure;
    }
    // The image as it is on disk: a compressed image or an archive's
    // member has no sectors to write into.
    const CappedRead read = readCapped(path.c_str(), kTrdImageSize + 1);
    if (!read.ok) {
        io.err << "kelmot: can't read " << shown << '\n';
        return kExitFailure;
    }
    if (read.truncated || catalogue.format != "TR-DOS image" || !looksLikeTrd(read.bytes) ||
        readTrd(read.bytes).entries.size() != catalogue.entries.size()) {
        io.err << "kelmot: --in-place writes into TR-DOS disk images (.trd) only, not compressed or in an "
                  "archive; "
               << shown << " is not one\n";
        return kExitUsage;
    }
    const std::size_t entry = chosen[0];
    const TrdWriteResult written = writeIntoTrd(read.bytes, entry, catalogue.entries[entry].program);
    if (!written.error.empty()) {
        io.err << "kelmot: can't write back into " << programPlace(catalogue, entry, shown) << ": "
               << shownText(written.error) << '\n';
        return kExitFailure;
    }
    const std::string backup = path + "~";
    std::string error;
    const std::string_view old(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    // The backup must never be the image itself under another name.
    if (!saveFileBytes(old, backup, read.identity, error)) {
        io.err << "kelmot: can't keep the old image as " << shownPath(backup) << ": " << error << '\n';
        return kExitFailure;
    }
    const std::string_view now(reinterpret_cast<const char*>(written.image.data()), written.image.size());
    if (!saveFileBytes(now, path, FileIdentity{}, error)) {
        io.err << "kelmot: can't write back into " << shown << ": " << error << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace app
