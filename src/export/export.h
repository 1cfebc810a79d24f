// The listing as a plain text file: every display line without its colour
// markers, each followed by CR LF.
#pragma once

#include <string>
#include <string_view>

#include "basic/slist.h"
#include "basic/spectrum_chars.h"
#include "config/palette.h"
#include "export/safe_write.h"

// Bytes of a display line that stand for characters; the others (colour
// markers) are left out of the text.
inline bool isListingText(u8 b) { return b >= 32; }

// In printed and saved text a run of ZX81 characters in inverse video
// (kInverseMarker) stands between these code page 437 bytes, the
// guillemets, which no listing text holds otherwise: "«GAME OVER»".
inline constexpr u8 kInverseOpen = 0xAE;
inline constexpr u8 kInverseClose = 0xAF;

// Walks one display line (ended by a 0 byte) as printed text has it: each
// colour marker goes to onMarker(marker), each character byte (listing
// text or glyph code) to onByte(byte), with kInverseOpen and kInverseClose
// around every run in inverse video.
template <class OnMarker, class OnByte>
void walkPrintedLine(const u8* line, OnMarker&& onMarker, OnByte&& onByte) {
    bool inverse = false;  // the marker in force is kInverseMarker
    bool open = false;     // kInverseOpen was given and not yet closed
    for (const u8* p = line; *p != 0; ++p) {
        if (isListingText(*p) || isGlyphCode(*p)) {
            if (inverse != open) {
                onByte(open ? kInverseClose : kInverseOpen);
                open = inverse;
            }
            onByte(*p);
        } else {
            inverse = *p == kInverseMarker;
            onMarker(*p);
        }
    }
    if (open) onByte(kInverseClose);
}

// The bytes of the text file for `list` (code page 437 text, CR LF ends;
// inverse video marked as walkPrintedLine marks it).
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

// Whether the file at `path` may be replaced by this user; else `error`
// says why not, as saveFileBytes would.
bool mayReplace(const std::string& path, std::string& error);

// Writes exportText(list) to the file at `path`, replacing it whole (see
// writeReplacing: a failed write keeps the old file). Returns false with the
// reason in `error` when the file cannot be written in full, or when `path`
// leads to `viewed`, the program's own file, which is left as it was.
bool exportListing(const SList& list, const std::string& path, const FileIdentity& viewed,
                   std::string& error);
