// The hidden-number audit: every number the listing decodes, the digits the
// listing shows for it and the value its five hidden bytes hold. A number
// lies when the two do not print alike: protected programs show "0" and
// store 24999, or show no digits at all.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "basic/dialect.h"
#include "types.h"

struct AuditEntry {
    // The BASIC line number and the statement in it, from 1.
    u16 line;
    unsigned statement;
    // The literal as the listing shows it before the marker: digits, point
    // and exponent ("1.5E-3"), "BIN 101" or "BIN" behind BIN. When they do
    // not read as a number, the letters, digits and literal characters that
    // stand there ("0x1234", "x", often nothing).
    std::string digits;
    // What the digits read as: nullopt when they do not read as a number.
    std::optional<double> shown;
    // The value of the five hidden bytes.
    double stored;
    // Where it is: the BASIC line in program order (0 for the first) and
    // the offset of the number marker in the program.
    std::size_t lineIndex;
    std::size_t marker;
};

// True when the digits do not print alike with the stored value, or do not
// read as a number at all (then the listing cannot tell the value, whatever
// it is, 0 included).
bool lies(const AuditEntry& entry);

// Every number the decoder decodes in `program` (the same rules decide:
// outside strings and comments, behind a keyword of the statement, not
// directly behind a keyword other than BIN, five bytes there), in program
// order.
std::vector<AuditEntry> programNumbers(std::span<const u8> program, const Dialect& dialect = spectrum48());

// The numbers of `program` that lie, in program order.
std::vector<AuditEntry> auditProgram(std::span<const u8> program, const Dialect& dialect = spectrum48());

// "LINE:STATEMENT<tab>digits shown<tab>value stored", the value as PRINT
// shows it: "20:1\t0\t24999".
std::string auditLine(const AuditEntry& entry);
