#include "formats/libspectrum_handle.h"

#include <cstdarg>

namespace {

libspectrum_error quietError(libspectrum_error error, const char*, va_list) { return error; }

}  // namespace

void useLibspectrum() {
    static const bool ready = [] {
        libspectrum_error_function = quietError;
        return libspectrum_init() == LIBSPECTRUM_ERROR_NONE;
    }();
    (void)ready;
}

SpectrumKind identifyWithLibspectrum(const unsigned char* bytes, std::size_t size, const char* name) {
    useLibspectrum();
    SpectrumKind found;
    if (libspectrum_identify_file_raw(&found.type, name, bytes, size) != LIBSPECTRUM_ERROR_NONE ||
        libspectrum_identify_class(&found.kind, found.type) != LIBSPECTRUM_ERROR_NONE)
        return {};
    return found;
}
