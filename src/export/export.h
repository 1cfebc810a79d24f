// The listing as a plain text file: every display line without its colour
// markers, each followed by CR LF.
#pragma once

#include <string>
#include <string_view>

#include "basic/slist.h"
#include "export/safe_write.h"

// Bytes of a display line that stand for characters; the others (colour
// markers) are left out of the text.
inline bool isListingText(u8 b) { return b >= 32; }

// The bytes of the text file for `list` (code page 437 text, CR LF ends).
std::string exportText(const SList& list);

// What a save of the file being viewed is refused with.
inline constexpr const char* kViewedFileReason = "It is the file being viewed";
// ... and a file whose permissions do not let this user write it, or that
// belongs to someone else (see writeReplacing).
inline constexpr const char* kReadOnlyReason = "It is read-only";
inline constexpr const char* kOthersFileReason = "It belongs to another user";
inline constexpr const char* kNoReaderReason = "It is a FIFO that nothing reads from";

// Writes `bytes` to the file at `path` as exportListing does, with the
// same refusals and reasons.
bool saveFileBytes(std::string_view bytes, const std::string& path, const FileIdentity& viewed, std::string& error);

// Writes exportText(list) to the file at `path`, replacing it whole (see
// writeReplacing: a failed write keeps the old file). Returns false with the
// reason in `error` when the file cannot be written in full, or when `path`
// leads to `viewed`, the program's own file, which is left as it was.
bool exportListing(const SList& list, const std::string& path, const FileIdentity& viewed,
                   std::string& error);
