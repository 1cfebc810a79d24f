#include "base/text_out.h"

#include "base/write_fully.h"

TextOut& TextOut::operator<<(std::string_view text) {
    if (into_ != nullptr) {
        into_->append(text);
        return *this;
    }
    pending_.append(text);
    const std::size_t lastNewline = pending_.rfind('\n');
    if (lastNewline != std::string::npos) {
        writeFully(fd_, std::string_view(pending_).substr(0, lastNewline + 1));
        pending_.erase(0, lastNewline + 1);
    }
    return *this;
}

void TextOut::flush() {
    if (fd_ >= 0) writeFully(fd_, pending_);
    pending_.clear();
}
