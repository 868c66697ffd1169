#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "meta/IOfflineLeague.h"
#include "runtime/core/Event.h"
#include "runtime/core/Task.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"
#include "ui/widgets/WinStreakWidgetPresetSO.h"

namespace Tarnwick::Spades {

class LeagueContainerController;
class LeagueContainerView;

// The full-screen window of the league: the ladder of tiers, the player's tier's title, the time left,
// the placement change, the flame of the win streak and the leaderboard. Opened for a rank-up, it first
// shows the tier as the player last saw it and then moves the player's row to its new rank.
class LeaguesPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.LeaguesPopup";
    static constexpr std::string_view TutorialPopupId = "Popup.LeaguesTutorial";
    static constexpr const char* FlameWidgetId = "Widget.WinStreakFlameWidget";
    static constexpr const char* RankUpNotification = "RankUpAnimationOfflineLeague";
    static constexpr const char* ShowAnimationKey = "showAnimation";
    static constexpr double RankUpDelay = 2.0;

    Runtime::Event<> onShow;
    Runtime::Event<> onClose;
    Runtime::Ref<LeagueContainerView> _leagueContainerView;
    Runtime::Ref<LeagueContainerController> _leagueContainerController;
    WinStreakWidgetPresetSO winStreakWidgetPreset;
    Runtime::Ref<Runtime::GameObject> winStreakWidgetTarget;
    Runtime::Ref<PopupManager> popupManager;

    Runtime::Task<> StartDelayRankUpAnimation(std::int32_t oldRank, std::int32_t newRank);
    void ShowTutorial();
    void ClosePopup();

protected:
    void Awake() override;
    void ShowImpl() override;

private:
    void CreateFlameWidget();
    void TryStartRankUp();

    std::shared_ptr<IOfflineLeague> _offlineLeague;
};

// The pages that explain the league; wired to its close control.
class LeaguesTutorialPopup : public PopupBase {
public:
    void ClosePopup() {
        if (!IsClosing()) CloseAsVoid();
    }
};

}  // namespace Tarnwick::Spades
