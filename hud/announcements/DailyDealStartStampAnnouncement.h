#pragma once

#include <cstdint>
#include <memory>

#include "hud/announcements/AnnouncementContextSetter.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// The daily deal's start stamp, flown onto the score board once both bids of the player's team are in.
// Context: "stampType" (int32: 0 regular, anything else jeweled) and "targetTransform" (a
// std::shared_ptr<RectRef> to where it lands); without both it keeps its authored look and goes nowhere.
class DailyDealStartStampAnnouncement : public Runtime::Component {
public:
    static constexpr std::int32_t RegularStamp = 0;

    Runtime::Ref<Runtime::Image> stampImage;
    Runtime::Ref<AnnouncementContextSetter> contextSetter;
    std::shared_ptr<const Runtime::Sprite> regularStampImage;
    std::shared_ptr<const Runtime::Sprite> jeweledStampImage;
    RectRef targetTransform;

    void MoveToScoreWidget();
    void PostCollisionEvent();

protected:
    Runtime::Task<> Start() override;
    void OnDisable() override;
};

}  // namespace Tarnwick::Spades
