// The links of a program's listing on the web page, made from its listing
// model: every BASIC line gets an anchor, "P1-L120" for line 120 of the
// page's first program ("P1-L120-2" for a second line 120 of it); every
// reference with a target the machine can go to links to the line it lands
// on (the first line numbered its target or more, in program order), or,
// past the last line, to the anchor behind the listing, where the program
// ends ("P1-end"); and every USR call whose code is disassembled below the
// listing links to the row its code starts at ("P1-usr32768", "-2" for a
// second row of that address).
#pragma once

#include <cstddef>

#include "export/html.h"
#include "export/output_format.h"

// The links of `part` as the page's program number `program` (from 1);
// none when the part comes without its model.
HtmlLinks htmlLinks(const FormatPart& part, std::size_t program);
