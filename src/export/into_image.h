// A changed program written back into the disk image it came from: the
// image read again as it is on disk, the program put in place of its file
// (formats/trdos_write.h for a TR-DOS .trd, formats/plus3_write.h for a +3
// .dsk), the old image kept as PATH~ and the new one put in its place
// atomically (writeReplacing). A failure at any step leaves the image as
// it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "formats/program.h"

// NotAnImage: the file on disk is no TR-DOS or +3 disk image whose
// catalogue has `entries` entries (a compressed image, an archive's
// member, another container); Failed: the program has no room, or a read
// or write failed.
enum class IntoImageStatus { Written, NotAnImage, Failed };

struct IntoImageResult {
    IntoImageStatus status = IntoImageStatus::Failed;
    // Why not, without the program's name: "no room on the disk for ...",
    // "can't keep the old image as disk.trd~: ...".
    std::string error;
};

// Whether a program of a catalogue of `format` (Catalogue::format) may be
// written back into the file it was opened from: a TR-DOS image or a +3
// disk (still refused by writeIntoImage when the file is compressed or an
// archive's member).
bool writesBackInto(std::string_view format);

// `program` written into the disk image at `path` in place of catalogue
// entry `entry` (of `entries`, as the image was opened).
IntoImageResult writeIntoImage(const std::string& path, std::size_t entry, std::size_t entries, const Program& program);

// The name of the backup of `path`.
std::string backupPathOf(const std::string& path);
