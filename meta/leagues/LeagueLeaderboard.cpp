/*
 * Builds the league leaderboard as a list of player rows with promotion and demotion separators,
 * scrolls it to the player and animates rank changes. LeagueContainerController creates the
 * children from top to bottom and hands the zone sizes and the player's row to
 * LeagueContainerView. The view then caches each child's y, and rank lookups go through that cache
 * rather than the live child order. During a move the layout group is off and tweens drive the
 * rows, until SettleMove restores the order after an upward move. PlayerInfoBar draws one row and
 * animates its badge, points and glow.
 */
#include "meta/leagues/LeagueLeaderboard.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

#include "foundation/assets/GameAssetType.h"
#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "meta/cosmetics/IAvatarManager.h"
#include "meta/league/OfflineLeagueParticipantDataHelper.h"
#include "meta/leagues/LeagueReads.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/ContentSizeFitter.h"
#include "runtime/ui/Glow.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/LayoutRebuilder.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/VerticalLayoutGroup.h"
#include "ui/themes/ThemeService.h"
#include "ui/themes/ThemeStyleObjects.h"

namespace Tarnwick::Spades {

namespace {

// The row's own look when the theme has no background for it: the player's row warm, the others plain.
constexpr Runtime::Color PlayerRowFallback = Runtime::Color::FromRgba8(0xFF, 0xE0, 0x82);
constexpr Runtime::Color OtherRowFallback = Runtime::Color::FromRgba8(0xFF, 0xFF, 0xFF);

// Reads back the number a label shows. Parsing stops at the first non-digit: "1200" gives 1200 and
// "12 pts" gives 12, while empty, non-numeric or overflowing text gives 0.
std::int64_t ShownNumber(const Runtime::Text& text) {
    const std::string& shown = text.GetText();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    return error == std::errc() ? value : 0;
}

}  // namespace

// --- PlayerInfoBar ---------------------------------------------------------------------------------------

Runtime::Task<> PlayerInfoBar::Start() {
    // The callback captures this, so OnDestroy has to remove the observer before the row goes.
    // Each started row listens, but only the one marked as the player's refreshes its avatar.
    NotificationManager::AddObserver(CosmeticChoiceUpdated, *this, [this](const NotificationPtr&) {
        if (isPlayerRow) ApplyPlayerAvatar();
    });
    co_return;
}

void PlayerInfoBar::OnDestroy() {
    NotificationManager::RemoveObserver(this);
    ThemedComponentBase::OnDestroy();
}

void PlayerInfoBar::OnThemeChanged(const ThemeSystem::ThemePtr& /*targetTheme*/) {
    if (CurrentThemeSystem() && barBackgroundImage) SetRowBackground();
}

void PlayerInfoBar::UpdateView(std::shared_ptr<const Runtime::Sprite> avatarSprite, bool isPlayer, std::int32_t rank,
                               const std::string& playerName, std::int64_t points) {
    // Set first because SetRowBackground below, and later theme and cosmetic changes, choose the
    // row's look from it.
    isPlayerRow = isPlayer;
    if (auto* name = playerNameText.Get()) name->SetText(playerName);
    if (auto* shown = pointsText.Get()) shown->SetText(std::to_string(points));
    if (auto* avatar = avatarImage.Get()) {
        avatar->SetSprite(avatarSprite);
        avatar->SetEnabled(avatarSprite != nullptr);
    }
    if (isPlayerRow) {
        // An offline player has a name of their own too: the one name source knows it.
        const std::string ownName = LeagueReads::PlayerName();
        if (!ownName.empty())
            if (auto* name = playerNameText.Get()) name->SetText(ownName);
        ApplyPlayerAvatar();
    }
    SetRowBackground();
    ChangeRank(rank);
}

// Each early return leaves the sprite UpdateView set, so a missing manager or icon does not blank
// the row.
void PlayerInfoBar::ApplyPlayerAvatar() {
    auto avatars = GameSystems::TryGet<IAvatarManager>();
    auto* avatar = avatarImage.Get();
    if (!avatars || !avatar) return;
    const auto display = avatars->GetAvatar(IAvatarManager::AvatarType::Player);
    if (!display || !display->icon) return;
    avatar->SetSprite(display->icon);
    avatar->SetEnabled(true);
}

// Keeps just one of medal image and number text active, which is how ActiveBadge finds the badge
// to animate. Rank 2 shows medals[1] and hides the text; rank 4 or 0 hides the image and writes
// the number.
void PlayerInfoBar::ChangeRank(std::int32_t rank) {
    // Only the top three have a medal; any other number, however odd, is written out.
    const std::shared_ptr<const Runtime::Sprite> medals[] = {firstRankImage, secondRankImage, thirdRankImage};
    const bool medal = rank >= 1 && rank <= 3;
    if (auto* image = rankImage.Get()) {
        image->GetGameObject().SetActive(medal);
        if (medal) image->SetSprite(medals[rank - 1]);
    }
    if (auto* text = rankText.Get()) {
        text->GetGameObject().SetActive(!medal);
        if (!medal) text->SetText(std::to_string(rank));
    }
}

// Leaves the choice between medal and number alone, so MoveToRank can count through ranks without
// swapping badges. While a medal is showing, the hidden text changes unseen.
void PlayerInfoBar::ChangeRankNoImage(std::int32_t rank) {
    if (auto* text = rankText.Get()) text->SetText(std::to_string(rank));
}

Runtime::RectTransform* PlayerInfoBar::ActiveBadge() const {
    if (auto* image = rankImage.Get(); image && image->GetGameObject().ActiveInHierarchy())
        return &image->GetGameObject().GetTransform();
    if (auto* text = rankText.Get(); text && text->GetGameObject().ActiveInHierarchy())
        return &text->GetGameObject().GetTransform();
    return nullptr;
}

// Shrinks the badge, changes the rank at zero size, then grows whichever badge ChangeRank left
// active. With no badge to shrink, the new rank is still written at once.
void PlayerInfoBar::ScaleDownAndChangeRank(std::int32_t rank) {
    Runtime::RectTransform* badge = ActiveBadge();
    if (!badge) {
        ChangeRank(rank);
        ScaleUpRank();
        return;
    }
    Runtime::Tweens::Kill(badge->GetGameObject());
    Runtime::Tweens::Scale(*badge, 0.0f, BadgeScaleDuration).OnComplete([this, rank] {
        ChangeRank(rank);
        ScaleUpRank();
    });
}

void PlayerInfoBar::ScaleUpRank() {
    // Looked up afresh because ChangeRank may have swapped the objects: going from rank 4 to 3
    // hides the text and shows the medal.
    Runtime::RectTransform* badge = ActiveBadge();
    if (!badge) return;
    Runtime::Tweens::Kill(badge->GetGameObject());
    badge->SetLocalScale({0, 0, 0});
    Runtime::Tweens::Scale(*badge, 1.0f, BadgeScaleDuration);
}

void PlayerInfoBar::ScaleDownRank() {
    Runtime::RectTransform* badge = ActiveBadge();
    if (!badge) return;
    Runtime::Tweens::Kill(badge->GetGameObject());
    badge->SetLocalScale({1, 1, 1});
    Runtime::Tweens::Scale(*badge, 0.0f, BadgeScaleDuration);
}

void PlayerInfoBar::ChangeRankAnimated(std::int32_t rank) {
    Runtime::RectTransform* badge = ActiveBadge();
    // Unlike in ScaleDownAndChangeRank, having no active badge means the rank is not changed at
    // all.
    if (!badge) return;
    Runtime::Tweens::Kill(badge->GetGameObject());
    Runtime::Tweens::Scale(*badge, 0.0f, BadgeScaleDuration).OnComplete([this, rank] {
        ChangeRank(rank);
        Runtime::RectTransform* shown = ActiveBadge();
        if (!shown) return;
        Runtime::Tweens::Scale(*shown, 1.0f, BadgeScaleDuration).OnComplete([this] {
            if (isPlayerRow) TriggerGlowFlash();
        });
    });
}

void PlayerInfoBar::TriggerGlowFlash() {
    Runtime::Glow* effect = glow.Get();
    if (!effect) return;
    // The tweens run on after this call returns, so they go through held and test it at each use
    // instead of keeping the raw pointer. The first raises the glow to GlowPeak; the second,
    // started on its completion, takes it to zero rather than to its starting size.
    Runtime::Ref<Runtime::Glow> held(effect);
    auto read = [held] { return held ? held->Size() : 0.0f; };
    auto write = [held](float size) {
        if (auto* g = held.Get()) g->SetSize(size);
    };
    Runtime::Tweens::ToFloat(read, write, GlowPeak, GlowHalfDuration)
        .SetTarget(*effect)
        .OnComplete([read, write, held] {
            if (auto* g = held.Get()) Runtime::Tweens::ToFloat(read, write, 0.0f, GlowHalfDuration).SetTarget(*g);
        });
}

void PlayerInfoBar::AnimateNumberCounter(Runtime::Text& textObject, std::int64_t targetNumber, float duration) {
    Runtime::Ref<Runtime::Text> held(&textObject);
    const std::int64_t from = ShownNumber(textObject);
    // Shared by getter and setter because the tween outlives this call. It starts at the number on
    // screen, so with 300 shown and a target of 450 the label counts only the 150 between.
    auto value = std::make_shared<std::int64_t>(from);
    Runtime::Tweens::ToInt64([value] { return *value; },
                             [value, held](std::int64_t now) {
                                 *value = now;
                                 if (auto* text = held.Get()) text->SetText(std::to_string(now));
                             },
                             targetNumber, duration)
        .SetEase(Runtime::Ease::OutCubic)
        .SetTarget(textObject);
}

// Paints from the theme if it has an entry for this kind of row, else with a plain colour. The
// fallback covers a missing service, theme, identifier, entry or style and a key that is not
// found; other exceptions pass to the caller.
void PlayerInfoBar::SetRowBackground() {
    Runtime::Image* background = barBackgroundImage.Get();
    if (!background) return;
    const ThemeSystem::ThemeIdentifierPtr& identifier = isPlayerRow ? playerBackground : otherBackground;
    auto fallback = [background, this] {
        background->SetColor(isPlayerRow ? PlayerRowFallback : OtherRowFallback);
    };
    ThemeSystem::ThemePtr theme = _themeService ? _themeService->CurrentTheme() : nullptr;
    // A theme that has no background for the rows leaves them their own look, without complaint.
    const bool themed = theme && identifier &&
                        std::any_of(theme->themeIdentifiersMap.begin(), theme->themeIdentifiersMap.end(),
                                    [&](const auto& entry) { return entry.first && entry.first->Name() == identifier->Name(); });
    if (!themed) {
        fallback();
        return;
    }
    try {
        const auto style = theme->GetIdentifierObject<ThemeSystem::ThemeImageSO>(*identifier);
        if (style)
            style->SetObjectImage(background);
        else
            fallback();
    } catch (const ThemeSystem::ThemeKeyNotFoundError&) {
        fallback();
    }
}

// --- LeagueContainerView -----------------------------------------------------------------------------------

Runtime::Task<> LeagueContainerView::Start() {
    Runtime::Tweens::DelayedCall(
        FitterOffDelay,
        [this] {
            if (auto* fitter = contentSizeFitter.Get()) fitter->SetEnabled(false);
        },
        *this);
    Runtime::Tweens::DelayedCall(ScrollDelay, [this] { ScrollToVertically(static_cast<float>(ScrollDelay)); }, *this);
    co_return;
}

void LeagueContainerView::SetZoneSizes(std::int32_t promotion, std::int32_t tierSize, std::int32_t demotion) {
    _promotionSize = promotion;
    _tierSize = tierSize;
    _demotionSize = demotion;
}

// Takes order and y places as they stand, so the layout has to be up to date. Separators are
// recorded at their real child index: with promotion 3, 10 players and demotion 2 they sit at 3
// and 9, whereas SetZones passes the participant indexes 3 and 8.
void LeagueContainerView::CacheChildrenPositions() {
    cachedPositions.clear();
    promotionZone.reset();
    demotionZone.reset();
    Runtime::RectTransform* content = leagueContainer.Get();
    if (!content) return;
    const auto children = content->GetGameObject().Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        Runtime::GameObject* child = children[i];
        cachedPositions.emplace_back(Runtime::Ref<Runtime::GameObject>(child), child->GetTransform().AnchoredPosition().y);
        if (child->Name() == PromotionZoneName) promotionZone = static_cast<std::int32_t>(i);
        if (child->Name() == DemotionZoneName) demotionZone = static_cast<std::int32_t>(i);
    }
}

