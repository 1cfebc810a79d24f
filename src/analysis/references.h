// Line-number references: every GO TO, GO SUB, RUN, RESTORE, LIST, LLIST
// and SAVE ... LINE of a tokenised program, the line its target names and
// the line the machine gets to, found by the same walk over lines,
// statements, strings and comments as the listing and the audit.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "basic/decoder.h"

#include "types.h"

// How a target is written.
enum class TargetForm : u8 {
    Digits,     // "GO TO 100": digits and their hidden number
    Val,        // "GO TO VAL "100"": digits in a string
    Expression,  // anything else: "GO TO 100*k", "RUN n"
    Procedure    // "PROC name()": the line that defines it, "DEFPROC name()"
};

struct Reference {
    // No line to land on: the target is above every line (the program ends
    // there) or the reference is computed.
    static constexpr std::size_t kPastEnd = static_cast<std::size_t>(-1);

    // The referring BASIC line in program order (0 for the first), its
    // number, and the statement in it, from 1, counted as the audit counts:
    // one more behind every ':' outside strings and behind every THEN (so
    // "IF k=5 THEN GO TO 300" refers from statement 2).
    std::size_t lineIndex = 0;
    u16 line = 0;
    unsigned statement = 1;
    // The keyword right before the target: GO TO, GO SUB, RUN, RESTORE,
    // LIST, LLIST, or LINE behind SAVE (its code), and its name as the
    // listing shows it without spaces around it; LINE is "SAVE LINE".
    u8 keyword = 0;
    std::string keywordName;
    TargetForm form = TargetForm::Expression;
    // Digits: the literal as written, spaces inside kept. Val: the string's
    // text. Both without spaces at either end; empty for an Expression.
    // Procedure: the procedure's name.
    std::string digits;
    // Digits whose value does not print alike with the hidden number (or
    // that do not read as a number): the machine goes where the hidden
    // number says, not where the listing seems to.
    bool digitsDiffer = false;
    // The value the machine uses: the hidden number, or the string's digits.
    double value = 0;
    // The target cannot be told from the text: an expression, or a value
    // that is no line number (below 0 or above 65535 once rounded), where
    // the machine stops with an error instead; a procedure that no line
    // defines. Computed references are recognised, never followed.
    bool computed = true;
    // The line number asked for: `value` rounded to the nearest whole
    // number, as the machine rounds it; 0 when computed.
    u16 target = 0;
    // Where the target's text starts: its offset from the line's first body
    // byte (the byte after the line's four header bytes), and in the program.
    std::size_t offset = 0;
    std::size_t at = 0;
    // The line the machine gets to, by program order: the first line
    // numbered `target` or more (the line itself when it exists), or
    // kPastEnd.
    std::size_t landing = kPastEnd;
    // Not computed, and no line is numbered `target`.
    bool missing = false;
};

// Where a line number leads by program order: the first line numbered it
// or more (the highest number so far never falls, so a binary search finds
// it), or Reference::kPastEnd.
class Landings {
public:
    explicit Landings(std::span<const u16> numbers);
    std::size_t of(u16 target) const;

private:
    std::vector<u16> highest_;
};

class CrossReferences {
public:
    // Every reference in program order.
    std::vector<Reference> references;
    // The number of every BASIC line, in program order, and where in the
    // program each starts (as the listing walks it: a line whose numbers
    // run past its length ends where they end).
    std::vector<u16> lineNumbers;
    std::vector<std::size_t> lineStarts;

    // Indices into `references` of those that land on the line at
    // `lineIndex` (the missing ones that go on to it included), in program
    // order; empty for a line no reference lands on or an index past the
    // last line.
    std::span<const std::size_t> referrers(std::size_t lineIndex) const;

private:
    friend class ReferenceCollector;
    void indexLandings();

    std::vector<std::size_t> byLanding_;  // reference indices grouped by landing line
    std::vector<std::size_t> starts_;     // where each line's group starts in byLanding_, then the end
};

// Every line-number reference of `program` (tokenised BASIC, as
// Program::basic). A keyword with nothing behind it in its statement ("RUN",
// "LIST:") names no line and makes no reference; nor does a keyword inside
// a string or a comment. Damaged lines and lines numbered above 9999 are
// walked as the listing walks them.
// The program is read in `dialect`, as its listing reads it.
CrossReferences collectReferences(std::span<const u8> program, const Dialect& dialect = spectrum48());

// The references collected while a decoder that reads the program for
// another purpose runs: keyword() takes each keyword site the decoder
// reports (onKeyword), finish() the lines it decoded. One
// decoding pass then serves both.
class ReferenceCollector {
public:
    ReferenceCollector(std::span<const u8> program, const Dialect& dialect) : program_(program), d_(&dialect) {}
    void keyword(const KeywordSite& site);
    // The references so far, in program order.
    const std::vector<Reference>& references() const { return xref_.references; }
    CrossReferences finish(const DecodedProgram& decoded);

private:
    void add(const KeywordSite& site);
    void addProcedure(const KeywordSite& site);
    void landProcedures();

    struct Definition {
        std::string name;  // lower case
        std::size_t lineIndex;
    };

    std::span<const u8> program_;
    const Dialect* d_;
    CrossReferences xref_;
    std::size_t lineIndex_ = Reference::kPastEnd;
    unsigned statement_ = 0;
    u8 statementKeyword_ = 0;
    std::vector<Definition> definitions_;
};

// The keyword as the listing shows it, without spaces around it; LINE is
// "SAVE LINE".
std::string keywordText(const Reference& reference);
