// The characters of the Next's own text form (bas2txt's, which txt2bas
// reads) that stand for a byte a keyboard cannot type as itself: the UDGs
// as "\A".."\U", pound, copyright and the block graphics as their Unicode
// characters (UTF-8), and any byte as "\{n}".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "types.h"

// How the text form writes `b` in a string or a comment: its character,
// one of the forms above, or "\{n}" for a byte with no other (a control
// code, a keyword code); `typed` is false then.
struct NextCharText {
    std::string text;
    bool typed;
};
NextCharText nextCharText(u8 b);

// "\{n}".
std::string nextNumberedChar(u8 b);

// The byte that the form starting at `at` of `text` stands for, and how
// many characters it takes: "\{n}" (or "\{0xNN}"), "\A".."\U", or the
// UTF-8 of pound, copyright or a block graphic; nullopt for any other.
struct NextChar {
    u8 byte;
    std::size_t length;
};
std::optional<NextChar> nextCharAt(std::string_view text, std::size_t at);

// "\{n}" or "\{0xNN}" at `at` (a backslash there), for both text forms.
std::optional<NextChar> numberedCharAt(std::string_view text, std::size_t at);
