/*
 * Defines the vibration strengths and gives each a printable name, falling back to "Unknown" for
 * values outside the enum.
 */
#pragma once

#include <string_view>

namespace Tarnwick {

enum class VibrationType { Light = 0, Medium = 1, Heavy = 2 };

constexpr std::string_view VibrationTypeName(VibrationType type) {
    switch (type) {
        case VibrationType::Light: return "Light";
        case VibrationType::Medium: return "Medium";
        case VibrationType::Heavy: return "Heavy";
    }
    return "Unknown";
}

}  // namespace Tarnwick
