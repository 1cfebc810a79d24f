#include "basic/linebuilder.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kIndent = 6;  // width of the line-number field "%5u "
// Room kept for a line up front; a longer one (never wrapped, or on a very
// wide console) grows the buffer as its pieces come.
constexpr std::size_t kMostReservedAhead = 4096;

}  // namespace

LineBuilder::LineBuilder(int winCols, SList& list) : winCols_(winCols), list_(list) { startLine(); }

// A display line covers at most winCols - 1 columns and every piece brings
// at most one marker, so 2 * winCols + 2 bytes hold one; that much is kept
// from the start (up to a limit), and every append reserves what it needs
// beyond, so a longer line or piece still fits.
void LineBuilder::reserveLine(std::size_t bytes) {
    const std::size_t ahead = std::min(2 * static_cast<std::size_t>(winCols_) + 2, kMostReservedAhead);
    const std::size_t wanted = std::max(bytes, ahead);
    if (lineBuf_.size() < wanted) lineBuf_.resize(std::max(wanted, 2 * lineBuf_.size()));
}

bool LineBuilder::reachesLastColumn(int cells) const {
    return winCols_ != kNoWrap && screenPos_ + cells >= winCols_;
}

void LineBuilder::startLine() {
    pos_ = 0;
    screenPos_ = 0;
    currentColor_ = 0;
    textPos_ = lineStart_ = 0;
    reserveLine(1);
    lineBuf_[0] = 0;
}

void LineBuilder::wrap(u8 color) {
    lineBuf_[pos_] = 0;
    list_.add(lineBuf_.data());
    if (starts_) starts_->push_back(lineStart_);
    lineStart_ = textPos_;
    lineBuf_[0] = color;
    std::memset(&lineBuf_[1], ' ', kIndent);
    pos_ = 1 + kIndent;
    screenPos_ = kIndent;
    currentColor_ = color;
}

void LineBuilder::putToken(u8 color, const u8* buf, int size) {
    // Room for a continuation start, a marker, the piece and the NUL.
    reserveLine(static_cast<std::size_t>(std::max(pos_, 1 + kIndent)) + 1 + size + 1);
    if (reachesLastColumn(size)) wrap(color);
    append(color, buf, size);
}

void LineBuilder::append(u8 color, const u8* buf, int size) {
    if (color != currentColor_) {
        lineBuf_[pos_++] = color;
        currentColor_ = color;
    }
    std::memcpy(&lineBuf_[pos_], buf, static_cast<std::size_t>(size));
    pos_ += size;
    lineBuf_[pos_] = 0;
    screenPos_ += size;
    textPos_ += static_cast<u32>(size);
}

void LineBuilder::putToken(u8 color, const u8* buf) {
    putToken(color, buf, static_cast<int>(std::strlen(reinterpret_cast<const char*>(buf))));
}

void LineBuilder::putToken(u8 color, const char* buf) { putToken(color, reinterpret_cast<const u8*>(buf)); }

void LineBuilder::putRun(u8 color, const u8* chars, int size) {
    while (size > 0) {
        // A one-character piece wraps when it would reach the last column.
        if (reachesLastColumn(1)) {
            reserveLine(static_cast<std::size_t>(1 + kIndent) + 3);
            wrap(color);
        }
        const int fit = winCols_ == kNoWrap ? size : std::min(size, std::max(1, winCols_ - 1 - screenPos_));
        reserveLine(static_cast<std::size_t>(pos_) + 1 + fit + 1);
        append(color, chars, fit);
        chars += fit;
        size -= fit;
    }
}

void LineBuilder::endLine() {
    list_.add(lineBuf_.data());
    if (starts_) starts_->push_back(lineStart_);
}

void LineBuilder::putString(u8 color, const char* fmtString, ...) {
    // Every piece of a listing fits this area except a number of very large
    // magnitude ("{%.2f}" of 1.7e38 is 45 characters); longer texts are
    // formatted again into an area of their own size.
    char area[64];
    va_list args;
    va_start(args, fmtString);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(area, sizeof area, fmtString, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return;
    }
    if (static_cast<std::size_t>(length) < sizeof area) {
        va_end(again);
        putToken(color, reinterpret_cast<const u8*>(area), length);
        return;
    }
    std::vector<char> big(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(big.data(), big.size(), fmtString, again);
    va_end(again);
    putToken(color, reinterpret_cast<const u8*>(big.data()), length);
}
