// The files several FILE arguments stand for: each file named, and with
// --recursive every regular file below each directory named, in a fixed
// order (the arguments' order, each directory's entries by name).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>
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
    // Where to open the file: `name` in the directory open as `dirFd`.
    // Files below a directory are opened from their own directory, so that
    // no depth makes their path too long to open.
    int dirFd = AT_FDCWD;
    std::string name = {};
    // What the walk found of a file below a directory (a link followed),
    // so that no caller asks again; none for a file named.
    const struct stat* status = nullptr;
};

// Calls `visit` with each file the arguments stand for, in order, while
// the directories that hold it are open. Stops when `visit` returns
// anything but 0 and returns that; 0 once every file was visited.
// Directories are walked depth first; links to files count as files, links
// to directories are not followed (so no link can make a loop).
int forEachInputFile(const std::vector<std::string>& arguments, bool recursive,
                     const std::function<int(const InputFile&)>& visit);

// Whether `path` names an existing file or directory.
bool pathExists(const std::string& path);
bool isDirectory(const std::string& path);

}  // namespace app
