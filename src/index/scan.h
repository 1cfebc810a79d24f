// What the index records of one file: the file as a container with its
// sums and input format, the members of a zip, gzip or bzip2 file as
// containers of their own, every file inside (numbered as --list numbers
// them), and for each BASIC program the hashes of its lines. Reading a
// file and making all of it is one call with no shared state, so files
// are scanned on several threads at once.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/program.h"
#include "index/digests.h"
#include "types.h"

namespace archive {

// Size and modification time as a second run compares them.
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t mtime = 0;  // nanoseconds since 1970
    bool operator==(const FileStamp&) const = default;
};

struct ScannedProgram {
    std::string dialect;
    // A hash per BASIC line of its text as listed (hidden numbers off,
    // comments shown), its line number left out.
    std::vector<std::uint64_t> lineHashes;
};

struct ScannedEntry {
    int number = 0;  // #N of --list, from 1
    std::string name;
    char type = '?';
    std::int64_t length = 0;
    std::optional<std::int64_t> programLength;
    std::optional<std::int64_t> autostart;
    bool deleted = false;
    // SHA-1 of the file's bytes: a program's text and variables as SAVE
    // writes them; none when the container does not hold them.
    std::optional<std::string> sha1;
    std::optional<ScannedProgram> program;
};

struct ScannedContainer {
    // The member's name in its archive; none for the file itself.
    std::optional<std::string> member;
    std::int64_t size = 0;
    Digests digests;
    // The input format's name; none for what is no Spectrum file.
    std::optional<std::string> format;
    // What was wrong with it; none when it opened.
    std::optional<std::string> problem;
    std::vector<ScannedEntry> entries;
};

struct ScannedFile {
    std::string path;
    FileStamp stamp;
    // The file first, then its members.
    std::vector<ScannedContainer> containers;
    // What could not be read or opened, one message each (for standard
    // error), and whether any of it is an error rather than a damaged file.
    std::vector<std::string> complaints;
    bool failed = false;
};

// Reads the file at `path` once and scans it.
ScannedFile scanFile(const std::string& path);
// Scans bytes in memory as a file named `path` stamped `stamp`.
ScannedFile scanBytes(std::span<const u8> bytes, const std::string& path, FileStamp stamp);

// The line hashes of `program` (see ScannedProgram).
std::vector<std::uint64_t> lineHashesOf(const Program& program);

}  // namespace archive
