/*
 * Computes MD5 digests with OpenSSL's one-shot call and renders them as hexadecimal text.
 */
#include "runtime/util/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace Runtime {

Md5::Digest Md5::Compute(std::string_view bytes) {
    Digest digest{};
    unsigned int length = 0;
    // A length other than 16 counts as failure too, so a partly filled digest is never returned.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != digest.size()) {
        throw std::runtime_error("MD5 digest failed in libcrypto");
    }
    return digest;
}

std::string Md5::ToHex(const Digest& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (auto b : digest) {
        // High half first: byte 0xA5 becomes "a5".
        text.push_back(kHex[b >> 4]);
        text.push_back(kHex[b & 15]);
    }
    return text;
}

}  // namespace Runtime
