#include "analysis/disassembler.h"

#include <algorithm>

namespace {

constexpr const char* kR[] = {"b", "c", "d", "e", "h", "l", "(hl)", "a"};
constexpr const char* kRp[] = {"bc", "de", "hl", "sp"};
constexpr const char* kRp2[] = {"bc", "de", "hl", "af"};
constexpr const char* kCc[] = {"nz", "z", "nc", "c", "po", "pe", "p", "m"};
constexpr const char* kAlu[] = {"add a,", "adc a,", "sub ", "sbc a,", "and ", "xor ", "or ", "cp "};
constexpr const char* kRot[] = {"rlc", "rrc", "rl", "rr", "sla", "sra", "sli", "srl"};
constexpr const char* kBit[] = {"", "bit", "res", "set"};
constexpr const char* kBlock[4][4] = {{"ldi", "cpi", "ini", "outi"},
                                      {"ldd", "cpd", "ind", "outd"},
                                      {"ldir", "cpir", "inir", "otir"},
                                      {"lddr", "cpdr", "indr", "otdr"}};
constexpr const char* kOther[] = {"rlca", "rrca", "rla", "rra", "daa", "cpl", "scf", "ccf"};
constexpr const char* kMisc[] = {"ret", "exx", "jp (hl)", "ld sp,hl"};
constexpr u8 kHexDigits[] = "0123456789abcdef";

// Appends text to an instruction's fixed buffer.
struct Text {
    Instruction& in;

    Text& operator<<(const char* s) {
        while (*s != '\0' && in.length + 1u < sizeof in.text) in.text[in.length++] = *s++;
        return *this;
    }
    Text& operator<<(char c) {
        if (in.length + 1u < sizeof in.text) in.text[in.length++] = c;
        return *this;
    }
    // z80dasm's hex: a leading 0, `digits` digits, then 'h'.
    Text& hex(unsigned value, int digits) {
        *this << '0';
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) *this << static_cast<char>(kHexDigits[(value >> shift) & 15]);
        return *this << 'h';
    }
    Text& byte(unsigned value) { return hex(value, 2); }
    Text& word(unsigned value) { return hex(value, 4); }
};

// The bytes of one instruction, never read past the end.
class Reader {
public:
    Reader(std::span<const u8> bytes, std::size_t at) : bytes_(bytes), at_(at) {}
    bool has(std::size_t n) const { return at_ + n <= bytes_.size(); }
    u8 at(std::size_t n) const { return bytes_[at_ + n]; }
    unsigned word(std::size_t n) const { return at(n) | at(n + 1) << 8; }
    std::size_t left() const { return bytes_.size() - at_; }

private:
    std::span<const u8> bytes_;
    std::size_t at_;
};

struct Decoded {
    Instruction& in;
    Text out{in};
    const Reader& r;
};

// "defb" with the first `n` bytes, and z80dasm's remark, if any.
void defb(Decoded& d, std::size_t n) {
    d.out << "defb ";
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) d.out << ',';
        d.out.byte(d.r.at(i));
    }
    d.in.size = static_cast<u8>(n);
    d.in.data = true;
}

// An instruction needs `n` bytes; when fewer are left, the ones there are
// a defb.
bool cut(Decoded& d, std::size_t n) {
    if (d.r.has(n)) return false;
    defb(d, d.r.left());
    return true;
}

// Where an index register stands in for hl: `ix` is "ix" or "iy" (null
// for hl itself), `offsetAt` where its displacement byte is (0 for none).
struct Regs {
    const char* ix = nullptr;
    int offsetAt = 0;

