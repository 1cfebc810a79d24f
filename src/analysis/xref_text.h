// The cross-reference as text (--xref), one reference per field, lines
// that grep and cut can take apart:
//   300: 20:2 40:1                 line 300 exists; referred to from 20:2 and 40:1
//   295? 40:1 70:3 -> lands on 300 no line 295; the machine goes on to 300
//   9000? 50:1 -> ends the program no line 9000 nor any after it
//   ? 60:1 GO TO                   a computed target, not followed
// First the lines referred to, in program order; then the missing targets,
// lowest first; then the computed references, in program order. Referrers
// are FROM:STATEMENT in program order.
#pragma once

#include <string>

#include "analysis/references.h"

std::string xrefText(const CrossReferences& xref);
