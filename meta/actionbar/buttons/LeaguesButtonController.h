#pragma once

#include <memory>

#include "foundation/core/NotificationManager.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/markers/RectRef.h"

class IDebug;

namespace Runtime {
class CanvasGroup;
class GameObject;
class ParticleSystem;
}  // namespace Runtime

namespace Tarnwick {
class IOfflineLeague;
}

namespace Tarnwick::Spades {

class ActionBar_LeaguesButton;

// The leagues button's show when league points are awarded: a pulse with a burst and a light circle, or
// with the win streak multiplying, a glow; and the league-points announcement, which the award waits for.
class LeaguesButtonController : public Runtime::Component {
public:
    static constexpr const char* ScoreAddedNotification = "OfflineLeaguePlayerScoreAdded";
    static constexpr const char* PointsAnnouncement = "Announcement.LeaguePointsAnnouncement";
    static constexpr float PointsDelay = 1.2f;
    static constexpr float MultiplierDelay = 2.5f;
    static constexpr float PulseScale = 1.2f;
    static constexpr float PulseDuration = 0.2f;

    // Template values.
    Runtime::Ref<ActionBar_LeaguesButton> leaguesActionButton;
    RectRef buttonRectTransform;
    RectRef lightCircle;
    Runtime::Ref<Runtime::CanvasGroup> lightCircleCanvasGroup;
    Runtime::Ref<Runtime::ParticleSystem> sparkburst;
    Runtime::Ref<Runtime::GameObject> vfxContainer;

    std::shared_ptr<IOfflineLeague> _offlineLeague;
    std::shared_ptr<IDebug> iDebug;

    Runtime::Task<> OnPlayerScored(NotificationPtr notification);
    Runtime::Task<> StartPointsAnimation(float startDelay);
    Runtime::Task<> StartMultiplierAnimation(float startDelay);
    void PulsateButton();
    void ChangeCurrentLeagueIcon();
    Runtime::Task<> DebugAdd10();

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;
};

}  // namespace Tarnwick::Spades
