#pragma once

#include <cstdint>

#include "runtime/util/EnumNames.h"

namespace Tarnwick::Spades::GameCosmetics {

// The kind of cosmetic a picker is opened for (its context's "cosmeticsType").
enum class GameCosmeticsType : std::int32_t { Avatar = 0, Table = 1, CardBack = 2 };

}  // namespace Tarnwick::Spades::GameCosmetics

RUNTIME_ENUM_NAMES(Tarnwick::Spades::GameCosmetics::GameCosmeticsType, "Tarnwick.Spades.GameCosmetics.GameCosmeticsType",
                   Avatar, Table, CardBack)
