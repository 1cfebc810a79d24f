// The listing as a plain text file: every display line without its colour
// markers, each followed by CR LF.
#pragma once

#include <string>

#include "basic/slist.h"

// The bytes of the text file for `list` (code page 437 text, CR LF ends).
std::string exportText(const SList& list);

// Writes exportText(list) to the file at `path`, replacing it. Returns false
// with the reason in `error` when the file cannot be created or written in
// full.
bool exportListing(const SList& list, const std::string& path, std::string& error);
