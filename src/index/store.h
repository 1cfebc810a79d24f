// Writing what a scan found into the index, and taking out what is gone.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "index/scan.h"
#include "index/sqlite.h"

namespace archive {

// A file the index holds: its row and the stamp it was read with.
struct KnownFile {
    std::int64_t id = 0;
    FileStamp stamp;
};

// The files the index holds at `root` or below it (root a directory or
// a file), by path.
std::unordered_map<std::string, KnownFile> knownUnder(Database& db, const std::string& root);

class IndexWriter {
public:
    explicit IndexWriter(Database& db);

    // The file, its members and every file and program in them.
    void add(const ScannedFile& file);
    // The file of row `id`, with its members and their files.
    void remove(std::int64_t id);
    // Programs no file holds any more.
    void dropUnheldPrograms();

private:
    void addContainer(const ScannedContainer& c, const std::string& path, std::optional<std::int64_t> parent,
                      std::optional<std::int64_t> mtime);
    void addEntry(const ScannedEntry& e, std::int64_t container);

    Database& db_;
    Statement container_, entry_, program_, removeEntries_, removeContainers_;
};

}  // namespace archive
