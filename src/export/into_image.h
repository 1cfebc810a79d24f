// A changed program written back into the disk image it came from, keeping
// every byte it was not asked to change. The image is locked for the
// write (an advisory flock, held from the check to the replacing) and
// checked to be the version the program was read from, byte for byte; the
// program is put in place of its file in the bytes read when it was opened (formats/trdos_write.h
// for a TR-DOS .trd, formats/plus3_write.h for a +3 .dsk); the old image
// is kept in a new backup (export/backup.h) and the new one put in its
// place atomically (writeReplacing). A refusal at any step leaves the
// image as it was.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "base/file_identity.h"
#include "formats/catalogue.h"
#include "formats/input_format.h"
#include "formats/program.h"

// NothingToWrite: the image already holds the program as it is, and is
// left alone. NotAnImage: the file on disk is no TR-DOS or +3 disk image
// whose catalogue has `entries` entries (a compressed image, an archive's
// member, another container). Refused: the program cannot be written
// without loss, or the image is no file to write into, changed since it
// was read, or a step failed.
enum class IntoImageStatus { Written, NothingToWrite, NotAnImage, Refused };

struct IntoImageResult {
    IntoImageStatus status = IntoImageStatus::Refused;
    // Why not, without the image's name: "no room on the disk for ...",
    // "it changed on disk since it was opened".
    std::string error;
    // Where the old image was kept, when the new one was written (named
    // beside the path given, unless that is a link).
    std::string backup;
    // The image as it is once written: the version a next write must find,
    // and its bytes.
    FileIdentity written = {};
    std::vector<u8> image = {};
};

// Whether `bytes`, a file opened as `catalogue`, are the disk image itself
// that a program is written back into: not compressed, not an archive
// holding it.
bool isImageItself(const Catalogue& catalogue, std::span<const u8> bytes);

// The image to write into, as it was opened: its path; the file, when it
// is still open (it is locked and checked through that descriptor, the
// path not opened again); the version read, and its bytes then; how a
// program goes into it, and its catalogue. The image must still be that
// version of the file (the same device, inode, size and modification
// time) and hold those bytes, else the write is refused ("it changed on
// disk since it was opened"): a file system whose times are coarse (FAT
// keeps two seconds) cannot hide a change made since.
struct ImageTarget {
    std::string path;
    std::shared_ptr<const FileHandle> source;
    FileIdentity readAs;
    std::span<const u8> bytes;
    WriteBack how = WriteBack::None;
    const Catalogue& catalogue;
};

// `program` written into the image in place of catalogue entry `entry`.
IntoImageResult writeIntoImage(const ImageTarget& image, std::size_t entry, const Program& program);
