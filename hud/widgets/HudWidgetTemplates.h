#pragma once

#include <array>
#include <cstdint>

#include "hud/widgets/AvatarWidgetEnums.h"
#include "runtime/math/Vector2.h"

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class AvatarWidget;
class TeamWidget;

// The table HUD's seat avatars and team score panels, and the bid-met overlays the panels lay over
// themselves, on the 1080 x 1920 reference canvas. Each widget is built at its own size with a centred
// pivot; the table's HUD (TableHud) anchors each one at its place on the table.
class HudWidgetTemplates {
public:
    static constexpr const char* PlayerAvatarId = "Widget.Avatar.Player";                // seat 0
    static constexpr const char* LeftOpponentAvatarId = "Widget.Avatar.LeftOpponent";    // seat 1
    static constexpr const char* PartnerAvatarId = "Widget.Avatar.Partner";              // seat 2
    static constexpr const char* RightOpponentAvatarId = "Widget.Avatar.RightOpponent";  // seat 3
    static constexpr const char* PlayerTeamWidgetId = "Widget.TeamScore.Player";
    static constexpr const char* OpponentTeamWidgetId = "Widget.TeamScore.Opponent";
    static constexpr const char* GreenOverlayId = "Widget.GreenOverlay";
    static constexpr const char* GreenOverlayOpponentId = "Widget.GreenOverlayOpponent";

    static constexpr const char* BidMetKey = "teamWidget_bidMet";
    static constexpr const char* TotalScoreKey = "teamWidget_totalScore";
    // What the bidding text shows in round 1, before there is a total.
    static constexpr const char* NoTotalScoreKey = "teamWidget_noTotalScore";

    static constexpr float AvatarSize = 150;
    static constexpr float AvatarOpenedSize = 300;
    static constexpr float TeamWidgetWidth = 460;
    static constexpr float TeamWidgetHeight = 150;

    // One seat's avatar: its template, orientation, hide direction, colour, and a place for it on a
    // centred canvas of its own (the table anchors it by TableHud::AvatarPlaces instead).
    struct Seat {
        const char* templateId;
        AvatarWidgetOrientation orientation;
        HideDirection hideDirection;
        AvatarWidgetColor color;
        Runtime::Vector2 position;
    };
    static const std::array<Seat, 4>& Seats();
    // The two team panels' places on a centred canvas of their own: the player's team on the left of
    // the top bar, the opponents' on the right (the table anchors them by TableHud::TeamWidgetPlace).
    static Runtime::Vector2 TeamWidgetPosition(bool isPlayerWidget);

    static void Register(Runtime::TemplateRegistry& registry);
    static AvatarWidget& BuildAvatarWidget(Runtime::GameObject& root, std::int32_t seat);
    static TeamWidget& BuildTeamWidget(Runtime::GameObject& root, bool isPlayerWidget);
    // The green sheen laid over a team panel whose bid is met, revealed left to right by its own effect.
    static void BuildGreenOverlay(Runtime::GameObject& root, bool opponent);
};

}  // namespace Tarnwick::Spades
