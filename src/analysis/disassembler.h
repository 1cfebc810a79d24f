// A Z80 disassembler: one instruction at a time, decoded by the usual split
// of an opcode into x (bits 7-6), y (5-3), z (2-0), p (5-4) and q (bit 3),
// with the CB, ED, DD/FD and DDCB/FDCB prefixes. The text is what z80dasm
// writes with its undocumented forms shown (-u): lower case, numbers in hex
// as 005h and 01234h, "sli", "ixh", "in f,(c)", "rlc (ix+d) & ld b,(ix+d)";
// byte sequences it does not take as instructions become "defb" rows the
// same way. Relative jumps show the address they reach.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "types.h"

struct Instruction {
    // Where it stands in memory and how many bytes it takes (1..4).
    u16 address = 0;
    u8 size = 0;
    // The mnemonic and operands.
    char text[48] = {};
    u8 length = 0;
    // A "defb": bytes taken as no instruction, or an instruction cut short.
    bool data = false;

    std::string_view mnemonic() const { return {text, length}; }
};

// The instruction that starts at `bytes[at]`, its first byte at memory
// address `address`. Bytes past the end of `bytes` are never read: an
// instruction cut short by the end is a "defb" of the bytes that are there.
Instruction decodeInstruction(std::span<const u8> bytes, std::size_t at, u16 address);

// Every instruction of `bytes`, the first at `origin`, one after another.
std::vector<Instruction> disassemble(std::span<const u8> bytes, u16 origin);
