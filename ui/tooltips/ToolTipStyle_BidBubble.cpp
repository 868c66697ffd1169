/*
 * Places a bid bubble by its bidder's avatar and then plays its way to the team score.
 * InitializeToolTip stores the bid and the team, which the animation reads later, so it has to
 * come before StartAnimation. Placement runs from the avatar's position through a seat offset and
 * KeepClearOfOtherAvatars to PlaceArrow, with _arrowShift carrying the last correction to the
 * arrow. The animation is a chain of a wait, a recolouring and narrowing, and a flight; its ends,
 * early or late, go through DestroySoon.
 */
#include "ui/tooltips/ToolTipStyle_BidBubble.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "runtime/core/Awaitables.h"
#include "runtime/math/Rect.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "ui/markers/PositionMarkers.h"
#include "ui/tooltips/ToolTipSeats.h"

namespace Tarnwick::Spades {

namespace {

// The arrow's slot and the signed vertical offset for a seat: a bubble 170 above its avatar has
// the arrow on its bottom edge, one 170 below on its top edge.
struct SeatPlacement {
    ToolTipStyle_BidBubble::PositionType arrow;
    float shift;
};

// The partner sits at the top of the table, so the bubble hangs below that avatar.
bool PlacementOf(int seat, SeatPlacement& placement) {
    using Type = ToolTipStyle_BidBubble::PositionType;
    constexpr float shift = ToolTipStyle_BidBubble::AvatarShift;
    switch (seat) {
        case ToolTipSeats::Player: placement = {Type::BottomCenter, shift}; return true;
        case ToolTipSeats::LeftOpponent: placement = {Type::BottomLeft, shift}; return true;
        case ToolTipSeats::Partner: placement = {Type::TopCenter, -shift}; return true;
        case ToolTipSeats::RightOpponent: placement = {Type::BottomRight, shift}; return true;
        default: return false;
    }
}

// Corners 0 and 2 are opposite ones, lower left and upper right, which describe the rectangle
// fully only while it is not rotated.
Runtime::Rect WorldRectOf(const Runtime::RectTransform& rect) {
    const auto corners = rect.WorldCorners();
    return Runtime::Rect::MinMax({corners[0].x, corners[0].y}, {corners[2].x, corners[2].y});
}

}  // namespace

Runtime::Vector2 ToolTipStyle_BidBubble::AnchorOf(PositionType type) {
    switch (type) {
        case PositionType::TopLeft: return {0, 1};
        case PositionType::TopCenter: return {0.5f, 1};
        case PositionType::TopRight: return {1, 1};
        case PositionType::Left: return {0, 0.5f};
        case PositionType::Right: return {1, 0.5f};
        case PositionType::BottomLeft: return {0, 0};
        case PositionType::BottomCenter: return {0.5f, 0};
        case PositionType::BottomRight: return {1, 0};
    }
    return {0, 0};
}

std::string ToolTipStyle_BidBubble::BidText(const std::string& bidAmount) {
    return bidAmount == "0" ? "Nil" : "Bid " + bidAmount;
}

void ToolTipStyle_BidBubble::InitializeToolTip(int playerSeat, int targetBidAmount) {
    isPlayerTeam = ToolTipSeats::IsPlayerTeam(playerSeat);
    bidAmount = std::to_string(targetBidAmount);
    if (textBox) textBox->SetText(BidText(bidAmount));

    SeatPlacement placement{};
    Runtime::RectTransform* avatar = PlacementOf(playerSeat, placement) ? ToolTipSeats::AvatarOf(playerSeat) : nullptr;
    if (!avatar) {
        Runtime::PlatformLog::Error("ToolTipStyle_BidBubble on '" + GetGameObject().Name() + "': seat " +
                                    std::to_string(playerSeat) + " has no avatar to show the bid at");
        return;
    }
    Runtime::RectTransform& transform = GetTransform();
    // The avatar's place is copied in world space, so the two need not share a parent; the offset
    // is then added in the units of the bubble's parent. A local y of 100 becomes 270, or -70 for
    // the partner.
    transform.SetPosition(avatar->Position());
    const Runtime::Vector3 local = transform.LocalPosition();
    transform.SetLocalPosition({local.x, local.y + placement.shift, 0});
    // KeepClearOfOtherAvatars sets the shift only on some paths, so an earlier value must not
    // reach PlaceArrow.
    _arrowShift = 0;
    KeepClearOfOtherAvatars(playerSeat);
    PlaceArrow(placement.arrow);
}

// Where the table puts two avatars close together (the partner's above the right opponent's on a
// narrow screen) the bubble would cover the other seat and read as that seat's bid: it moves the
// shortest way out from under any other avatar, and stays on the screen.
void ToolTipStyle_BidBubble::KeepClearOfOtherAvatars(int playerSeat) {
    constexpr float gap = 8;
    Runtime::RectTransform& transform = GetTransform();
    for (int other = 0; other < 4; ++other) {
        Runtime::RectTransform* avatar = other == playerSeat ? nullptr : ToolTipSeats::AvatarOf(other);
        if (!avatar) continue;
        // Read again for each seat, since a move made for an earlier one changes it.
        const Runtime::Rect bubble = WorldRectOf(transform);
        const Runtime::Rect them = WorldRectOf(*avatar);
        if (!bubble.Overlaps(them)) continue;
        // One way out per side. A bubble spanning x 100 to 300 and y 0 to 80 over an avatar
        // spanning x 250 to 350 and y 60 to 160 gets -58, 258, -28 and 168, and so moves down by
        // 28.
        const Runtime::Vector3 moves[] = {{them.x - gap - bubble.XMax(), 0, 0},
                                          {them.XMax() + gap - bubble.x, 0, 0},
                                          {0, them.y - gap - bubble.YMax(), 0},
                                          {0, them.YMax() + gap - bubble.y, 0}};
        Runtime::Vector3 shortest = moves[0];
        // Each move has one axis at zero, so the sum is its length; on a tie the earlier entry
        // stays.
        for (const Runtime::Vector3& move : moves)
            if (std::abs(move.x) + std::abs(move.y) < std::abs(shortest.x) + std::abs(shortest.y)) shortest = move;
        const Runtime::Vector3 at = transform.Position();
        transform.SetPosition({at.x + shortest.x, at.y + shortest.y, at.z});
    }
    // An avatar at the table's edge would push half its bubble off the screen.
    if (const Runtime::RectTransform* parent = transform.Parent()) {
        const Runtime::Rect screen = WorldRectOf(*parent);
        const Runtime::Rect bubble = WorldRectOf(transform);
        float dx = 0;
        if (bubble.x < screen.x) dx = screen.x - bubble.x;
        else if (bubble.XMax() > screen.XMax()) dx = screen.XMax() - bubble.XMax();
        const Runtime::Vector3 at = transform.Position();
        transform.SetPosition({at.x + dx, at.y, at.z});
        // The tail keeps pointing at the avatar, as far as the bubble's rounded corners let it.
        const float scale = transform.LossyScale().x;
        const float half = transform.GetRect().width / 2 - ArrowCornerClearance;
        // dx is in world units and the shift in the bubble's own, hence the division; the sign
        // flips because the arrow goes against the bubble's move. With dx -100, scale 1 and a
        // width of 200, half is 60, so the shift of 100 is held at 60. The tests rule out a
        // division by zero and a clamp with reversed bounds.
        if (scale > 0 && half > 0) _arrowShift = std::clamp(-dx / scale, -half, half);
    }
}

void ToolTipStyle_BidBubble::PlaceArrow(PositionType type) {
    Runtime::RectTransform* arrow = arrowImage.Get();
    if (!arrow) return;
    for (const PositionData& entry : positionData) {
        if (entry.positionType != type) continue;
        const Runtime::Vector2 anchor = AnchorOf(type);
        // Anchors come first because the position set next is measured from them. A type without
        // an entry leaves the arrow as it is.
        arrow->SetAnchors(anchor, anchor);
        arrow->SetAnchoredPosition({entry.position.x + _arrowShift, entry.position.y});
        const Runtime::Vector3 euler = arrow->LocalEulerAngles();
        arrow->SetLocalEulerAngles({euler.x, euler.y, entry.rotationZ});
        return;
    }
}

void ToolTipStyle_BidBubble::FadeIn() {
    if (tooltipCanvasGroup) Runtime::Tweens::Fade(*tooltipCanvasGroup, 1, FadeInDuration);
}

Runtime::Task<> ToolTipStyle_BidBubble::StartAnimation() {
    // The fade is not awaited, so the delay counts from its start: the default 1 s holds 0.2 s of
    // fading and 0.8 s at full opacity.
    FadeIn();
    co_await Runtime::Delay(std::chrono::duration<double>(startAnimationDelay));
    ChangeToTeamNumber();
}

void ToolTipStyle_BidBubble::ChangeToTeamNumber() {
    if (textBox) textBox->SetText(bidAmount == "0" ? "Nil" : bidAmount);
    if (arrowImageCanvasGroup) Runtime::Tweens::Fade(*arrowImageCanvasGroup, 0, ArrowFadeDuration);
    if (textBox) Runtime::Tweens::ColorTo(*textBox, Runtime::Color::White(), changeColorDuration);
    Runtime::Image* background = tooltipBackground.Get();
    if (background) {
        if (tooltipBackgroundNoBorder) background->SetSprite(tooltipBackgroundNoBorder);
        Runtime::Tweens::ColorTo(*background, isPlayerTeam ? playerColor : opponentColor, changeColorDuration);
    }
    Runtime::RectTransform* backgroundRect = tooltipBackgroundTransform.Get();
    if (!backgroundRect) {
        DestroySoon().Forget();
        return;
    }
    // The bubble narrows to its number-only width; its height stays.
    const Runtime::Vector2 size = backgroundRect->SizeDelta();
    // With stretched anchors the size delta is not the width, so it is changed by the difference:
    // at width 220, size delta 20 and a target of 80, grow is -140 and the tween ends at -120.
    const float grow = widthWithoutText - backgroundRect->GetRect().width;
    Runtime::Tweens::SizeDelta(*backgroundRect, {size.x + grow, size.y}, changeColorDuration)
        .SetEase(Runtime::Ease::OutBounce)
        .OnComplete([this] {
            // Runs when the narrowing is done. The score's position is read once here, so the
            // flight does not follow a widget that moves later.
            PositionMarkers* markers = PositionMarkers::Instance();
            Runtime::RectTransform* score = nullptr;
            if (markers)
                score = isPlayerTeam ? markers->playerTeamScoreRectTransform.Get()
                                     : markers->opponentTeamScoreRectTransform.Get();
            Runtime::RectTransform* bubble = tooltipBackgroundTransform.Get();
            if (!score || !bubble) {
                Runtime::PlatformLog::Error("ToolTipStyle_BidBubble on '" + GetGameObject().Name() +
                                            "': no team score widget to fly the bid to");
                DestroySoon().Forget();
                return;
            }
            Runtime::Tweens::Move(*bubble, score->Position(), moveBubbleDuration)
                .SetEase(Runtime::Ease::InBack)
                .OnComplete([this] { DestroySoon().Forget(); });
        });
}

Runtime::Task<> ToolTipStyle_BidBubble::DestroySoon() {
    co_await Runtime::Delay(std::chrono::duration<double>(DestroyDelaySeconds));
    Runtime::Destroy(GetGameObject());
}

}  // namespace Tarnwick::Spades
