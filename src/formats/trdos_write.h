// Putting a changed BASIC program back into a TR-DOS disk image in place of
// the file it came from, touching nothing else of the disk.
#pragma once

#include <cstddef>
#include <span>

#include "formats/image_write.h"
#include "formats/program.h"
#include "types.h"

// `image` (a .trd disk image) with the BASIC file of catalogue entry
// `entry` holding `program` (trdosFileOf's bytes). When they fit in the
// file's sectors they replace its bytes there, zeros after them to the end
// of its last sector, and the entry's sizes change; the sector count stays.
// When they need more and the file is the last on the disk, it grows into
// the free sectors behind it: the entry's sector count and the disk
// information's first free sector and free count change too (a short image
// is lengthened as far as the file needs). Otherwise the result is an
// error, "no room on the disk for ..."; so is a program read incomplete. Every other byte of the image is
// the same as before.
ImageWriteResult writeIntoTrd(std::span<const u8> image, std::size_t entry, const Program& program);
