#pragma once

#include <cstdint>
#include <string>

// Short number texts for amounts of coins and scores.
class ToStringExtensions {
public:
    // At most two decimals, with a b, m or k suffix from a thousand on: 999, 1.5k, 2.35m, 1b.
    static std::string ToStringSI(float value);
    static std::string ToStringSI(std::int32_t value) { return ToStringSI(static_cast<float>(value)); }
    static std::string ToStringSI(std::uint32_t value) { return ToStringSI(static_cast<float>(value)); }
    // The same behind a dollar sign.
    static std::string ToStringSIC(float value) { return "$" + ToStringSI(value); }
    static std::string ToStringSIC(std::int32_t value) { return "$" + ToStringSI(value); }
    static std::string ToStringSIC(std::uint32_t value) { return "$" + ToStringSI(value); }
    // A whole amount with thousands separators behind a dollar sign: $1,234,567. The float overload
    // truncates toward zero; the unsigned one reads its bits as a signed value.
    static std::string ToStringC(std::int32_t value);
    static std::string ToStringC(float value);
    static std::string ToStringC(std::uint32_t value) { return ToStringC(static_cast<std::int32_t>(value)); }

    // The value with up to two decimals, trailing zeros dropped.
    static std::string TwoDecimals(double value);
};
