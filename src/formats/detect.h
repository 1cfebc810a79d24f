// Opening any container the viewer knows: HoBeta files, TR-DOS images, SCL
// files, tapes and snapshots, plain or compressed (gzip, bzip2, zip). The
// format is recognised by content; the file name's extension decides only
// for formats without a signature (.sna, early .z80, a .trd whose disk
// information sector is damaged). The other disks and cartridges (.fdi,
// .udi, .td0, .mgt, .mdr) too; what a plain file is, input_detect.h tells.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formats/catalogue.h"
#include "formats/decompress.h"
#include "types.h"

// The most a container may take in memory, read or expanded.
inline constexpr std::size_t kMaxContainerBytes = 64u * 1024 * 1024;

struct OpenOptions {
    // Open a HoBeta file whose header checksum is non-standard when the
    // rest of the header is consistent (type B, sizes within the file).
    bool force = false;
    // The cap on bytes read or expanded; tests and fuzzing lower it.
    std::size_t maxBytes = kMaxContainerBytes;
    // The BASIC every program is listed in; unset, the program's origin
    // decides.
    std::optional<DialectId> basic = std::nullopt;
    // Told how far the reading of a recording has come (bytes or samples
    // read, and all there are); unset, nothing is.
    std::function<void(double done, double total)> progress = {};
};

struct OpenResult {
    // The catalogue, or nothing and a one-line `error` (no line end), which
    // names the file safely (shownPath).
    std::optional<Catalogue> catalogue;
    std::string error;
    // The file is nothing the viewer knows (rather than a damaged one): no
    // Spectrum file by its content nor by its name's extension.
    bool foreign = false;
    // What the modes reading several files add to `error`: why a file that
    // --force would open was refused, and that --force opens it. Empty
    // when --force would not help.
    std::string forceHint = {};
    // A whole Spectrum file of another kind, with no BASIC to show (a
    // HoBeta CODE file): found in a directory, it is passed over as a disk
    // without programs would be.
    bool holdsNoBasic = false;
    // The file's identity as it was read, when it was read from a path.
    FileIdentity identity = {};
    // The file's bytes as read, when its kind takes programs back (a disk
    // image): what writing one back puts it in.
    std::vector<u8> bytes = {};
};

// Reads the file at `path` (at most options.maxBytes of it; a FIFO without
// a writer or an endless device cannot hang or fill memory) and opens it.
// Every program in the catalogue carries the file's identity. Messages:
//   "Can't open file PATH"            it cannot be read
//   "PATH can't be read without waiting"  a terminal, a /proc file waiting for events
//   "PATH isn't HoBeta Basic file"    nothing the viewer knows
//   "PATH: no BASIC program after the header"   a HoBeta header alone
//   "PATH: the header gives the BASIC program no bytes"
//   "PATH is larger than 64 MB", "PATH expands to more than 64 MB",
//   "PATH is a damaged gzip file" (bzip2, zip), "PATH is a damaged tape
//   file", "PATH is a damaged snapshot", "PATH: too short for a .z80
//   snapshot: N bytes" (.sna, .snp, .szx, .sp), "PATH: no BASIC program in the
//   snapshot's memory", "PATH: no file in the zip archive can be read"
OpenResult openContainer(const std::string& path, const OpenOptions& options = {});
// The same for the file `name` in the directory open as `dirFd`, which
// messages name by `path`.
OpenResult openContainerAt(int dirFd, const std::string& name, const std::string& path, const OpenOptions& options = {});

// The same for bytes in memory: `name` is the file's name (its extension is
// the tie-breaker), `shown` the way messages name it. `truncated` tells
// that the file went on beyond these bytes.
OpenResult openContainerBytes(std::span<const u8> bytes, std::string_view name, std::string_view shown,
                              const OpenOptions& options = {}, bool truncated = false);

// Each file of the zip archive `bytes` (up to the first 1,024), as opening
// the archive reads them: the file as expanded, and what opening it gave
// (a member packed with gzip or bzip2 expanded again). False when the
// archive cannot be read; the zip reader must have loaded.
bool forEachOpenedZipMember(std::span<const u8> bytes, std::string_view shown, const OpenOptions& options,
                            const std::function<void(const ZipMember&, OpenResult&)>& visit);
