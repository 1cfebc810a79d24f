#include "base/text_out.h"

#include <unistd.h>

#include <cerrno>

TextOut& TextOut::operator<<(std::string_view text) {
    if (into_ != nullptr) {
        into_->append(text);
        return *this;
    }
    pending_.append(text);
    const std::size_t lastNewline = pending_.rfind('\n');
    if (lastNewline == std::string::npos) return *this;
    const std::string rest = pending_.substr(lastNewline + 1);
    pending_.resize(lastNewline + 1);
    flush();
    pending_ = rest;
    return *this;
}

void TextOut::flush() {
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    pending_.clear();
}
