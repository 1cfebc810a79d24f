// Putting a changed BASIC program back into a +3 disk image (CPCEMU .dsk,
// standard or extended) in place of the file it came from, as CP/M would
// rewrite the file, touching nothing else of the disk.
#pragma once

#include <cstddef>
#include <span>

#include "formats/catalogue.h"
#include "formats/image_write.h"
#include "formats/program.h"

// `image` with the BASIC file of catalogue entry `entry` (as readPlus3Disk
// numbers them) holding `program` as a +3DOS file (plus3dosOfProgram's
// bytes, the old header's other bytes kept). What the file held past the
// length its header gives (a loader's code) keeps its offsets
// (formats/file_tail.h): a shorter program leaves zeros up to it, a longer
// one may grow only over zeros and the rest of its last record. A file of
// as many records as before keeps its blocks and directory entries. One of
// another length keeps its blocks in order as far as it needs them; the
// ones it no longer needs are freed, and when it needs more it takes the
// free blocks (used by no live file nor the directory) lowest first. Its
// directory entries keep user number, name and attribute bits and get the
// blocks, EX, S2 and RC (records in the last logical extent) of the new
// length; an entry it no longer needs becomes an unused one (0xE5
// throughout), and when it needs more it takes the first unused slots.
// Where its directory entry kept CP/M 3's count of the bytes in the last
// record, the last entry gets the new one. The rest of the last record
// holds 0x1A (CP/M's end of file); what lies behind it in the last block
// stays.
// Refused (the error says why): a deleted or non-BASIC file, a program read
// incomplete, no room ("no room on the disk for NAME: ..."), blocks the
// file shares or that are no data blocks, the directory or any sector the
// file is written to missing or cut short in the image. Every byte outside
// the file's blocks and its directory entries stays as it was.
// `listed` is the entry as the disk's catalogue gave it when it was opened.
ImageWriteResult writeIntoPlus3Disk(std::span<const u8> image, std::size_t entry, const CatalogueEntry& listed,
                                   const Program& program);
