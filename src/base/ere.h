// Extended regular expressions (the POSIX syntax with the GNU escapes \w \W
// \s \S \b \B \< \> \` \') matched in time proportional to the text's length
// times the expression's size, and in memory proportional to the
// expression's size: the expression becomes a small program whose every
// state is followed at once over the text (a Thompson automaton), so no
// text can make a search go back over what it has read. Back-references
// need backtracking and are refused. Bytes are characters (the C locale).
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ere {

// The most steps a program may have once counted repeats ("a{50}") are
// written out: each byte of text may cost one visit of each step.
inline constexpr std::size_t kMaxSteps = 5000;

// Where a match lies in the text: bytes [begin, end).
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool operator==(const Span&) const = default;
};

// Conditions that take no text: ^ $ \b \B \< \> \` \'.
enum class Assertion : std::uint8_t { LineStart, LineEnd, WordEdge, NotWordEdge, WordStart, WordEnd };

struct Step {
    enum class Op : std::uint8_t { Byte, Split, Jump, Assert, Match };
    Op op = Op::Match;
    Assertion assertion = Assertion::LineStart;
    std::uint32_t next = 0;  // Jump's target and Split's first way
    std::uint32_t other = 0;  // Split's second way
    std::bitset<256> bytes;  // the bytes a Byte step takes
};

enum class Refusal { None, Syntax, BackReference, TooLarge };

class Expression {
public:
    // Compiles `pattern`; `ignoreCase` makes every letter match both of its
    // cases. On failure refusal() says why (Syntax covers whatever the
    // parser cannot read; the C library's regcomp names it better, and
    // may be asked: TooLarge wins over the others).
    Expression(std::string_view pattern, bool ignoreCase);
    Refusal refusal() const { return refusal_; }

    // The leftmost match that starts at or after `from`, the longest of
    // those that start there, as POSIX has it. ^ and \` hold only at the
    // start of `text`; the bytes before `from` count for \b and its kin.
    std::optional<Span> search(std::string_view text, std::size_t from) const;

private:
    std::vector<Step> program_;
    // The bytes a match can start with, and whether one can be empty
    // (then every position must be tried).
    std::bitset<256> firstBytes_;
    bool mayBeEmpty_ = true;
    Refusal refusal_ = Refusal::None;

    friend class Compiler;
};

}  // namespace ere
