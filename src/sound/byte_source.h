// Where a recording's bytes come from as it is read through once: a file
// (read as it goes, so a recording of an hour never sits in memory) or
// bytes in memory (a recording inside an archive).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "types.h"

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `to.size()` next bytes; fewer only at the end (0 there).
    virtual std::size_t read(std::span<u8> to) = 0;
    // Passes over `count` bytes; false when the source ends first.
    virtual bool skip(std::uint64_t count);
    // The bytes read so far.
    virtual std::uint64_t position() const = 0;
    // All the bytes there are, where known (for progress).
    virtual std::optional<std::uint64_t> size() const = 0;
    // To byte `at` (a library reading the file may ask); false where it
    // can't.
    virtual bool seek(std::uint64_t at) = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::span<const u8> bytes) : bytes_(bytes) {}
    std::size_t read(std::span<u8> to) override;
    bool skip(std::uint64_t count) override;
    std::uint64_t position() const override { return at_; }
    std::optional<std::uint64_t> size() const override { return bytes_.size(); }
    bool seek(std::uint64_t at) override {
        if (at > bytes_.size()) return false;
        at_ = static_cast<std::size_t>(at);
        return true;
    }

private:
    std::span<const u8> bytes_;
    std::size_t at_ = 0;
};

// A file open for reading (the descriptor stays its owner's).
class FileSource : public ByteSource {
public:
    explicit FileSource(int fd);
    std::size_t read(std::span<u8> to) override;
    bool skip(std::uint64_t count) override;
    std::uint64_t position() const override { return at_; }
    std::optional<std::uint64_t> size() const override { return size_; }
    bool seek(std::uint64_t at) override;

private:
    int fd_;
    std::uint64_t at_ = 0;
    std::optional<std::uint64_t> size_;
};
