#pragma once

#include <array>

// The stand-alone scenes a developer opens from the console's scene selector or with
// `spades --scene NAME`. They are registered after the launch and game scenes (build indices 0 and 1),
// in this order.
namespace Tarnwick::Spades::SampleSceneNames {

inline constexpr const char* OlderTable = "VisualSpadesTable";         // the older visualised table
inline constexpr const char* DisplayData = "GenericDisplayData";       // display data of the game's rows
inline constexpr const char* ExampleDriver = "BadArtSpades";           // the example game driver
inline constexpr const char* League = "LeagueSample";                  // the offline league on its own
inline constexpr const char* Store = "StoreSample";                    // the store rows on their own
inline constexpr const char* CardFanLab = "CardFanLab";                // card fans to drag and sort

// Every one of them, in their build order.
inline constexpr std::array All = {OlderTable, DisplayData, ExampleDriver, League, Store, CardFanLab};

}  // namespace Tarnwick::Spades::SampleSceneNames
