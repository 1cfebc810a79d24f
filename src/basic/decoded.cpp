#include "basic/decoded.h"

#include <algorithm>
#include <cstring>

void DecodedProgram::clear() {
    stream_.clear();
    lines_.clear();
    openRun_ = npos;
}

void DecodedProgram::reserveFor(std::size_t programBytes) {
    // Text is mostly the program's own characters in runs, keywords grow
    // to their names, and every line starts with its number: half as much
    // again covers most programs.
    stream_.reserve(programBytes + programBytes / 2);
}

void DecodedProgram::beginLine(u16 basicLine, u32 at) {
    lines_.push_back({basicLine, static_cast<u32>(stream_.size()), static_cast<u32>(stream_.size()), at});
    openRun_ = npos;
    lineText_ = 0;
}

void DecodedProgram::recolourFirst(std::size_t line, u8 color) {
    if (line >= lines_.size() || lines_[line].begin == lines_[line].end) return;
    u8& tag = stream_[lines_[line].begin];
    tag = static_cast<u8>((tag & kRunBit) | color);
}

void DecodedProgram::endLine() {
    lines_.back().end = static_cast<u32>(stream_.size());
    openRun_ = npos;
}

void DecodedProgram::header(u8 tag, std::size_t size) {
    stream_.push_back(tag);
    stream_.push_back(static_cast<u8>(size & 0xFF));
    stream_.push_back(static_cast<u8>(size >> 8));
}

void DecodedProgram::piece(u8 color, const char* text, std::size_t size) {
    // Pieces are short texts (a keyword, a number, a code); longer ones are
    // not made by the decoder.
    if (size > 0xFFFF) size = 0xFFFF;
    header(color, size);
    stream_.insert(stream_.end(), text, text + size);
    openRun_ = npos;
    lineText_ += size;
}

void DecodedProgram::piece(u8 color, const char* text) { piece(color, text, std::strlen(text)); }

void DecodedProgram::startRun(u8 color, u8 c) {
    openRun_ = stream_.size();
    header(static_cast<u8>(color | kRunBit), 1);
    stream_.push_back(c);
    ++lineText_;
}

void DecodedProgram::recolourLast(std::size_t count, u8 color) {
    if (openRun_ == npos || count == 0) return;
    const std::size_t size = stream_[openRun_ + 1] | stream_[openRun_ + 2] << 8;
    const std::size_t moved = std::min(count, size);
    // The run keeps its first characters; the last ones become a run of
    // their own, which wraps exactly as before (one character a piece).
    const std::vector<u8> tail(stream_.end() - static_cast<std::ptrdiff_t>(moved), stream_.end());
    stream_.resize(stream_.size() - moved);
    if (moved == size) {
        stream_.resize(openRun_);
    } else {
        stream_[openRun_ + 1] = static_cast<u8>((size - moved) & 0xFF);
        stream_[openRun_ + 2] = static_cast<u8>((size - moved) >> 8);
    }
    openRun_ = stream_.size();
    header(static_cast<u8>(color | kRunBit), moved);
    stream_.insert(stream_.end(), tail.begin(), tail.end());
    openRun_ = npos;
}
