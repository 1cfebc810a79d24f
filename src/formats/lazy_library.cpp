#include "formats/lazy_library.h"

void* LazyLibrary::symbol(const char* name) {
    if (handle_ == nullptr) {
        handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) {
            const char* why = dlerror();
            error_ = why != nullptr ? why : soname_;
            return nullptr;
        }
    }
    void* found = dlsym(handle_, name);
    if (found == nullptr) error_ = std::string(name) + " is missing from " + soname_;
    return found;
}
