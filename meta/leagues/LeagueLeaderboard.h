#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "meta/IOfflineLeague.h"
#include "meta/league/OfflineLeagueParticipant.h"
#include "runtime/core/Task.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "ui/markers/RectRef.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Runtime {
class ContentSizeFitter;
class Glow;
class Image;
class ScrollRect;
class Text;
class VerticalLayoutGroup;
}  // namespace Runtime

namespace Tarnwick::Spades {

class LeagueContainerController;

// One row of the leaderboard: medal or rank number, avatar, name and league points; the player's row
// has its own background and follows the player's avatar choice.
class PlayerInfoBar : public ThemeSystem::ThemedComponentBase {
public:
    static constexpr const char* CosmeticChoiceUpdated = "CosmeticChoiceUpdated";
    static constexpr float GlowPeak = 25;
    static constexpr double BadgeScaleDuration = 0.5;
    static constexpr double GlowHalfDuration = 0.5;

    Runtime::Ref<Runtime::Image> barBackgroundImage;
    Runtime::Ref<Runtime::Image> rankImage;
    Runtime::Ref<Runtime::Text> rankText;
    Runtime::Ref<Runtime::Image> avatarImage;
    Runtime::Ref<Runtime::Text> playerNameText;
    Runtime::Ref<Runtime::Text> pointsText;
    Runtime::Ref<Runtime::Glow> glow;
    std::shared_ptr<const Runtime::Sprite> firstRankImage;
    std::shared_ptr<const Runtime::Sprite> secondRankImage;
    std::shared_ptr<const Runtime::Sprite> thirdRankImage;
    ThemeSystem::ThemeIdentifierPtr playerBackground;
    ThemeSystem::ThemeIdentifierPtr otherBackground;

    bool IsPlayerRow() const { return isPlayerRow; }
    Runtime::Text* PointsText() const { return pointsText.Get(); }

    void UpdateView(std::shared_ptr<const Runtime::Sprite> avatarSprite, bool isPlayer, std::int32_t rank,
                    const std::string& playerName, std::int64_t points);
    void ChangeRank(std::int32_t rank);
    void ChangeRankNoImage(std::int32_t rank);
    void ScaleDownAndChangeRank(std::int32_t rank);
    void ScaleDownRank();
    void ScaleUpRank();
    void ChangeRankAnimated(std::int32_t rank);
    void TriggerGlowFlash();
    void AnimateNumberCounter(Runtime::Text& textObject, std::int64_t targetNumber, float duration);
    void SetRowBackground();

    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;

protected:
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    // The badge part shown now: the medal while it is active, else the number.
    Runtime::RectTransform* ActiveBadge() const;
    void ApplyPlayerAvatar();

    bool isPlayerRow = false;
};

// The list's scroll view, the rows' places and every animation of the list.
class LeagueContainerView : public Runtime::Component {
public:
    static constexpr const char* PromotionZoneName = "PromotionZone";
    static constexpr const char* DemotionZoneName = "DemotionZone";
    static constexpr double FitterOffDelay = 0.2;
    static constexpr double ScrollDelay = 0.5;
    static constexpr double FollowDuration = 1.0;
    static constexpr float FollowOffset = 57;
    static constexpr double PointsCountDuration = 1.0;

    Runtime::Ref<Runtime::VerticalLayoutGroup> verticalLayout;
    Runtime::Ref<Runtime::ContentSizeFitter> contentSizeFitter;
    Runtime::Ref<Runtime::ScrollRect> scrollRect;
    RectRef leagueContainer;
    RectRef scrollViewport;
    Runtime::Ref<LeagueContainerController> _leagueContainerController;
    float animDurationPerRank = 0.2f;
    float minAnimationDuration = 0.5f;
    float maxAnimationDuration = 1.0f;