    void index(Decoded& d) const {
        const int offset = static_cast<signed char>(d.r.at(static_cast<std::size_t>(offsetAt)));
        d.out << '(' << ix << (offset < 0 ? '-' : '+');
        d.out.byte(static_cast<unsigned>(offset < 0 ? -offset : offset)) << ')';
    }
    // Register `n` of b, c, d, e, h, l, (hl), a; with `halves`, h and l
    // become the index register's halves.
    void r8(Decoded& d, int n, bool halves = true) const {
        if (ix != nullptr && n == 6) return index(d);
        if (ix != nullptr && halves && (n == 4 || n == 5)) {
            d.out << ix << (n == 4 ? "h" : "l");
            return;
        }
        d.out << kR[n];
    }
    const char* hl() const { return ix != nullptr ? ix : "hl"; }
    void rp(Decoded& d, int p, const char* const* table) const { d.out << (p == 2 ? hl() : table[p]); }
};

// djnz and jr: the address reached, from the byte behind the instruction.
void relative(Decoded& d, const char* what, const char* condition = nullptr) {
    const int offset = static_cast<signed char>(d.r.at(1));
    d.out << what;
    if (condition != nullptr) d.out << condition << ',';
    d.out.word(static_cast<u16>(d.in.address + 2 + offset));
}

// x = 0 of the unprefixed table; `base` is where the opcode stands (1
// behind a prefix).
void block0(Decoded& d, int y, int z, const Regs& g, std::size_t base) {
    const int p = y >> 1, q = y & 1;
    // An immediate byte follows the displacement, when there is one.
    const std::size_t imm = base + 1 + (g.offsetAt != 0 ? 1 : 0);
    const unsigned nn = d.r.has(base + 3) ? d.r.word(base + 1) : 0;
    switch (z) {
        case 0:
            if (y == 0) d.out << "nop";
            else if (y == 1) d.out << "ex af,af'";
            else if (y == 2) relative(d, "djnz ");
            else if (y == 3) relative(d, "jr ");
            else relative(d, "jr ", kCc[y - 4]);
            return;
        case 1:
            if (q == 0) {
                d.out << "ld ";
                g.rp(d, p, kRp);
                d.out << ',';
                d.out.word(nn);
            } else {
                d.out << "add " << g.hl() << ',';
                g.rp(d, p, kRp);
            }
            return;
        case 2: {
            static constexpr const char* kLoads[] = {"ld (bc),a", "ld a,(bc)", "ld (de),a", "ld a,(de)"};
            if (p < 2) {
                d.out << kLoads[y];
                return;
            }
            const char* reg = p == 2 ? g.hl() : "a";
            if (q == 0) (d.out << "ld (").word(nn) << ")," << reg;
            else (d.out << "ld " << reg << ",(").word(nn) << ')';
            return;
        }
        case 3:
            d.out << (q == 0 ? "inc " : "dec ");
            g.rp(d, p, kRp);
            return;
        case 4:
        case 5:
            d.out << (z == 4 ? "inc " : "dec ");
            g.r8(d, y);
            return;
        case 6:
            d.out << "ld ";
            g.r8(d, y);
            d.out << ',';
            d.out.byte(d.r.at(imm));
            return;
        default:
            d.out << kOther[y];
    }
}

// x = 3 of the unprefixed table.
void block3(Decoded& d, int y, int z, const Regs& g, std::size_t base) {
    const int p = y >> 1, q = y & 1;
    const unsigned nn = d.r.has(base + 3) ? d.r.word(base + 1) : 0;
    switch (z) {
        case 0: d.out << "ret " << kCc[y]; return;
        case 1:
            if (q == 0) {
                d.out << "pop ";
                g.rp(d, p, kRp2);
            } else if (p == 2) {
                d.out << "jp (" << g.hl() << ')';
            } else if (p == 3) {
                d.out << "ld sp," << g.hl();
            } else {
                d.out << kMisc[p];
            }
            return;
        case 2: (d.out << "jp " << kCc[y] << ',').word(nn); return;
        case 3:
            switch (y) {
                case 0: (d.out << "jp ").word(nn); return;
                case 2: (d.out << "out (").byte(d.r.at(base + 1)) << "),a"; return;
                case 3: (d.out << "in a,(").byte(d.r.at(base + 1)) << ')'; return;
                case 4: d.out << "ex (sp)," << g.hl(); return;
                case 5: d.out << "ex de,hl"; return;
                case 6: d.out << "di"; return;
                default: d.out << "ei"; return;
            }
        case 4: (d.out << "call " << kCc[y] << ',').word(nn); return;
        case 5:
            if (q == 0) {
                d.out << "push ";
                g.rp(d, p, kRp2);
            } else {
                (d.out << "call ").word(nn);
            }
            return;
        case 6: d.out << kAlu[y]; d.out.byte(d.r.at(base + 1)); return;
        default:
            d.out << "rst ";
            if (y == 0) d.out << '0';
            else if (y == 1) d.out << '8';
            else d.out << static_cast<char>(kHexDigits[y >> 1]) << static_cast<char>(kHexDigits[(y & 1) * 8]) << 'h';
    }
}

