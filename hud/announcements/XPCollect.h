#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "hud/announcements/AnnouncementContextSetter.h"
#include "runtime/core/Subscription.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Text.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// Experience earned: "+N XP" over a burst of stars drawn towards the XP tray's star. Context: "xpAmount"
// (any value, shown as text) and "starParticleAction" (a std::shared_ptr<std::function<void()>>, called
// when the first star lands; anything else is ignored).
class XPCollect : public Runtime::Component {
public:
    Runtime::Ref<Runtime::ParticleSystem> sparkburst1;
    Runtime::Ref<Runtime::ParticleSystem> sparkburst2;
    Runtime::Ref<AnnouncementContextSetter> contextSetter;
    Runtime::Ref<Runtime::Text> xpAmountText;
    RectRef particlesAttractionTarget;

protected:
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    void PullTargetToTrayStar();

    std::vector<Runtime::Subscription> _starLanded;
};

}  // namespace Tarnwick::Spades
