// A tape file's blocks as its reader found them, and what it left out:
// what the catalogue's warnings tell.
#pragma once

#include <cstddef>
#include <vector>

#include "formats/tape_block.h"

struct TapeRead {
    std::vector<TapeBlock> blocks;
    std::size_t unknown = 0;  // blocks of a kind not read (C64 data, snapshots, IDs no TZX version defines)
    std::size_t empty = 0;    // data blocks with not even a flag and a checksum, which show nothing
    bool cut = false;         // the last block runs past the end
    bool capped = false;      // blocks after the first kMaxTapeBlocks

    // Keeps `block` unless kMaxTapeBlocks are kept already (then capped);
    // false when it was not kept.
    bool keep(TapeBlock block, std::size_t most);
};

inline bool TapeRead::keep(TapeBlock block, std::size_t most) {
    if (blocks.size() >= most) {
        capped = true;
        return false;
    }
    blocks.push_back(std::move(block));
    return true;
}
