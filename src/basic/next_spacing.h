// The blanks the Next's own text form (bas2txt's, which txt2bas reads)
// puts between the bytes of a line outside strings and comments, which
// are not the line's own: the writer puts them, the reader takes them
// away again. A keyword, '<' and '>' get one after them and, behind most
// bytes, one before; a ';' gets one before a keyword, and a ':' before a
// comment's ';'.
#pragma once

#include "basic/dialect.h"
#include "types.h"

namespace next_spacing {

// A keyword, '<' or '>': a blank always follows it.
inline bool keywordLike(const Dialect& d, u8 b) { return d.isKeyword(b) || b == '<' || b == '>'; }

// The bytes the Next's lister counts as keywords when it spaces: behind
// them a keyword gets no blank before it, and a ';' before them one after.
inline bool countsAsKeyword(const Dialect& d, u8 b) { return keywordLike(d, b) || b == ':' || b == ';'; }

// Whether a keyword-like byte gets a blank before it behind `before`;
// `started`: `before` is on the line.
inline bool blankBeforeKeyword(const Dialect& d, bool started, u8 before) {
    return started && (before == d.colon || (!countsAsKeyword(d, before) && before != ' '));
}

// Whether a ';' gets a blank after it before `b`.
inline bool blankAfterSemicolon(const Dialect& d, u8 b) { return countsAsKeyword(d, b); }

}  // namespace next_spacing
