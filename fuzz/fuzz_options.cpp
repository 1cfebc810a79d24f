// Fuzz target: the command-line parser. The input is split at NUL bytes
// into arguments; whatever they are, parsing ends with options or one
// printable message, never both and never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"kelmot"};
    std::string current;
    for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    args.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const app::ParseResult result = app::parseOptions(static_cast<int>(args.size()), argv.data());
    fuzz_checks::require(fuzz_checks::safeText(result.error) && result.error.find('\n') == std::string::npos);
    if (result.ok() && result.options.width) fuzz_checks::require(*result.options.width >= 80);
    return 0;
}
