#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/core/Notification.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/Task.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick {
class IDailyDealService;
namespace GameAsset {
class IAssetInstantiator;
class IGameAssetData;
}  // namespace GameAsset
}  // namespace Tarnwick

namespace Tarnwick::Spades {

class DailyDealScoreBoardWidget;

// Dresses the table for a daily deal and keeps its two scoreboards: the deal's felt and logo, the
// player team's board (its tricks over its bid, and the stamp the deal can earn) and the opponents'
// board, which slide in once both bids of the player's team are known. Outside a deal it does nothing
// for the whole scene. The last one created is `Instance()`. Main thread.
class DailyDealScoreboardManager : public Runtime::Component {
public:
    static constexpr const char* PlayerScoreBoardId = "Widget.DailyDealPlayerScoreBoard";
    static constexpr const char* OpponentScoreBoardId = "Widget.DailyDealOpponentScoreBoard";
    static constexpr const char* StartStampAnnouncement = "Announcement.DailyDealStartStampAnnouncement";
    static constexpr double SlideSeconds = 0.2;

    // Template values.
    std::shared_ptr<const Runtime::Sprite> dailyDealTableSprite;
    std::shared_ptr<const Runtime::Sprite> dailyDealTableLogo;
    Runtime::Ref<Runtime::GameObject> targetScoreboardParent;
    // Children of targetScoreboardParent: where the boards stand (their x) and where they start.
    RectRef visiblePlayerMarker;
    RectRef visibleOpponentMarker;
    RectRef outsidePlayerMarker;
    RectRef outsideOpponentMarker;

    Runtime::Ref<DailyDealScoreBoardWidget> currentPlayerDailyDealScoreBoard;
    Runtime::Ref<DailyDealScoreBoardWidget> currentOpponentDailyDealScoreBoard;
    // The bids of seats 0 and 2 so far: their sum and their count.
    std::int32_t currentBid = 0;
    std::int32_t playersBid = 0;

    static DailyDealScoreboardManager* Instance() { return InstanceSlot().Get(); }

    // True once the scene started with a deal active: the manager listens to the table.
    bool IsArmed() const { return _armed; }

    void ShowDailyDealScoreboard(bool isPlayerTeam);
    // Awaited by the table's bid presentation: at the player team's second bid the boards slide in and
    // the start stamp flies onto the player's board (about 1.7 s).
    Runtime::Task<> BidMade(NotificationPtr notification);
    void ChangeScores(const NotificationPtr& notification);
    void BidMet(const NotificationPtr& notification);

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    bool DealActive() const;
    void DressTable() const;

    struct InstanceState {
        static constexpr std::string_view Name = "DailyDealScoreboardManager";
        static constexpr StateLifetime Lifetime = StateLifetime::Scene;
        Runtime::Ref<DailyDealScoreboardManager> instance;
    };
    static Runtime::Ref<DailyDealScoreboardManager>& InstanceSlot() {
        return ProcessState::Of<InstanceState>().instance;
    }

    std::shared_ptr<IDailyDealService> _dailyDealService;
    std::shared_ptr<GameAsset::IAssetInstantiator> _assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetDataHolder;
    bool _armed = false;
};

}  // namespace Tarnwick::Spades
