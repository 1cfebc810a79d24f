// Sizes as the messages write them.
#pragma once

#include <cstddef>
#include <string>

// 4226 as "4,226": sizes read at a glance.
inline std::string groupedNumber(std::size_t value) {
    std::string digits = std::to_string(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}
