// The display line list: an ordered array of NUL-terminated byte strings that
// the list owns. Each line is its own allocation of exactly its length plus
// one; the slot array grows by one slot per line and never keeps spare slots
// beyond the single one of an empty list.
#pragma once

#include "types.h"

class SList {
public:
    SList();
    ~SList();
    SList(const SList&) = delete;
    SList& operator=(const SList&) = delete;

    // Appends a copy of the NUL-terminated string `s` as the new last line.
    // When memory for the copy or for its slot cannot be had, the line is
    // dropped and the list stays as it was.
    void add(const u8* s);
    // Line i; no range check, the caller keeps i < size(). Owned by the list.
    u8* operator[](unsigned i) const { return buf[i]; }
    unsigned size() const { return noElems; }
    // Releases every line; the list is then as newly constructed.
    void removeAll();

    // Number of allocated slots: max(1, size()) whenever memory was available.
    unsigned slots() const { return bufSize; }

private:
    // Allocates a one-slot array; on failure the list has no slots (bufSize 0)
    // and the next add allocates one.
    void allocBuf();
    // Releases the stored lines and the slot array; fields left unchanged.
    void freeBuf();

    u8** buf;
    unsigned bufSize;
    unsigned noElems;
};
