#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Runtime {

// A 128-bit identifier. The bytes are kept in the order of the text form, so the first byte is the
// first two hexadecimal digits of "xxxxxxxx-xxxx-...".
class Guid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    static const Guid Empty;

    constexpr Guid() = default;
    constexpr explicit Guid(const Bytes& bytes) : _bytes(bytes) {}

    // A random (version 4) identifier from the operating system's random source, never from the
    // seeded game generator, so identifiers stay unique whatever seed a deal uses. Throws
    // std::system_error if the system cannot supply random bytes.
    static Guid NewGuid();

    // Accepts "D" (8-4-4-4-12 with hyphens), that form in braces or parentheses, and "N" (32 digits);
    // either letter case.
    static std::optional<Guid> TryParse(std::string_view text);
    static Guid Parse(std::string_view text);  // throws std::invalid_argument naming the text

    constexpr const Bytes& ToBytes() const { return _bytes; }
    // The "D" form in lower case: "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
    std::string ToString() const;

    constexpr bool operator==(const Guid&) const = default;
    constexpr auto operator<=>(const Guid&) const = default;

private:
    Bytes _bytes{};
};

inline constexpr Guid Guid::Empty{};

}  // namespace Runtime

template <>
struct std::hash<Runtime::Guid> {
    std::size_t operator()(const Runtime::Guid& guid) const noexcept;
};