// Ranks start at 1 and skip the separators, so each separator above a row adds one. With promotion
// 3, tier size 10, demotion 2 and both separators present, rank 3 gives 2, rank 4 gives 4 and rank
// 9 gives 10. The 64-bit arithmetic keeps the smallest 32-bit rank from overflowing on the
// subtraction.
std::int32_t LeagueContainerView::RankToIndex(std::int32_t rank) const {
    std::int64_t index = static_cast<std::int64_t>(rank) - 1;
    if (promotionZone && rank > _promotionSize) ++index;
    if (demotionZone && static_cast<std::int64_t>(rank) > static_cast<std::int64_t>(_tierSize) - _demotionSize) ++index;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(index, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

Runtime::GameObject* LeagueContainerView::RowAtRank(std::int32_t rank) const {
    const std::int32_t index = RankToIndex(rank);
    // Rank 0 and below give a negative index and are turned away here, before the cast to an
    // unsigned type.
    if (index < 0 || static_cast<std::size_t>(index) >= cachedPositions.size()) return nullptr;
    return cachedPositions[static_cast<std::size_t>(index)].first.Get();
}

// Corners are turned into the viewport's own space so that both rectangles compare in one scale.
// Both edges must be inside, so a half-hidden row counts as not visible; without a viewport the
// answer is true and ScrollToVertically does nothing.
bool LeagueContainerView::IsTargetVisible(const Runtime::RectTransform& row) const {
    Runtime::RectTransform* viewport = scrollViewport.Get();
    if (!viewport) return true;
    const auto viewCorners = viewport->WorldCorners();
    const auto rowCorners = row.WorldCorners();
    const float viewBottom = viewport->InverseTransformPoint(viewCorners[0]).y;
    const float viewTop = viewport->InverseTransformPoint(viewCorners[1]).y;
    const float rowBottom = viewport->InverseTransformPoint(rowCorners[0]).y;
    const float rowTop = viewport->InverseTransformPoint(rowCorners[1]).y;
    constexpr float slack = 0.01f;
    auto within = [&](float y) { return y >= viewBottom - slack && y <= viewTop + slack; };
    return within(rowTop) && within(rowBottom);
}

float LeagueContainerView::ContentHeight() const {
    Runtime::RectTransform* content = leagueContainer.Get();
    return content ? content->GetRect().height : 0;
}

float LeagueContainerView::ViewportHeight() const {
    Runtime::RectTransform* viewport = scrollViewport.Get();
    return viewport ? viewport->GetRect().height : 0;
}

void LeagueContainerView::SetContentY(float y) {
    Runtime::RectTransform* content = leagueContainer.Get();
    if (!content) return;
    // Leftover scroll velocity would carry the content off the position set next.
    if (auto* scroll = scrollRect.Get()) scroll->StopMovement();
    content->SetAnchoredPosition({content->AnchoredPosition().x, y});
}

void LeagueContainerView::ScrollToVertically(float duration) {
    Runtime::GameObject* player = _playerObject.Get();
    if (!player || IsTargetVisible(player->GetTransform())) return;
    ScrollToPlayer(playerRank, false, duration);
}

void LeagueContainerView::ScrollToPlayer(std::int32_t targetRank, bool isInstant, float duration) {
    Runtime::RectTransform* content = leagueContainer.Get();
    Runtime::GameObject* row = RowAtRank(targetRank);
    if (!content || !row) return;
    // An earlier scroll still running would pull the content away from the new target, even after
    // an instant jump.
    _contentTween.Kill();
    Runtime::Tweens::Kill(content->GetGameObject());
    const float hc = ContentHeight();
    const float hv = ViewportHeight();
    const float y = row->GetTransform().AnchoredPosition().y;
    const float hr = row->GetTransform().GetRect().height;
    // For y up to hv/2 - hr/2 this comes to -y - hv/2, which brings the row's y to the middle of
    // the viewport. With hv 600, hr 100, hc 1200 and y -850: 50 - 600 + 1100 = 550, inside the
    // clamp of 0 to 600. The inner max keeps the upper bound at 0 when the content is shorter than
    // the viewport.
    const float target = std::clamp(hr / 2 - hv + std::fabs(y - (hv / 2 - hr / 2)), 0.0f, std::max(0.0f, hc - hv));
    if (isInstant) {
        SetContentY(target);
        return;
    }
    if (auto* scroll = scrollRect.Get())
        _contentTween = Runtime::Tweens::ContentPosition(*scroll, {content->AnchoredPosition().x, target}, duration);
    else
        _contentTween = Runtime::Tweens::AnchorPosY(*content, target, duration);
}

void LeagueContainerView::FollowPlayerScroll(float targetPosition) {
    Runtime::RectTransform* content = leagueContainer.Get();
    if (!content) return;
    // MoveToRank calls this on each update while the target row is out of view, so the previous
    // follow tween ends before the next begins.
    _contentTween.Kill();
    const float to = std::fabs(targetPosition + FollowOffset);
    if (auto* scroll = scrollRect.Get())
        _contentTween = Runtime::Tweens::ContentPosition(*scroll, {content->AnchoredPosition().x, to}, FollowDuration);
    else
        _contentTween = Runtime::Tweens::AnchorPosY(*content, to, FollowDuration);
}

// A one-rank move takes the minimum and each further rank adds animDurationPerRank, up to the
// maximum. std::clamp is undefined when its low bound exceeds the high one, so a maximum set below
// the minimum is raised to it.
double LeagueContainerView::MoveDuration(std::int64_t ranks) const {
    const double asked = minAnimationDuration + animDurationPerRank * static_cast<double>(ranks - 1);
    return std::clamp<double>(asked, minAnimationDuration, std::max(minAnimationDuration, maxAnimationDuration));
}

// Gives 0.5 for 4 ranks and 0.8 for 10, staying below 1 however long the move. One rank gives -1
// and two give 0, which MoveToRank takes as no time to count and changes the badge directly.
double LeagueContainerView::RankCountDuration(std::int64_t ranks) {
    if (ranks <= 0) return 0;
    return static_cast<double>(ranks - 2) / static_cast<double>(ranks);
}

// One move plays at a time: until SettleMove clears _moving, another request is logged and
// dropped, as is a rank outside 1 to the number of rows. Separators and empty references are left
// out of that number.
void LeagueContainerView::MoveToRank(std::int32_t oldRank, std::int32_t newRank) {
    std::int32_t rows = 0;
    for (const auto& [child, y] : cachedPositions)
        if (child && child->Name() != PromotionZoneName && child->Name() != DemotionZoneName) ++rows;
    Runtime::GameObject* moving = oldRank >= 1 && oldRank <= rows ? RowAtRank(oldRank) : nullptr;
    Runtime::GameObject* target = newRank >= 1 && newRank <= rows ? RowAtRank(newRank) : nullptr;
    if (!moving || !target || _moving) {
        LeagueReads::LogError("the rank move from " + std::to_string(oldRank) + " to " + std::to_string(newRank) +
                              (_moving ? " comes while another move plays" : " falls outside the " +
                                                                                  std::to_string(rows) + " rows shown") +
                              "; the leaderboard stays as it is");
        return;
    }
    // An active layout group could put the rows back in their slots while the tweens move them.
    if (auto* layout = verticalLayout.Get()) layout->SetEnabled(false);
    _moving = true;
    const bool isPlayer = moving == _playerObject.Get();
    // Later siblings are drawn on top, so the player's row passes over the others. Ranks still
    // resolve, because RowAtRank uses the cached order and not the live one.
    if (isPlayer) moving->GetTransform().SetAsLastSibling();

    const std::int64_t ranks = std::abs(static_cast<std::int64_t>(oldRank) - newRank);
    const double duration = MoveDuration(ranks);
    const double countTime = RankCountDuration(ranks);
    const float targetY = cachedPositions[static_cast<std::size_t>(RankToIndex(newRank))].second;
    const bool up = newRank < oldRank;

    // One for the moving row plus one for each row passed: 7 to 4 gives 4, and the last to finish
    // calls SettleMove. A downward move shifts no other row and waits for the moving one alone.
    // The count is shared because each callback holds its own copy of finished.
    auto pending = std::make_shared<int>(1 + (up ? oldRank - newRank : 0));
    auto finished = [this, pending, oldRank, newRank, up] {
        if (--*pending == 0) SettleMove(oldRank, newRank, up);
    };

    Runtime::Ref<Runtime::GameObject> movingRef(moving);
    Runtime::Ref<Runtime::GameObject> targetRef(target);
    auto* bar = moving->GetComponent<PlayerInfoBar>();
    Runtime::Ref<PlayerInfoBar> barRef(bar);
    Runtime::Tweens::AnchorPosY(moving->GetTransform(), targetY, duration)
        .OnStart([barRef, isPlayer, oldRank, newRank, countTime] {
            PlayerInfoBar* row = barRef.Get();
            if (!isPlayer || !row) return;
            if (countTime <= 0) {
                row->ScaleDownAndChangeRank(newRank);
                return;
            }
            auto shown = std::make_shared<std::int32_t>(oldRank);
            Runtime::Tweens::ToInt([shown] { return *shown; },
                                   [shown, barRef](std::int32_t rank) {
                                       *shown = rank;
                                       if (auto* r = barRef.Get()) r->ChangeRankNoImage(rank);
                                   },
                                   newRank, countTime)
                .SetTarget(*row)
                .OnComplete([barRef, newRank] {
                    if (auto* r = barRef.Get()) r->ScaleDownAndChangeRank(newRank);
                });
        })
        .OnUpdate([this, targetRef, targetY] {
            if (Runtime::GameObject* row = targetRef.Get(); row && !IsTargetVisible(row->GetTransform()))
                FollowPlayerScroll(targetY);
        })
        .OnComplete([this, barRef, isPlayer, finished] {
            if (PlayerInfoBar* row = barRef.Get(); row && isPlayer) {
                if (auto* points = row->PointsText()) {
                    // The target is the league's present score, since a row built from the last
                    // seen participants can show an older one. Without a league the counter runs
                    // to the number already shown.
                    const std::int64_t score =
                        _leagueContainerController && _leagueContainerController->OfflineLeague()
                            ? _leagueContainerController->OfflineLeague()->GetCurrentPlayerState().score
                            : ShownNumber(*points);
                    row->AnimateNumberCounter(*points, score, static_cast<float>(PointsCountDuration));
                }
                row->TriggerGlowFlash();
            }
            finished();
        });

    if (!up) return;
    // The rows the player passes step down one place each, drawn over the resting rows.
    for (std::int32_t rank = newRank + 1; rank <= oldRank; ++rank) {
        // Here rank is the place being filled: for 7 to 4 it runs 5, 6, 7 and takes the rows from
        // 4, 5, 6. RankToIndex skips separators, so a row crossing a zone border moves past the
        // separator too.
        Runtime::GameObject* shifted = RowAtRank(rank - 1);
        const std::int32_t index = RankToIndex(rank);
        if (!shifted || index < 0 || static_cast<std::size_t>(index) >= cachedPositions.size()) {
            // A row that cannot move still counts as finished; otherwise pending would not reach
            // zero and _moving would refuse later moves.
            finished();
            continue;
        }
        Runtime::RectTransform& transform = shifted->GetTransform();
        const std::size_t count = transform.GetGameObject().Parent() ? transform.GetGameObject().Parent()->ChildCount() : 1;
        // Second from the top, as the player's row holds the last place: of 12 siblings, index 10
        // with the player at 11.
        transform.SetSiblingIndex(count >= 2 ? count - 2 : 0);
        Runtime::Ref<PlayerInfoBar> shiftedBar(shifted->GetComponent<PlayerInfoBar>());
        Runtime::Tweens::AnchorPosY(transform, cachedPositions[static_cast<std::size_t>(index)].second, duration)
            .OnStart([shiftedBar, rank] {
                if (auto* row = shiftedBar.Get()) row->ScaleDownAndChangeRank(rank);
            })
            .OnComplete(finished);
    }
}

// Reorders the children to match where the tweens ended, then lets the layout take over again.
// After a downward move layoutOn is false: only _moving is cleared and the layout group stays off,
// so the row keeps the place it was tweened to.
void LeagueContainerView::SettleMove(std::int32_t oldRank, std::int32_t newRank, bool layoutOn) {
    _moving = false;
    if (layoutOn) {
        // Each row takes the list place of its new rank; the separators keep theirs.
        std::vector<Runtime::GameObject*> rows;
        for (std::int32_t rank = 1;; ++rank) {
            Runtime::GameObject* row = RowAtRank(rank);
            if (!row || row->Name() == PromotionZoneName || row->Name() == DemotionZoneName) break;
            rows.push_back(row);
        }
        if (oldRank >= 1 && newRank >= 1 && static_cast<std::size_t>(oldRank) <= rows.size()) {
            Runtime::GameObject* moved = rows[static_cast<std::size_t>(oldRank - 1)];
            // Rows A B C D with a move from 4 to 2 become A D B C. MoveToRank sets layoutOn only
            // for a newRank below oldRank, so the insert place still exists after the erase.
            rows.erase(rows.begin() + (oldRank - 1));
            rows.insert(rows.begin() + (newRank - 1), moved);
        }
        std::vector<Runtime::GameObject*> order(cachedPositions.size(), nullptr);
        if (promotionZone) order[static_cast<std::size_t>(*promotionZone)] = cachedPositions[*promotionZone].first.Get();
        if (demotionZone) order[static_cast<std::size_t>(*demotionZone)] = cachedPositions[*demotionZone].first.Get();
        std::size_t next = 0;
        for (auto& slot : order) {
            if (slot) continue;
            if (next < rows.size()) slot = rows[next++];
        }
        // Ascending order matters: each placement leaves the slots already filled before it
        // untouched.
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i]) order[i]->GetTransform().SetSiblingIndex(i);
        // Turned on only after the reorder, or it would lay the rows out in the shuffled sibling
        // order the move left.
        if (auto* layout = verticalLayout.Get()) layout->SetEnabled(true);
    }
}

