// Putting a changed BASIC program back into a TR-DOS disk image in place of
// the file it came from, touching nothing else of the disk.
#pragma once

#include <cstddef>
#include <span>

#include "formats/image_write.h"
#include "formats/program.h"
#include "types.h"

// `image` (a .trd disk image) with the BASIC file of catalogue entry
// `entry` holding `program` (trdosFileOf's bytes). What the file held in
// its sectors past its old program, variables and autostart trailer (a
// boot's code) keeps its offsets (formats/file_tail.h): a shorter program
// leaves zeros up to it, a longer one may grow only over zeros. The
// entry's sizes change; the sector count stays. When the program needs
// more sectors, the file held nothing past it and is the last on the disk,
// it grows into the free sectors behind it: the entry's sector count and
// the disk information's first free sector and free count change too (a
// short image is lengthened as far as the file needs). Otherwise the
// result is an error: "no room on the disk for ...", "the program would
// grow over ... bytes that follow it in its sectors", sectors shared with
// another entry or the catalogue's track, a program read incomplete, a
// protected program's length. Every other byte of the image is the same as
// before.
ImageWriteResult writeIntoTrd(std::span<const u8> image, std::size_t entry, const Program& program);
