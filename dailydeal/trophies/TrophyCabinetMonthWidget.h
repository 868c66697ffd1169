#pragma once

#include <memory>

#include "dailydeal/trophies/TrophyMonthData.h"
#include "runtime/core/Subscription.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/time/DateTime.h"
#include "runtime/ui/EventHandlers.h"

namespace Runtime {
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

class TrophyCabinetView;

// A month of the trophy cabinet: its trophy, its count out of its days and its name. A tap selects it
// in the cabinet; a month before the feature's release or after the current month is locked: it shows no
// count and takes no tap.
class TrophyCabinetMonthWidget : public Runtime::Component, public Runtime::IPointerClickHandler {
public:
    // --- Template values ---
    Runtime::Ref<Runtime::Image> widgetBackground;
    Runtime::Ref<Runtime::Text> monthText;
    Runtime::Ref<Runtime::Text> amountText;
    Runtime::Ref<Runtime::Image> trophyImage;
    // Shown round the selected month.
    Runtime::Ref<Runtime::Image> selectionRing;

    void SetWidget(const TrophyMonthData& targetMonthData, TrophyCabinetView& parentView,
                   Runtime::DateTime releaseDate);
    void SetBackground(std::shared_ptr<const Runtime::Sprite> targetBackground);
    void SetSelected(bool selected);

    const TrophyMonthData& CurrentMonthData() const { return currentMonthData; }
    void SetCurrentMonthData(const TrophyMonthData& data) { currentMonthData = data; }
    bool IsWidgetClickable() const { return isWidgetClickable; }

    void OnPointerClick(Runtime::PointerEventData& data) override;

    // Locked: before the release month of the release year, or after the current month of the current
    // year.
    static bool IsLocked(int month, int year, Runtime::DateTime releaseDate, Runtime::DateTime today);

private:
    LocalizedString monthLocalizedStringEvent;
    Runtime::Subscription monthNameFollows;
    Runtime::Ref<TrophyCabinetView> parentTrophyCabinetView;
    TrophyMonthData currentMonthData;
    bool isWidgetClickable = false;
    Runtime::DateTime releaseDate;
};

}  // namespace Tarnwick::Spades