// --- LeagueContainerController ----------------------------------------------------------------------------

void LeagueContainerController::Awake() { _offlineLeague = LeagueReads::League(); }

Runtime::Task<> LeagueContainerController::Start() {
    PopulateLeagueLeaderboardView();
    if (_offlineLeague) {
        try {
            // Saved after populating because an animated board is built from the last seen
            // participants; saving first would replace the older standings it starts from. A
            // failure is logged and the board stays up.
            OfflineLeagueParticipantDataHelper::SaveCurrentSnapshot();
        } catch (const std::exception& e) {
            LeagueReads::LogError(std::string("the leaderboard as shown could not be kept as the last seen: ") +
                                  e.what());
        }
    }
    co_return;
}

// Parts go under _leagueContainer, and the view takes child order as list order, so callers create
// them from top to bottom. A missing service or catalogue entry is logged and gives null.
Runtime::GameObject* LeagueContainerController::CreatePart(const char* templateId) {
    auto assets = GameSystems::TryGet<GameAsset::IGameAssetData>();
    auto instantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    auto reference = assets ? assets->GetAssetReferenceByName(GameAsset::GameAssetType::UiPartViewAssets, templateId)
                            : nullptr;
    if (!reference || !instantiator) {
        LeagueReads::LogError(std::string("the leaderboard part ") + templateId + " is not in the catalogue");
        return nullptr;
    }
    return instantiator->Instantiate(reference, _leagueContainer.Get()).Get();
}

