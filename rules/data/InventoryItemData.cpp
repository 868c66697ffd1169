#include "rules/data/InventoryItemData.h"

#include <array>
#include <charconv>

namespace Tarnwick {

namespace {

// The shortest text that reads back as the same float, always in plain positional notation: 5 is
// "5", 2.5 is "2.5", and a large amount is written out rather than in exponent form.
std::string FloatText(float value) {
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (error != std::errc{}) return std::to_string(value);
    return std::string(buffer.data(), end);
}

}  // namespace

std::string InventoryItemData::ToString() const {
    if (valueContextKey.empty()) return type + "[" + FloatText(value) + "]";
    return type + "[" + FloatText(value) + ":" + valueContextKey + "," + valueContextMeasure + "," +
           valueContextModifier + "]";
}

}  // namespace Tarnwick
