// A file as it was opened, from the command line through the screens to
// writing back: its path, the version read, and what it holds (the
// catalogue, which knows its kind and keeps the file open). Writing a
// program back is asking it to replace one entry.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/file_identity.h"
#include "export/into_image.h"
#include "formats/catalogue.h"
#include "formats/detect.h"
#include "formats/input_format.h"

struct OpenedFile {
    std::string path;
    FileIdentity identity;
    Catalogue catalogue;
    // The disk image's bytes as read (or as last written), when it is one
    // a program is written back into; empty otherwise.
    std::vector<u8> image;

    const InputFormat& format() const { return inputFormat(catalogue.kind); }
    // Whether a program of it may be written back into it: a TR-DOS image
    // or a +3 disk as read from the file itself (not compressed, not an
    // archive's member).
    bool writesBack() const { return !image.empty(); }
    // Entry `entry`'s program replaced by `program` in the file itself,
    // which must still be the version read (export/into_image.h). Once
    // written, the file is the one this wrote: a next replace must find
    // that version, at its path (the descriptor read is of the old file).
    IntoImageResult replace(std::size_t entry, const Program& program);
};

// The file at `path` opened (openContainer), or why not in `error`.
std::optional<OpenedFile> openFile(const std::string& path, const OpenOptions& options, std::string& error);

// Recordings at `paths`, takes of one tape, opened as one (openTakes),
// named by the first.
std::optional<OpenedFile> openTakesFile(const std::vector<std::string>& paths, const OpenOptions& options, std::string& error);
