// The content of one BASIC line (its body without the final ENTER) as
// zmakebas reads it back to the same bytes.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "basic/audit.h"
#include "types.h"

namespace zmb {

struct LineSource {
    std::span<const u8> program;
    std::size_t begin, end;  // the content, offsets into program
    u16 number;              // for warnings
    // The numbers the listing decodes in this line, in order.
    std::span<const AuditEntry> numbers;
};

// Appends the content to `out` and a warning to `warnings` for every
// number whose hidden value does not come back.
void appendLine(const LineSource& line, std::string& out, std::vector<std::string>& warnings);

}  // namespace zmb
