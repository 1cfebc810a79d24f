#include "basic/search.h"

#include <algorithm>
#include <cctype>

namespace {

char folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

void TextIndex::build(const DecodedProgram& decoded) {
    text_.clear();
    starts_.clear();
    const std::vector<u8>& stream = decoded.stream();
    for (const DecodedProgram::Line& line : decoded.lines()) {
        starts_.push_back(text_.size());
        for (u32 at = line.begin; at < line.end;) {
            const std::size_t size = stream[at + 1] | stream[at + 2] << 8;
            const u8* piece = stream.data() + at + DecodedProgram::kHeaderBytes;
            for (std::size_t i = 0; i < size; ++i) text_.push_back(folded(static_cast<char>(piece[i])));
            at += static_cast<u32>(DecodedProgram::kHeaderBytes + size);
        }
        text_.push_back('\n');
    }
    starts_.push_back(text_.size());
}

std::size_t TextIndex::flat(TextPos p) const {
    if (p.line >= lines()) return text_.size();
    return std::min(starts_[p.line] + p.offset, starts_[p.line + 1]);
}

TextPos TextIndex::pos(std::size_t at) const {
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), at);
    const std::size_t line = static_cast<std::size_t>(next - starts_.begin()) - 1;
    return {line, at - starts_[line]};
}

std::optional<Match> TextIndex::find(std::string_view needle, TextPos from, bool forward, bool& wrapped) const {
    wrapped = false;
    std::string key;
    for (char c : needle) key.push_back(folded(c));
    if (key.empty() || key.find('\n') != std::string::npos || text_.empty()) return std::nullopt;
    const std::size_t start = flat(from);
    std::size_t at;
    if (forward) {
        at = text_.find(key, start);
        if (at == std::string::npos) {
            at = text_.find(key);
            wrapped = at != std::string::npos;
        }
    } else {
        at = start == 0 ? std::string::npos : text_.rfind(key, start - 1);
        if (at == std::string::npos) {
            at = text_.rfind(key);
            wrapped = at != std::string::npos;
        }
    }
    if (at == std::string::npos) return std::nullopt;
    return Match{pos(at), key.size()};
}
