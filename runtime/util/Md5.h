#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Runtime {

// RFC 1321 digests through libcrypto. Each call has its own digest context, so it is safe from any
// thread.
struct Md5 {
    using Digest = std::array<std::uint8_t, 16>;
    static Digest Compute(std::string_view bytes);
    static std::string ToHex(const Digest& digest);  // lower-case, 32 characters
};

}  // namespace Runtime
