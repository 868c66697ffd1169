#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hud/widgets/TevioPointsScoreVfxController.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/platform/Screen.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/UiSystem.h"
#include "tests/hud/widgets/WidgetTestSupport.h"
#include "ui/style/UiPalette.h"

namespace WidgetTests {
namespace {

class HudWidgetsScreenshot : public ::testing::TestWithParam<Runtime::Vector2> {};

Runtime::Vector3 Centre(const Runtime::RectTransform& rect) {
    const auto corners = rect.WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

bool Near(Runtime::Color a, Runtime::Color b, float tolerance = 0.08f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

// The four avatars and the two team panels around an empty felt, mid-round: the player's team has taken 3
// of its 5, the opponents have met their 4 and the partner's nil badge is open. Every widget lies inside
// the window, the panels keep their team colours behind their texts, and the open badge shows its icon.
TEST_P(HudWidgetsScreenshot, TheSixWidgetsAroundAnEmptyTable) {
    const Runtime::Vector2 size = GetParam();
    WidgetWorld world;
    world.InstallTexts();
    Runtime::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    auto& felt = Runtime::GameObject::Create("Felt", world.canvas);
    felt.GetTransform().StretchToParent();
    felt.GetTransform().SetAsFirstSibling();
    felt.AddComponent<Runtime::Image>().SetColor(Runtime::Color::FromRgba8(0x1B, 0x5E, 0x3A));

    std::vector<AvatarWidget*> avatars;
    for (std::int32_t seat = 0; seat < 4; ++seat) avatars.push_back(&world.MakeAvatar(seat));
    auto& blue = world.MakeTeam(true);
    auto& red = world.MakeTeam(false);
    blue.SetWidgetState(ITeamWidget::StateNormal);
    blue.SetBoardStatus(ITeamWidget::BoardShowsBids);
    blue.SetBid(5);
    blue.SetTricks(3);
    blue.SetBidPenaltyText(-50);
    red.SetBoardStatus(ITeamWidget::BoardShowsBids);
    red.SetBid(4);
    red.SetTricks(4);
    red.SetBidPenaltyText(40);
    red.TeamBidMet(1);
    red.ShowNilBustIcon();
    avatars[2]->SetAsNilBid();
    world.Seconds(1.0);

    const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(list, std::string(out) + "/hud-widgets-" + std::to_string(int(size.x)) + ".png");
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);

    std::vector<Runtime::RectTransform*> widgets{&blue.GetTransform(), &red.GetTransform()};
    for (auto* avatar : avatars) widgets.push_back(avatar->widgetRectTransform.Get());
    for (auto* rect : widgets) {
        const auto corners = rect->WorldCorners();
        EXPECT_GE(corners[0].x, 0) << rect->GetGameObject().Name();
        EXPECT_GE(corners[0].y, 0) << rect->GetGameObject().Name();
        EXPECT_LE(corners[2].x, size.x) << rect->GetGameObject().Name();
        EXPECT_LE(corners[2].y, size.y) << rect->GetGameObject().Name();
    }
    // The two panels do not touch, nor does any badge touch a panel.
    const auto b = blue.GetTransform().WorldCorners();
    const auto r = red.GetTransform().WorldCorners();
    EXPECT_LT(b[2].x, r[0].x);
    for (auto* avatar : avatars) {
        const auto a = avatar->widgetRectTransform->WorldCorners();
        for (const auto& panel : {b, r})
            EXPECT_TRUE(a[2].x <= panel[0].x || a[0].x >= panel[2].x || a[2].y <= panel[0].y || a[0].y >= panel[2].y)
                << "seat " << avatar->seatNumber;
    }

    // Left of the tricks text on the player's panel: its blue; the opponents' panel is green now.
    const auto pixel = [&image](Runtime::Vector3 at) {
        return Runtime::Screenshot::PixelAt(*image, static_cast<int>(at.x), static_cast<int>(at.y));
    };
    const float unit = size.x / 1080;
    EXPECT_TRUE(Near(pixel(Centre(blue.GetTransform()) + Runtime::Vector3(-205 * unit, 0, 0)), UiPalette::TeamBlue));
    EXPECT_TRUE(Near(pixel(Centre(red.GetTransform()) + Runtime::Vector3(-205 * unit, 0, 0)),
                     Runtime::Color::FromRgba8(0x2E, 0x7D, 0x32)));
    // The partner's open badge: the icon's white disc beside the picture.
    const auto icon = Centre(*avatars[2]->widgetIcon.Get());
    EXPECT_TRUE(Near(pixel(icon + Runtime::Vector3(0, 50 * unit, 0)), UiPalette::TextLight));
    // A closed badge in its team's colour just inside its rim, beside the picture.
    const auto player = avatars[0]->widgetRectTransform->WorldCorners();
    EXPECT_TRUE(Near(pixel({player[0].x + 5 * unit, (player[0].y + player[2].y) / 2, 0}), UiPalette::TeamBlue, 0.15f));
}

// Between rounds: the avatars have slid off the screen, both panels show their totals for the bidding, and a
// bag's +1 floats up into the player's panel.
TEST_P(HudWidgetsScreenshot, BiddingTotalsWithTheAvatarsSlidOff) {
    const Runtime::Vector2 size = GetParam();
    WidgetWorld world;
    world.InstallTexts();
    Runtime::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    world.model->player.totalScore = 120;
    auto& felt = Runtime::GameObject::Create("Felt", world.canvas);
    felt.GetTransform().StretchToParent();
    felt.GetTransform().SetAsFirstSibling();
    felt.AddComponent<Runtime::Image>().SetColor(Runtime::Color::FromRgba8(0x1B, 0x5E, 0x3A));
    std::vector<AvatarWidget*> avatars;
    for (std::int32_t seat = 0; seat < 4; ++seat) avatars.push_back(&world.MakeAvatar(seat));
    auto& blue = world.MakeTeam(true);
    auto& red = world.MakeTeam(false);
    for (auto* avatar : avatars) avatar->Hide();
    for (auto* widget : {&blue, &red}) widget->SetBoardStatus(ITeamWidget::BoardBidding);
    blue.UpdatePlayerTotalScoreText();
    red.SetTotalScoreText("---");
    world.Seconds(0.5);
    blue.PlayScoreVfx(1).Forget();
    world.Seconds(0.7);

    const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(list, std::string(out) + "/hud-widgets-bidding-" + std::to_string(int(size.x)) +
                                                ".png");
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);
    for (auto* avatar : avatars) {
        const auto corners = avatar->widgetRectTransform->WorldCorners();
        EXPECT_TRUE(corners[2].x < 0 || corners[0].x > size.x) << "seat " << avatar->seatNumber;
    }
    EXPECT_EQ(blue.biddingText->GetText(), "Total 120");
    EXPECT_FALSE(blue.trickBidText->GetGameObject().ActiveInHierarchy());
    // The floating +1 is under way between its marks, drawn over the felt below the panel.
    auto& effect = *blue.scoreVfxController.Get();
    const float y = effect.text->GetTransform().Position().y;
    EXPECT_GT(y, effect.startPositionRef->Position().y);
    EXPECT_LT(y, effect.endPositionRef->Position().y);
    EXPECT_FALSE(list.CommandsOf("ScoreText").empty());
}

INSTANTIATE_TEST_SUITE_P(PhoneAndReference, HudWidgetsScreenshot,
                         ::testing::Values(Runtime::Vector2{540, 960}, Runtime::Vector2{1080, 1920}));

}  // namespace
}  // namespace WidgetTests
