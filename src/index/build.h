// Building or bringing up to date an index of the files under the paths
// given: a file whose size and modification time are those recorded is
// only looked at; a new or changed one is read and scanned (on several
// threads, each file by one reader); the rows of one no longer there are
// taken out. Rows of files under other paths stay. All of a run is one
// transaction: a run stopped by a signal or an error leaves the index as
// it was before it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/text_out.h"
#include "index/scan.h"
#include "index/sqlite.h"

namespace archive {

struct FoundFile {
    std::string path;
    FileStamp stamp;
};

// A path given, and the files found at or below it.
struct Root {
    std::string path;
    std::vector<FoundFile> files;
    // Directories below it that could not be read: what the index holds
    // under them stays.
    std::vector<std::string> unreadable;
};

struct BuildReport {
    std::size_t read = 0, unchanged = 0, removed = 0;
    // A file could not be read (a damaged one is no failure).
    bool failed = false;
    // The signal that stopped the run (nothing was kept), or 0.
    int signal = 0;
};

struct BuildSettings {
    // Where each damaged or unreadable file is told, a line each.
    TextOut& messages;
    // Show how far the run has come (on a terminal): files done, files a
    // second, the directory being read.
    bool progress = false;
    // Threads that read and scan; 0: as many as the machine has, up to 8.
    unsigned threads = 0;
};

// DatabaseError when the index cannot be written.
BuildReport buildIndex(Database& db, const std::vector<Root>& roots, const BuildSettings& settings);

}  // namespace archive
