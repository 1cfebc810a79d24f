// MD5 and SHA-1 from the system's libcrypto (OpenSSL 3), opened on first
// need: its SHA-1 uses the processor's SHA instructions and its MD5 is
// tuned by hand, together about twice as fast as our own code, which is
// most of the time an index takes. Only building an index opens it; where
// it cannot be loaded (or refuses MD5, as a FIPS-only one does) the sums
// come from our own code instead (digests.h).
#pragma once

#include <openssl/evp.h>

#include <memory>
#include <span>

#include "types.h"

class LazyLibrary;

namespace archive {

inline constexpr const char* kLibcryptoSoname = "libcrypto.so.3";

enum class SumKind { Md5, Sha1 };

class Libcrypto {
public:
    // The functions it binds, and the two sums fetched once.
    struct Api {
        decltype(&EVP_MD_fetch) fetch;
        decltype(&EVP_MD_free) freeMd;
        decltype(&EVP_MD_CTX_new) newContext;
        decltype(&EVP_MD_CTX_free) freeContext;
        decltype(&EVP_DigestInit_ex) init;
        decltype(&EVP_DigestUpdate) update;
        decltype(&EVP_DigestFinal_ex) finish;
        decltype(&EVP_Digest) oneShot;
    };

    // The library installed as `soname`; none when it, one of its
    // functions or one of the sums is missing.
    static std::unique_ptr<Libcrypto> open(const char* soname);
    // The one the index uses, opened by the first call; none when it cannot
    // be. Safe to call from several threads.
    static const Libcrypto* shared();

    Libcrypto(std::unique_ptr<LazyLibrary> lib, const Api& api, EVP_MD* md5, EVP_MD* sha1);
    Libcrypto(const Libcrypto&) = delete;
    Libcrypto& operator=(const Libcrypto&) = delete;
    ~Libcrypto();

    const Api& api() const { return api_; }
    const EVP_MD* md(SumKind kind) const { return kind == SumKind::Md5 ? md5_ : sha1_; }
    // The sum of `bytes` in one call into `out` (16 or 20 bytes); false
    // when libcrypto failed.
    bool sum(SumKind kind, std::span<const u8> bytes, u8* out) const;

private:
    std::unique_ptr<LazyLibrary> lib_;
    Api api_;
    EVP_MD* md5_;
    EVP_MD* sha1_;
};

// One sum fed piece by piece in libcrypto.
class LibcryptoSum {
public:
    LibcryptoSum(const Libcrypto& crypto, SumKind kind);
    LibcryptoSum(LibcryptoSum&& other) noexcept : crypto_(other.crypto_), context_(other.context_) { other.context_ = nullptr; }
    LibcryptoSum(const LibcryptoSum&) = delete;
    LibcryptoSum& operator=(const LibcryptoSum&) = delete;
    ~LibcryptoSum();

    void add(std::span<const u8> bytes);
    // Into `out` (16 bytes for MD5, 20 for SHA-1).
    void finish(u8* out);

private:
    const Libcrypto* crypto_;
    EVP_MD_CTX* context_;
};

}  // namespace archive
