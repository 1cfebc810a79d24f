// Keeping the old bytes of a file before it is replaced: a new backup
// beside the file (the file a symlink leads to, for a link), never over
// an older one. The first is FILE~, later ones FILE.~1~, FILE.~2~, ...,
// numbered on from the highest there is, so every write keeps what it
// replaced.
#pragma once

#include <string>
#include <string_view>

struct BackupResult {
    // The backup's path when it was made (its directory made canonical),
    // and the same as the user would name it: beside the path they gave,
    // unless that is a symbolic link.
    std::string path;
    std::string named;
    // Why not, when it was not: "disk.trd~ is a symbolic link", an errno text.
    std::string error;
};

// The name the next backup of the file at `path` (links followed) gets,
// or why there can be none: a backup name that is a symbolic link or no
// regular file is never written through.
BackupResult nextBackupOf(const std::string& path);

// Writes `bytes`, the file at `path` as it was, to a new backup beside it,
// with the file's mode, and its owner and group where this user may give
// them. Fails rather than write through a link or over any existing file.
BackupResult keepBackup(const std::string& path, std::string_view bytes);
