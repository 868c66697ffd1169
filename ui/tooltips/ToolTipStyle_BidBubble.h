#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Task.h"
#include "runtime/math/Color.h"
#include "runtime/math/Vector2.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// A bid shown beside the bidder's avatar ("Bid 4", "Nil") that then turns into a team-coloured number
// and flies to the bidder's team score, where it ends.
class ToolTipStyle_BidBubble : public Runtime::Component {
public:
    // Where the arrow sits on the bubble.
    enum class PositionType { TopLeft = 0, TopCenter = 1, TopRight = 2, Left = 3, Right = 4, BottomLeft = 5,
                              BottomCenter = 6, BottomRight = 7 };

    struct PositionData {
        PositionType positionType = PositionType::TopLeft;
        // The arrow's anchored position.
        Runtime::Vector2 position{};
        // Degrees about the screen axis.
        float rotationZ = 0;
    };

    // How far above (below, for the partner at the top) the avatar the bubble sits.
    static constexpr float AvatarShift = 170;
    static constexpr double FadeInDuration = 0.2;
    static constexpr double ArrowFadeDuration = 0.1;
    static constexpr double DestroyDelaySeconds = 0.01;

    // The arrow's anchor for a position type; (0, 0) for a number that names none.
    static Runtime::Vector2 AnchorOf(PositionType type);

    Runtime::Ref<Runtime::Image> tooltipBackground;
    Runtime::Ref<Runtime::Text> textBox;
    RectRef tooltipBackgroundTransform;
    RectRef arrowImage;
    std::shared_ptr<const Runtime::Sprite> tooltipBackgroundNoBorder;
    Runtime::Ref<Runtime::CanvasGroup> tooltipCanvasGroup;
    Runtime::Ref<Runtime::CanvasGroup> arrowImageCanvasGroup;
    std::vector<PositionData> positionData;
    Runtime::Color playerColor = Runtime::Color::White();
    Runtime::Color opponentColor = Runtime::Color::White();
    float widthWithoutText = 0;
    float changeColorDuration = 0.5f;
    float moveBubbleDuration = 1;
    float startAnimationDelay = 1;
    std::string bidAmount;
    bool isPlayerTeam = true;

    // Seats 0 to 3 (see ToolTipSeats); another seat, or one whose avatar is not known, is logged and
    // the bubble keeps its place.
    void InitializeToolTip(int playerSeat, int targetBidAmount);
    void FadeIn();
    // Shows the bubble, turns it into the team's number and flies it to the team's score, then destroys
    // it. Ends with the bubble (a destroyed bubble ends it without resuming).
    Runtime::Task<> StartAnimation();

    // "Nil" for a bid of 0, else "Bid " and the bid.
    static std::string BidText(const std::string& bidAmount);

private:
    void PlaceArrow(PositionType type);
    void KeepClearOfOtherAvatars(int playerSeat);

    static constexpr float ArrowCornerClearance = 40;
    // How far the tail moves along the bubble to point at the avatar after the bubble was kept on screen.
    float _arrowShift = 0;
    void ChangeToTeamNumber();
    // After the frame of its arrival, so that the bubble is seen where it lands.
    Runtime::Task<> DestroySoon();
};

}  // namespace Tarnwick::Spades