// Bytes an unprefixed instruction takes (the CB, DD, ED and FD prefixes
// aside).
std::size_t plainSize(u8 op) {
    const int x = op >> 6, y = (op >> 3) & 7, z = op & 7, p = y >> 1, q = y & 1;
    if (x == 0) {
        if (z == 0) return y >= 2 ? 2 : 1;
        if (z == 1) return q == 0 ? 3 : 1;
        if (z == 2) return p >= 2 ? 3 : 1;
        return z == 6 ? 2 : 1;
    }
    if (x != 3) return 1;
    if (z == 2 || z == 4 || (z == 5 && y == 1) || (z == 3 && y == 0)) return 3;
    if (z == 6 || (z == 3 && (y == 2 || y == 3))) return 2;
    return 1;
}

// Whether an index prefix turns the instruction with opcode `op` into one
// on ix or iy, and whether it then takes a displacement byte.
bool takesIndex(u8 op) {
    const int x = op >> 6, y = (op >> 3) & 7, z = op & 7;
    switch (x) {
        case 0: return (z == 1 && (y & 1) == 1) || (op >= 0x21 && op <= 0x2E && op != 0x27 && op != 0x28 && op != 0x2F) ||
                       op == 0x34 || op == 0x35 || op == 0x36;
        case 1: return op != 0x76 && (y == 4 || y == 5 || y == 6 || z == 4 || z == 5 || z == 6);
        case 2: return z == 4 || z == 5 || z == 6;
        default: return op == 0xE1 || op == 0xE3 || op == 0xE5 || op == 0xE9 || op == 0xF9;
    }
}

bool takesOffset(u8 op) {
    const int x = op >> 6, y = (op >> 3) & 7, z = op & 7;
    if (x == 0) return op == 0x34 || op == 0x35 || op == 0x36;
    if (x == 1) return y == 6 || z == 6;
    return x == 2 && z == 6;
}

void plain(Decoded& d, u8 op, const Regs& g, std::size_t base) {
    const int x = op >> 6, y = (op >> 3) & 7, z = op & 7;
    switch (x) {
        case 0: block0(d, y, z, g, base); return;
        case 1: {
            if (op == 0x76) {
                d.out << "halt";
                return;
            }
            // With (ix+d) in it, the other register is h or l itself.
            const bool halves = !(y == 6 || z == 6);
            d.out << "ld ";
            g.r8(d, y, halves);
            d.out << ',';
            g.r8(d, z, halves);
            return;
        }
        case 2:
            d.out << kAlu[y];
            g.r8(d, z);
            return;
        default: block3(d, y, z, g, base);
    }
}

void bitOp(Decoded& d, u8 op, const char* operand) {
    const int x = op >> 6, y = (op >> 3) & 7;
    if (x == 0) d.out << kRot[y] << ' ' << operand;
    else d.out << kBit[x] << ' ' << static_cast<char>('0' + y) << ',' << operand;
}

void prefixedCb(Decoded& d) {
    if (cut(d, 2)) return;
    const u8 op = d.r.at(1);
    bitOp(d, op, kR[op & 7]);
    d.in.size = 2;
}

