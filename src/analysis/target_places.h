// Where a reference's target and a USR call's address stand in the decoded
// text, told while the decoder decodes the line: from the keyword before
// them, as the decoder reports it, and the text the line holds so far.
#pragma once

#include <cstddef>
#include <span>

#include "analysis/machine_code.h"
#include "analysis/references.h"
#include "basic/decoder.h"
#include "basic/search.h"

// The program offset of the keyword right before a reference's target:
// the spaces between the two are passed over.
std::size_t keywordOffset(std::span<const u8> program, const Reference& ref);

// The characters of `ref`'s target, its keyword at `site` and `shown`
// characters of the line decoded before that keyword. The digits and a VAL
// string's text hold nothing but characters that are shown one for one; an
// expression shows its first item (a keyword, or a name or a number, or a
// single character).
Match targetSpot(std::span<const u8> program, const Dialect& d, std::size_t shown, const KeywordSite& site,
                 const Reference& ref);

// The characters of `call`'s address, its USR at `site`: its digits, or
// VAL and its string.
Match usrSpot(std::span<const u8> program, const Dialect& d, std::size_t shown, const KeywordSite& site,
              const UsrCall& call);
