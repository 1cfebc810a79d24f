// Sizes as the messages write them.
#pragma once

#include <cstddef>
#include <string>

// 4226 as "4,226": sizes read at a glance.
inline std::string groupedNumber(std::size_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}