void LeagueContainerController::PopulateLeagueLeaderboardView() {
    if (_built) return;
    // Set before the league and container are checked, so a call that finds either missing also
    // uses up the one build.
    _built = true;
    LeagueContainerView* view = _view.Get();
    if (!_offlineLeague || !_leagueContainer) return;
    const IOfflineLeague& league = *_offlineLeague;
    const OfflineLeagueTier tier = league.GetCurrentLeagueTier();
    const std::vector<OfflineLeagueParticipant> participants =
        isAnim ? OfflineLeagueParticipantDataHelper::GetLastSeenParticipants() : LeagueReads::Participants(league, tier);
    _promotion = league.GetPromotionZone();
    _demotion = league.GetDemotionZone();
    _tierSize = league.GetTierPlayerCount();
    const std::int32_t cap = league.GetIncrementalTiersCap();
    const bool capReached = cap != -1 && tier.increment >= cap;
    // The promotion separator is left out only in the last tier, and there only if incremental
    // tiers are off or their cap is reached. With a cap of 5, increment 4 still shows it and 5
    // does not; a cap of -1 is never reached.
    _promotionShown = !(league.IsLastTier(tier.number) &&
                        (!league.GetIncrementalTiersActive() || capReached));
    if (view) view->SetZoneSizes(_promotion, _tierSize, _demotion);

    for (std::size_t i = 0; i < participants.size(); ++i) {
        const OfflineLeagueParticipant& participant = participants[i];
        // Comes before the row, so that a separator due at i lands above the participant at i.
        SetZones(static_cast<std::int32_t>(i));
        std::shared_ptr<const Runtime::Sprite> icon;
        if (participant.displayDataName.empty())
            LeagueReads::LogError("could not find display data for: " + participant.name);
        else if (auto display = LeagueReads::AvatarDisplay(participant.displayDataName, participant.name))
            icon = display->icon;
        Runtime::GameObject* row = CreatePart(RowTemplateId);
        if (!row) continue;
        if (participant.isPlayer) {
            row->SetName("Player");
            if (view) {
                view->SetPlayerObject(row);
                view->SetPlayerRank(participant.rank);
            }
        } else {
            row->SetName("Rank " + std::to_string(participant.rank));
        }
        if (auto* bar = row->GetComponent<PlayerInfoBar>())
            bar->UpdateView(icon, participant.isPlayer, participant.rank, participant.name, participant.score);
    }
    // The rows are placed now, not at the end of the frame, so that their places can be kept.
    if (auto* content = &_leagueContainer->GetTransform()) Runtime::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    if (view) view->CacheChildrenPositions();
}

// Counting from zero, i is also the number of participants already above. With promotion 3, tier
// size 10 and demotion 2, separators come at i = 3 and i = 8. If both places coincide the
// promotion branch takes it, even when that separator is hidden, and no demotion separator is
// made.
void LeagueContainerController::SetZones(std::int32_t i) {
    LeagueContainerView* view = _view.Get();
    if (i == _promotion) {
        if (!_promotionShown) return;
        if (Runtime::GameObject* separator = CreatePart(PromotionTemplateId)) {
            separator->SetName(LeagueContainerView::PromotionZoneName);
            if (view) view->SetPromotionZone(i);
        }
    } else if (static_cast<std::int64_t>(i) == static_cast<std::int64_t>(_tierSize) - _demotion) {
        if (Runtime::GameObject* separator = CreatePart(DemotionTemplateId)) {
            separator->SetName(LeagueContainerView::DemotionZoneName);
            if (view) view->SetDemotionZone(i);
        }
    }
}

}  // namespace Tarnwick::Spades
