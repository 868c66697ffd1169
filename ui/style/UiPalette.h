#pragma once

#include "runtime/math/Color.h"

namespace Tarnwick::Spades {

// The one palette and type scale every framework template draws with, on the 1080 x 1920 reference
// canvas. The theme system replaces these per theme; until then this is the look of the game.
namespace UiPalette {

inline constexpr Runtime::Color PanelLight = Runtime::Color::FromRgba8(0xF5, 0xF5, 0xF5);  // #F5F5F5
inline constexpr Runtime::Color PanelDark = Runtime::Color::FromRgba8(0x26, 0x32, 0x38);  // #263238
inline constexpr Runtime::Color TextDark = Runtime::Color::FromRgba8(0x21, 0x21, 0x21);  // #212121
inline constexpr Runtime::Color TextLight = Runtime::Color::FromRgba8(0xFF, 0xFF, 0xFF);  // #FFFFFF
inline constexpr Runtime::Color TextMuted = Runtime::Color::FromRgba8(0x54, 0x6E, 0x7A);  // #546E7A
inline constexpr Runtime::Color Accent = Runtime::Color::FromRgba8(0xFF, 0xC1, 0x07);  // #FFC107
inline constexpr Runtime::Color Success = Runtime::Color::FromRgba8(0x43, 0xA0, 0x47);  // #43A047
inline constexpr Runtime::Color Failure = Runtime::Color::FromRgba8(0xE5, 0x39, 0x35);  // #E53935
inline constexpr Runtime::Color TeamBlue = Runtime::Color::FromRgba8(0x1E, 0x88, 0xE5);  // #1E88E5
inline constexpr Runtime::Color TeamRed = Runtime::Color::FromRgba8(0xE5, 0x39, 0x35);  // #E53935
inline constexpr Runtime::Color SuitRed = Runtime::Color::FromRgba8(0xD3, 0x2F, 0x2F);  // #D32F2F
inline constexpr Runtime::Color SuitBlack = Runtime::Color::FromRgba8(0x21, 0x21, 0x21);  // #212121
// Black at 60 %: the dim behind windows and standard popups.
inline constexpr Runtime::Color Overlay = Runtime::Color(0, 0, 0, 0.6f);

// Text sizes in reference pixels.
inline constexpr float BodySize = 40;
inline constexpr float LabelSize = 34;
inline constexpr float ButtonSize = 44;
inline constexpr float TitleSize = 64;
inline constexpr float BigNumberSize = 80;

// Corner radii.
inline constexpr float ButtonRadius = 24;
inline constexpr float PanelRadius = 32;

// A pressed button is this much darker; a disabled one is drawn at this alpha.
inline constexpr float PressedDarken = 0.15f;
inline constexpr float DisabledAlpha = 0.4f;

}  // namespace UiPalette

}  // namespace Tarnwick::Spades
