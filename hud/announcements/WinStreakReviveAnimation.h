#pragma once

#include <memory>

#include "hud/announcements/RepositionObject.h"
#include "meta/IOfflineLeague.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/CanvasGroup.h"
#include "ui/markers/RectRef.h"
#include "ui/widgets/WinStreakWidgetPresetSO.h"

namespace Tarnwick::Spades {

// The saved win streak comes back: its flame lights up in two rings of light and flies to the leagues
// button.
class WinStreakReviveAnimation : public Runtime::Component {
public:
    static constexpr const char* FlameWidgetAssetId = "WinStreakFlameWidgetTemplate";
    // The part of the flame that bursts; faded away before the flame leaves.
    static constexpr const char* BurstContainerName = "BurstContainer";

    RectRef widgetContainer;
    // The look of the revived flame.
    WinStreakWidgetPresetSO winStreakWidgetPreset;
    Runtime::Ref<RepositionObject> objectRepositioner;
    Runtime::Ref<Runtime::CanvasGroup> widgetCanvasGroup;
    RectRef lightRing;
    Runtime::Ref<Runtime::CanvasGroup> lightRingCanvasGroup;
    RectRef winStreakFlameWidgetRectTransform;
    Runtime::Ref<Runtime::GameObject> winStreakWidgetController;
    std::shared_ptr<IOfflineLeague> offlineLeague;

protected:
    void Awake() override;

private:
    Runtime::Task<> Revive();
    Runtime::Task<> PulseLightRing(int afterMilliseconds);
    Runtime::Task<> MoveToLeaguesButton();
};

}  // namespace Tarnwick::Spades
