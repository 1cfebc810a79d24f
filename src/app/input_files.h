// The files several FILE arguments stand for: each file named, and with
// --recursive every regular file below each directory named, in a fixed
// order (the arguments' order, each directory's entries by name).
#pragma once

#include <string>
#include <vector>

namespace app {

struct InputFile {
    std::string path;
    // Named on the command line (rather than found in a directory): what is
    // no Spectrum file is then reported, not passed over.
    bool named = true;
    // A directory that cannot be read, or one named without --recursive:
    // the one-line message (without "kelmot: " and the line end).
    std::string error;
};

std::vector<InputFile> inputFiles(const std::vector<std::string>& arguments, bool recursive);

// Whether `path` names an existing file or directory.
bool pathExists(const std::string& path);
bool isDirectory(const std::string& path);

}  // namespace app