    std::int32_t PlayerRank() const { return playerRank; }
    void SetPlayerRank(std::int32_t rank) { playerRank = rank; }
    // None while that separator is not placed.
    std::optional<std::int32_t> PromotionZone() const { return promotionZone; }
    std::optional<std::int32_t> DemotionZone() const { return demotionZone; }
    void SetPromotionZone(std::optional<std::int32_t> index) { promotionZone = index; }
    void SetDemotionZone(std::optional<std::int32_t> index) { demotionZone = index; }
    // The zones' sizes of the tier as built: where a rank's row sits around the separators.
    void SetZoneSizes(std::int32_t promotion, std::int32_t tierSize, std::int32_t demotion);
    void SetPlayerObject(Runtime::GameObject* row) { _playerObject = Runtime::Ref<Runtime::GameObject>(row); }
    Runtime::GameObject* PlayerObject() const { return _playerObject.Get(); }

    void CacheChildrenPositions();
    const std::vector<std::pair<Runtime::Ref<Runtime::GameObject>, float>>& CachedPositions() const {
        return cachedPositions;
    }
    // The child index of a rank's row, counting the separators placed above it.
    std::int32_t RankToIndex(std::int32_t rank) const;
    // The row built at that rank; null outside the rows cached.
    Runtime::GameObject* RowAtRank(std::int32_t rank) const;
    bool IsTargetVisible(const Runtime::RectTransform& row) const;

    void ScrollToVertically(float duration);
    void ScrollToPlayer(std::int32_t targetRank, bool isInstant, float duration);
    void FollowPlayerScroll(float targetPosition);
    // The player's row travels up from `oldRank` to `newRank` (or only down, without shifting others).
    // Ranks outside the rows shown are logged and nothing moves.
    void MoveToRank(std::int32_t oldRank, std::int32_t newRank);
    // The length of a move over that many ranks, and of its rank count.
    double MoveDuration(std::int64_t ranks) const;
    static double RankCountDuration(std::int64_t ranks);
    bool IsMoving() const { return _moving; }

protected:
    Runtime::Task<> Start() override;

private:
    float ContentHeight() const;
    float ViewportHeight() const;
    void SetContentY(float y);
    // Once every tween of a move has ended: the rows take their new places in the list.
    void SettleMove(std::int32_t oldRank, std::int32_t newRank, bool layoutOn);

    Runtime::Ref<Runtime::GameObject> _playerObject;
    std::int32_t playerRank = 0;
    std::optional<std::int32_t> promotionZone;
    std::optional<std::int32_t> demotionZone;
    std::int32_t _promotionSize = 0;
    std::int32_t _tierSize = 0;
    std::int32_t _demotionSize = 0;
    std::vector<std::pair<Runtime::Ref<Runtime::GameObject>, float>> cachedPositions;
    Runtime::Tween _contentTween;
    bool _moving = false;
};

// Builds the leaderboard's rows and separators from the league, live or from the last-seen snapshot.
class LeagueContainerController : public Runtime::Component {
public:
    static constexpr const char* RowTemplateId = "OfflineLeaguePlayerInfoBarTemplate";
    static constexpr const char* PromotionTemplateId = "OfflineLeaguePromotionZoneTemplate";
    static constexpr const char* DemotionTemplateId = "OfflineLeagueDemotionZoneTemplate";

    Runtime::Ref<Runtime::GameObject> _leagueContainer;
    Runtime::Ref<LeagueContainerView> _view;
    bool isAnim = false;

    const std::shared_ptr<IOfflineLeague>& OfflineLeague() const { return _offlineLeague; }
    void PopulateLeagueLeaderboardView();
    void SetZones(std::int32_t i);
    bool IsBuilt() const { return _built; }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    Runtime::GameObject* CreatePart(const char* templateId);

    std::shared_ptr<IOfflineLeague> _offlineLeague;
    // The tier as built: the zones' sizes and whether its promotion separator belongs.
    std::int32_t _promotion = 0;
    std::int32_t _demotion = 0;
    std::int32_t _tierSize = 0;
    bool _promotionShown = false;
    bool _built = false;
};

}  // namespace Tarnwick::Spades
