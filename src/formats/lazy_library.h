// Shared libraries opened on first need (dlopen) rather than at start-up, so
// that a start that never reads a tape, a snapshot or a zip archive never
// pays for loading them and what they bring with them.
#pragma once

#include <dlfcn.h>

#include <string>

class LazyLibrary {
public:
    // `soname` is the exact name the library is installed under
    // ("libspectrum.so.8"); nothing is opened yet.
    explicit LazyLibrary(const char* soname) : soname_(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // Opens the library (once) and looks `name` up in it. False, with
    // error() saying why, when either fails.
    template <class Pointer>
    bool bind(Pointer& to, const char* name) {
        void* found = symbol(name);
        to = reinterpret_cast<Pointer>(found);
        return found != nullptr;
    }

    const char* soname() const { return soname_; }
    // What dlopen or dlsym said last; empty when all went well.
    const std::string& error() const { return error_; }

private:
    void* symbol(const char* name);

    const char* soname_;
    void* handle_ = nullptr;
    std::string error_;
};
