// The last component of a path, as titles and program names show it.
#pragma once

#include <string>
#include <string_view>

inline std::string baseName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
