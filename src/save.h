// The save dialog and the plain-text export of the listing.
#pragma once

#include <string>

// Asks for a file name and, unless cancelled or left empty, writes the
// listing to that file. A file that cannot be written is reported in a
// small window; the listing is shown as before afterwards.
void save();

// Writes every display line of `list` without its colour markers (bytes
// 1..31), each followed by CR LF, to the file at `path`, replacing it.
// Returns false with the reason in `error` when the file cannot be created
// or written in full.
bool exportListing(const std::string& path, std::string& error);
