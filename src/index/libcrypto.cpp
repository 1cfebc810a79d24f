/*
 * Computes MD5 and SHA-1 through OpenSSL functions bound at run time. `open` gives an object only
 * when every function and both algorithms are there, and `shared` keeps one for the whole process.
 * A LibcryptoSum borrows that object, which must outlive it, and owns a context for a single sum:
 * construct, add, then finish.
 */
#include "index/libcrypto.h"

#include <new>

#include "formats/lazy_library.h"

namespace archive {

namespace {

bool bindAll(LazyLibrary& lib, Libcrypto::Api& a) {
    return lib.bind(a.fetch, "EVP_MD_fetch") && lib.bind(a.freeMd, "EVP_MD_free") &&
           lib.bind(a.newContext, "EVP_MD_CTX_new") && lib.bind(a.freeContext, "EVP_MD_CTX_free") &&
           lib.bind(a.init, "EVP_DigestInit_ex") && lib.bind(a.update, "EVP_DigestUpdate") &&
           lib.bind(a.finish, "EVP_DigestFinal_ex") && lib.bind(a.oneShot, "EVP_Digest");
}

}  // namespace

std::unique_ptr<Libcrypto> Libcrypto::open(const char* soname) {
    auto lib = std::make_unique<LazyLibrary>(soname);
    Api api{};
    if (!bindAll(*lib, api)) return nullptr;
    EVP_MD* md5 = api.fetch(nullptr, "MD5", nullptr);
    EVP_MD* sha1 = api.fetch(nullptr, "SHA1", nullptr);
    // One of the two may have been fetched and must be given back; freeing a null EVP_MD does
    // nothing.
    if (md5 == nullptr || sha1 == nullptr) {
        api.freeMd(md5);
        api.freeMd(sha1);
        return nullptr;
    }
    return std::make_unique<Libcrypto>(std::move(lib), api, md5, sha1);
}

const Libcrypto* Libcrypto::shared() {
    // Initialised once, even when several threads arrive together. A failed open is remembered as
    // null and not tried again.
    static const std::unique_ptr<Libcrypto> crypto = open(kLibcryptoSoname);
    return crypto.get();
}

Libcrypto::Libcrypto(std::unique_ptr<LazyLibrary> lib, const Api& api, EVP_MD* md5, EVP_MD* sha1)
    : lib_(std::move(lib)), api_(api), md5_(md5), sha1_(sha1) {}

// The body runs before the members are destroyed, so `lib_` is still there while its functions are
// called.
Libcrypto::~Libcrypto() {
    api_.freeMd(md5_);
    api_.freeMd(sha1_);
}

bool Libcrypto::sum(SumKind kind, std::span<const u8> bytes, u8* out) const {
    return api_.oneShot(bytes.data(), bytes.size(), out, nullptr, md(kind), nullptr) == 1;
}

LibcryptoSum::LibcryptoSum(const Libcrypto& crypto, SumKind kind) : crypto_(&crypto), context_(crypto.api().newContext()) {
    if (context_ == nullptr || crypto.api().init(context_, crypto.md(kind), nullptr) != 1) {
        // A constructor that throws gets no destructor call, so the context is freed here; it may
        // be null, which OpenSSL accepts.
        crypto.api().freeContext(context_);
        throw std::bad_alloc();
    }
}

LibcryptoSum::~LibcryptoSum() {
    // Null once the object has been moved from; the new owner frees the context.
    if (context_ != nullptr) crypto_->api().freeContext(context_);
}

void LibcryptoSum::add(std::span<const u8> bytes) { crypto_->api().update(context_, bytes.data(), bytes.size()); }

void LibcryptoSum::finish(u8* out) { crypto_->api().finish(context_, out, nullptr); }

}  // namespace archive
