// Messages written to a descriptor or gathered in a string, with <<. The
// program's own small stand-in for std::ostream: the C++ library's streams
// bring its whole locale machinery (about 700 KB of code) into every start
// of the program, for a few lines of text.
#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

class TextOut {
public:
    // Writes to the open descriptor `fd`, a line at a time: what has no
    // newline yet waits for one, for flush() or for the end.
    explicit TextOut(int fd) : fd_(fd) {}
    // Appends to `into`, at once.
    explicit TextOut(std::string& into) : into_(&into) {}
    ~TextOut() { flush(); }
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    TextOut& operator<<(std::string_view text);
    TextOut& operator<<(const char* text) { return *this << std::string_view(text); }
    TextOut& operator<<(const std::string& text) { return *this << std::string_view(text); }
    TextOut& operator<<(char c) { return *this << std::string_view(&c, 1); }
    template <std::integral T>
        requires(!std::same_as<T, char> && !std::same_as<T, bool>)
    TextOut& operator<<(T value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
    }

    // Writes what waits. A failed write is let go, as a message to a
    // closed standard error must be.
    void flush();

private:
    int fd_ = -1;
    std::string* into_ = nullptr;
    std::string pending_;
};