// DDCB d op / FDCB d op: the operation on (ix+d), and for the register
// forms the copy z80dasm names with "&".
void indexedCb(Decoded& d, const char* ix) {
    if (cut(d, 4)) return;
    const Regs g{ix, 2};
    Instruction scratch;
    Decoded inner{scratch, Text{scratch}, d.r};
    g.index(inner);
    const std::string_view where = scratch.mnemonic();
    char operand[16] = {};
    std::copy(where.begin(), where.end(), operand);
    const u8 op = d.r.at(3);
    bitOp(d, op, operand);
    if ((op & 7) != 6) d.out << " & ld " << kR[op & 7] << ',' << operand;
    d.in.size = 4;
}

void prefixedEd(Decoded& d) {
    if (!d.r.has(2)) return defb(d, 1);
    const u8 op = d.r.at(1);
    const int x = op >> 6, y = (op >> 3) & 7, z = op & 7, p = y >> 1, q = y & 1;
    d.in.size = 2;
    if (x == 2 && z <= 3 && y >= 4) {
        d.out << kBlock[y - 4][z];
        return;
    }
    if (x != 1) return defb(d, 1);
    switch (z) {
        case 0: d.out << "in " << (y == 6 ? "f" : kR[y]) << ",(c)"; return;
        case 1: d.out << "out (c)," << (y == 6 ? "0" : kR[y]); return;
        case 2: d.out << (q == 0 ? "sbc hl," : "adc hl,") << kRp[p]; return;
        case 3:
            if (p == 2) return defb(d, 1);
            if (cut(d, 4)) return;
            d.in.size = 4;
            if (q == 0) (d.out << "ld (").word(d.r.word(2)) << ")," << kRp[p];
            else (d.out << "ld " << kRp[p] << ",(").word(d.r.word(2)) << ')';
            return;
        case 4: if (y == 0) { d.out << "neg"; return; } break;
        case 5: if (y <= 1) { d.out << (y == 0 ? "retn" : "reti"); return; } break;
        case 6: {
            static constexpr const char* kIm[] = {"im 0", nullptr, "im 1", "im 2"};
            if (y <= 3 && kIm[y] != nullptr) { d.out << kIm[y]; return; }
            break;
        }
        default: {
            static constexpr const char* kSpecial[] = {"ld i,a", "ld r,a", "ld a,i", "ld a,r", "rrd", "rld"};
            if (y <= 5) { d.out << kSpecial[y]; return; }
        }
    }
    defb(d, 1);
}

void prefixedIndex(Decoded& d, const char* ix) {
    if (!d.r.has(2)) return defb(d, d.r.left());
    const u8 op = d.r.at(1);
    if (op == 0xCB) return indexedCb(d, ix);
    if (!takesIndex(op)) return defb(d, std::min<std::size_t>(3, d.r.left()));
    const bool offset = takesOffset(op);
    const std::size_t size = 1 + plainSize(op) + (offset ? 1 : 0);
    if (cut(d, size)) return;
    plain(d, op, Regs{ix, offset ? 2 : 0}, 1);
    d.in.size = static_cast<u8>(size);
}

}  // namespace

Instruction decodeInstruction(std::span<const u8> bytes, std::size_t at, u16 address) {
    Instruction in;
    in.address = address;
    const Reader r(bytes, at);
    Decoded d{in, Text{in}, r};
    if (!r.has(1)) return in;
    const u8 op = r.at(0);
    switch (op) {
        case 0xCB: prefixedCb(d); break;
        case 0xED: prefixedEd(d); break;
        case 0xDD: prefixedIndex(d, "ix"); break;
        case 0xFD: prefixedIndex(d, "iy"); break;
        default: {
            const std::size_t size = plainSize(op);
            if (cut(d, size)) break;
            plain(d, op, Regs{}, 0);
            in.size = static_cast<u8>(size);
        }
    }
    return in;
}

std::vector<Instruction> disassemble(std::span<const u8> bytes, u16 origin) {
    std::vector<Instruction> out;
    out.reserve(bytes.size() / 2 + 1);
    for (std::size_t at = 0; at < bytes.size();) {
        out.push_back(decodeInstruction(bytes, at, static_cast<u16>(origin + at)));
        at += out.back().size;
    }
    return out;
}
