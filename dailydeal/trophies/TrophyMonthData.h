#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "runtime/math/Color.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Ref.h"
#include "ui/localization/LocalizedString.h"

namespace Tarnwick::Spades {

class TrophyCabinetMonthWidget;

// One month of the trophy cabinet's year: its name, its stamp count out of its days, and the trophy it
// shows (the picture of the grade the count reached, tinted by that grade's material).
struct TrophyMonthData {
    TrophyMonthData() = default;
    TrophyMonthData(LocalizedString monthString_, Runtime::Ref<TrophyCabinetMonthWidget> monthWidget_,
                    std::int32_t trophiesSolvedAmount_, std::int32_t maximumTrophiesAbleToSolve_, int monthNumber_,
                    int yearNumber_, std::shared_ptr<const Runtime::Sprite> trophyImage_,
                    Runtime::Color trophyMaterial_)
        : monthString(std::move(monthString_)), monthWidget(monthWidget_), trophiesSolvedAmount(trophiesSolvedAmount_),
          maximumTrophiesAbleToSolve(maximumTrophiesAbleToSolve_), monthNumber(monthNumber_), yearNumber(yearNumber_),
          trophyImage(std::move(trophyImage_)), trophyMaterial(trophyMaterial_) {}

    LocalizedString monthString;
    Runtime::Ref<TrophyCabinetMonthWidget> monthWidget;
    std::int32_t trophiesSolvedAmount = 0;
    std::int32_t maximumTrophiesAbleToSolve = 0;
    int monthNumber = 1;
    int yearNumber = 1;
    std::shared_ptr<const Runtime::Sprite> trophyImage;
    Runtime::Color trophyMaterial = Runtime::Color::White();
};

}  // namespace Tarnwick::Spades
