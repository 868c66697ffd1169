/*
 * Numbers the canvas sorting layers and registers their names for conversion to text.
 * LayersManager hands that text to the canvas as its layer name, so renaming a member changes the
 * layer that is asked for.
 */
#pragma once

#include <cstdint>

#include "runtime/util/EnumNames.h"

namespace Tarnwick::Spades {

// The canvas sorting layers, back to front; a member's name is the layer's name.
enum class UILayerName : std::int32_t {
    Default = 0,
    Table = 1,
    TableBottomBar = 2,
    Cards = 3,
    AvatarWidgets = 4,
    PlayerCards = 5,
    ScoreWidgets = 6,
    TableTopBar = 7,
    EmojiToolTips = 8,
    BiddingView = 9,
    VFX = 10,
    Window = 11,
    WindowVFX = 12,
    StandardPopups = 13,
    StandardPopupsVFX = 14,
    PriorityPopups = 15,
    PriorityPopupsVFX = 16,
    Tutorial = 17,
    HandPointer = 18,
};

}  // namespace Tarnwick::Spades

// Repeats the members above in the same order and spelling; a layer added to the enum has to be
// added here too.
RUNTIME_ENUM_NAMES(Tarnwick::Spades::UILayerName, "Tarnwick.Spades.UILayerName", Default, Table, TableBottomBar, Cards,
                   AvatarWidgets, PlayerCards, ScoreWidgets, TableTopBar, EmojiToolTips, BiddingView, VFX, Window,
                   WindowVFX, StandardPopups, StandardPopupsVFX, PriorityPopups, PriorityPopupsVFX, Tutorial,
                   HandPointer)
