// The +3DOS file system on a CPCEMU disk image: the disk layout record in
// the first sector when there is one (else the +3's defaults, or the CPC
// data format's for a disk whose first sector ID is 0xC1), the reserved
// tracks, then the CP/M directory of 32-byte entries. A file is the
// entries of one user number and name, their blocks in extent order; a
// file saved by +3 BASIC starts with the +3DOS header.
#pragma once

#include <span>

#include "formats/catalogue.h"
#include "formats/cpc_dsk.h"

// The catalogue of the disk: every file (users other than 0 noted), the
// deleted files whose entries are still there (opened when no live file
// has taken their blocks), and warnings for what is damaged.
Catalogue readPlus3Disk(const DskImage& image);
