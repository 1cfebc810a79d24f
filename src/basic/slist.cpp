#include "basic/slist.h"

#include <cstdlib>
#include <cstring>

SList::SList() { allocBuf(); }

SList::~SList() { freeBuf(); }

void SList::allocBuf() {
    buf = static_cast<u8**>(std::malloc(sizeof(u8*)));
    bufSize = buf ? 1 : 0;
    noElems = 0;
}

void SList::freeBuf() {
    for (unsigned i = 0; i < noElems; ++i) std::free(buf[i]);
    std::free(buf);
}

void SList::add(const u8* s) {
    // The copy is made before the slot array grows, so that a failure of
    // either allocation leaves no unused slot behind.
    const std::size_t size = std::strlen(reinterpret_cast<const char*>(s)) + 1;
    auto* copy = static_cast<u8*>(std::malloc(size));
    if (!copy) return;
    std::memcpy(copy, s, size);
    if (noElems == bufSize) {
        auto* grown = static_cast<u8**>(std::realloc(buf, (bufSize + 1) * sizeof(u8*)));
        if (!grown) {
            std::free(copy);
            return;
        }
        buf = grown;
        ++bufSize;
    }
    buf[noElems++] = copy;
}

void SList::removeAll() {
    freeBuf();
    allocBuf();
}
