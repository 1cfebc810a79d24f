// A recording opened as a tape: its signal read through once (streamed
// from the file, whatever its size), the blocks found made into a
// catalogue, each entry with its blocks' places and states.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/detect.h"
#include "sound/byte_source.h"

// Messages: "PATH: no tape signal found in the recording", "PATH: its
// samples are ...", "PATH: can't load libsndfile.so.1, which reads
// recordings".
OpenResult openRecording(ByteSource& source, std::span<const u8> start, std::string_view shown, const OpenOptions& options);

// The file open as `fd` opened as a recording when its first bytes (and
// `name`'s extension) say it is one; nothing otherwise. Only a file that
// can be read from its start again (no pipe) is looked at.
std::optional<OpenResult> openIfRecording(int fd, std::string_view name, std::string_view shown, const OpenOptions& options);

// The recordings at `paths`, takes of one tape, opened as one tape (see
// sound/takes.h), its blocks numbered as in the first. Messages as
// openRecording's, and "PATH is no recording; --takes reads recordings of
// one tape".
OpenResult openTakes(const std::vector<std::string>& paths, const OpenOptions& options);
