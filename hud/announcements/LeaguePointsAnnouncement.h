#pragma once

#include <cstdint>
#include <memory>

#include "hud/announcements/AnnouncementContextSetter.h"
#include "hud/announcements/RepositionObject.h"
#include "meta/IOfflineLeague.h"
#include "runtime/core/Task.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Text.h"
#include "ui/markers/RectRef.h"
#include "ui/widgets/WinStreakWidgetPresetSO.h"

namespace Tarnwick::Spades {

// The round's league points rise from the player's avatar and fly to the leagues button; with a win
// streak running, the streak's flame first multiplies them and the multiplied points fly instead (and
// the announcement then ends itself).
class LeaguePointsAnnouncement : public Runtime::Component {
public:
    static constexpr const char* FlameWidgetAssetId = "WinStreakFlameWidgetTemplate";

    Runtime::Ref<Runtime::CanvasGroup> canvasGroup;
    RectRef pointsText;
    Runtime::Ref<Runtime::Text> pointsTextBox;
    Runtime::Ref<RepositionObject> objectRepositioner;
    Runtime::Ref<AnnouncementContextSetter> contextSetter;
    RectRef sphereParticlesContainer;
    RectRef emberParticlesContainer;
    Runtime::Ref<Runtime::ParticleSystem> sphereParticles;
    Runtime::Ref<Runtime::ParticleSystem> emberParticles;
    RectRef multiplierText;
    Runtime::Ref<Runtime::Text> multiplierTextBox;
    RectRef multiplierContainer;
    // The look of the flame that multiplies the points.
    WinStreakWidgetPresetSO winStreakWidgetPreset;
    // Taken from the services when the template does not set it; none plays the plain points.
    std::shared_ptr<IOfflineLeague> offlineLeague;
    Runtime::Ref<Runtime::GameObject> winStreakWidgetController;

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    void NormalAnimation();
    Runtime::Task<> MultiplierAnimation(std::int32_t multiplier, std::int32_t basePoints);
    Runtime::Task<> CreateFlame(std::int32_t multiplier);
};

}  // namespace Tarnwick::Spades
