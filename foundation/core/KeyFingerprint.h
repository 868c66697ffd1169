#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace Tarnwick {

// A cheap 64-bit summary of a short text key (its length and its outer bytes, mixed):
// equal keys have equal fingerprints, so comparing fingerprints settles nearly every mismatch of a
// search among a few keys before any text is compared. Not a hash for untrusted input.
inline std::uint64_t KeyFingerprint(std::string_view key) noexcept {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    const std::size_t size = key.size();
    if (size >= sizeof head) {
        std::memcpy(&head, key.data(), sizeof head);
        std::memcpy(&tail, key.data() + size - sizeof tail, sizeof tail);
    } else if (size >= 4) {
        // Two overlapping four-byte loads cover four to seven bytes.
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        std::memcpy(&first, key.data(), 4);
        std::memcpy(&last, key.data() + size - 4, 4);
        head = first | (static_cast<std::uint64_t>(last) << 32);
    } else if (size > 0) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(key[i])); };
        head = byte(0) | (byte(size / 2) << 8) | (byte(size - 1) << 16);
    }
    std::uint64_t mixed = (head * 0x9E3779B97F4A7C15ull) ^ tail ^ static_cast<std::uint64_t>(size);
    mixed *= 0xBF58476D1CE4E5B9ull;
    return mixed ^ (mixed >> 31);
}

namespace Detail {

// Two texts of one size between sizeof(Word) and twice that are equal when their first and their last
// Word-sized pieces (overlapping for the shorter sizes) are.
template <class Word>
bool SameOuterWords(const char* a, const char* b, std::size_t size) noexcept {
    Word a0, a1, b0, b1;
    std::memcpy(&a0, a, sizeof(Word));
    std::memcpy(&b0, b, sizeof(Word));
    std::memcpy(&a1, a + size - sizeof(Word), sizeof(Word));
    std::memcpy(&b1, b + size - sizeof(Word), sizeof(Word));
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

}  // namespace Detail

// Equality of two keys without a library call for the usual short ones.
inline bool SameKey(std::string_view a, std::string_view b) noexcept {
    const std::size_t size = a.size();
    if (size != b.size()) return false;
    if (size >= 8 && size <= 16) return Detail::SameOuterWords<std::uint64_t>(a.data(), b.data(), size);
    if (size >= 4 && size < 8) return Detail::SameOuterWords<std::uint32_t>(a.data(), b.data(), size);
    if (size < 4) {
        for (std::size_t i = 0; i < size; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    return std::memcmp(a.data(), b.data(), size) == 0;
}

}  // namespace Tarnwick
