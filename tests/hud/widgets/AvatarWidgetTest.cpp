/*
 * Exercises the avatar badge seat by seat: how it opens for a nil bid, closes again, slides off
 * the screen, flies its icon to a score panel and answers taps. Each test builds its own
 * WidgetWorld, makes avatars by seat number, calls the widget and then advances the world's time
 * before it reads sizes, alpha and positions. The amount of time advanced is part of each check,
 * because it tells a change made at once from one made by a tween or after a delay. Failures the
 * widget reports are read back from the world's error log. A last test, apart from the badge,
 * checks the conversion of a screen point into canvas coordinates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/IFtueService.h"
#include "hud/widgets/CanvasExtensions.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/RectTransform.h"
#include "tests/hud/widgets/WidgetTestSupport.h"
#include "ui/markers/PositionMarkers.h"

namespace WidgetTests {
namespace {

// Matches on a substring, so a test pins only the telling part of a log line and not its full
// wording. An empty log gives false.
bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Overrides the onboarding answer alone; the rest of the service's answers stay those of
// NoFtueService.
class OnboardingFtue final : public Tarnwick::NoFtueService {
public:
    bool IsFtueOnboardingActive() override { return true; }
};

// The badge's extent along the side it opens to.
float Opening(const AvatarWidget& widget) {
    // The badge grows along y when vertical and along x otherwise, so one set of expected numbers
    // (150 closed, 300 open) serves each seat.
    const auto size = widget.widgetRectTransform->SizeDelta();
    return widget.widgetOrientation == AvatarWidgetOrientation::Vertical ? size.y : size.x;
}
float IconAlpha(const AvatarWidget& widget) { return widget.widgetIconCanvasGroup->Alpha(); }

// The parameter is the seat number, passed straight to MakeAvatar.
class AvatarWidgets : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(AvatarWidgets, ANilOpensTheBadgeWithItsIconAndAWinClosesIt) {
    WidgetWorld world;
    auto& widget = world.MakeAvatar(GetParam());
    EXPECT_FLOAT_EQ(Opening(widget), 150);
    EXPECT_FLOAT_EQ(IconAlpha(widget), 0);

    widget.SetAsNilBid();
    EXPECT_EQ(widget.widgetIconImage->GetSprite(), widget.nilBid);
    // At 0.1 s the extent must lie strictly between 150 and 300, which proves a tween and not a
    // jump. At 0.25 s in total it must have arrived.
    world.Seconds(0.1);
    EXPECT_GT(Opening(widget), 150);
    EXPECT_LT(Opening(widget), 300);
    world.Seconds(0.15);
    EXPECT_FLOAT_EQ(Opening(widget), 300);
    EXPECT_FLOAT_EQ(IconAlpha(widget), 1);
    EXPECT_FLOAT_EQ(widget.widgetIcon->LocalScale().x, 1);
    EXPECT_TRUE(widget.IsCurrentlyOpen());

    widget.NilBidWin();
    EXPECT_FLOAT_EQ(IconAlpha(widget), 0);  // at once, before the badge closes
    world.Seconds(0.25);
    EXPECT_FLOAT_EQ(Opening(widget), 150);
    EXPECT_FALSE(widget.IsCurrentlyOpen());
}

TEST_P(AvatarWidgets, ABrokenNilLosesItsIconAtOnceAndClosesLater) {
    WidgetWorld world;
    auto& widget = world.MakeAvatar(GetParam());
    // No time passes between this call and the checks below, so the open size and the visible icon
    // must be set inside the call itself.
    widget.SetAsNilBidNoAnimation();
    EXPECT_FLOAT_EQ(Opening(widget), 300);
    EXPECT_FLOAT_EQ(IconAlpha(widget), 1);
    widget.NilBidBust();
    EXPECT_FLOAT_EQ(IconAlpha(widget), 0);
    // The badge is still at its full 300 after 0.7 s and closed at 1.1 s, so the closing has to
    // start after a wait. A win, by contrast, is closed within 0.25 s.
    world.Seconds(0.7);
    EXPECT_FLOAT_EQ(Opening(widget), 300);
    world.Seconds(0.4);
    EXPECT_FLOAT_EQ(Opening(widget), 150);
}

TEST_P(AvatarWidgets, HideTwiceThenShowOnceComesBackToTheStart) {
    WidgetWorld world;
    auto& widget = world.MakeAvatar(GetParam());
    // Taken before the first Hide, as the avatar's position no longer tells where it started once
    // it has moved.
    const float start = widget.GetTransform().LocalPosition().x;
    const float marker = world.offScreen->leftMarker->LocalPosition().x;
    // Guards the arithmetic below: with a marker near zero, the hidden and the shown position
    // would hardly differ and the test would prove little.
    ASSERT_LT(marker, -1000);
    widget.Hide();
    // The second call must neither move the avatar a further marker's width nor remember the
    // hidden place as the start. Either slip would show up below, in the expected hidden position
    // or in the one after Show.
    widget.Hide();
    world.Seconds(0.3);
    // The marker's x is negative, so adding it moves left and subtracting it moves right by the
    // same distance. With a start of 100 and a marker of -1200, the avatar ends at -1100 or at
    // 1300.
    const float expected =
        widget.hideShowDirection == HideDirection::Left ? start + marker : start - marker;
    EXPECT_FLOAT_EQ(widget.GetTransform().LocalPosition().x, expected);
    EXPECT_TRUE(widget.IsAvatarOffScreen());
    widget.Show();
    world.Seconds(0.3);
    EXPECT_FLOAT_EQ(widget.GetTransform().LocalPosition().x, start);
    // Showing an avatar that is already in place must not shift it again.
    widget.Show();
    world.Seconds(0.3);
    EXPECT_FLOAT_EQ(widget.GetTransform().LocalPosition().x, start);
}

INSTANTIATE_TEST_SUITE_P(EverySeat, AvatarWidgets, ::testing::Values(0, 1, 2, 3));

TEST(AvatarWidget, ASeatThatHasNotBidStaysClosedAndAResumedNilShowsAtOnce) {
    WidgetWorld world;
    auto& partner = world.MakeAvatar(2);
    auto& left = world.MakeAvatar(1);
    // As a resumed game sets them: seat 2 bid nil and took nothing, seat 1 has taken tricks.
    partner.SetAsNilBidNoAnimation();
    // This badge was never opened. The 0.3 s below leave time for a closing tween to run, and the
    // badge must still end at 150 and not below it.
    left.CloseWidget();
    // A single frame is all the resumed nil gets, so an opening that took time would fail here.
    world.loop.RunFrames(1);
    EXPECT_FLOAT_EQ(Opening(partner), 300);
    EXPECT_FLOAT_EQ(IconAlpha(partner), 1);
    world.Seconds(0.3);
    EXPECT_FLOAT_EQ(Opening(left), 150);
    EXPECT_FLOAT_EQ(IconAlpha(left), 0);
}

TEST(AvatarWidget, TheBadgeLaysOutPictureAndIconForItsOrientation) {
    WidgetWorld world;
    auto& sideways = world.MakeAvatar(0);
    auto& upwards = world.MakeAvatar(1);
    // The sideways badge ties the picture to its left edge and the icon to its right edge. The
    // picture's 75 is half the closed extent of 150, so it keeps its place while the badge widens,
    // and the icon stays 90 in from the moving edge.
    EXPECT_EQ(sideways.avatarRectTransform->AnchorMin(), (Runtime::Vector2{0, 0.5f}));
    EXPECT_EQ(sideways.avatarRectTransform->AnchoredPosition(), (Runtime::Vector2{75, -6}));
    EXPECT_EQ(sideways.widgetIcon->AnchorMin(), (Runtime::Vector2{1, 0.5f}));
    EXPECT_EQ(sideways.widgetIcon->AnchoredPosition(), (Runtime::Vector2{-90, 0}));
    // The upright badge does the same along y: the picture hangs on the bottom edge and the icon
    // sits 90 below the top edge.
    EXPECT_EQ(upwards.avatarRectTransform->AnchorMin(), (Runtime::Vector2{0.5f, 0}));
    EXPECT_EQ(upwards.avatarRectTransform->AnchoredPosition(), (Runtime::Vector2{0, 69}));
    EXPECT_EQ(upwards.widgetIcon->AnchorMax(), (Runtime::Vector2{0.5f, 1}));
    EXPECT_EQ(upwards.widgetIcon->AnchoredPosition(), (Runtime::Vector2{0, -90}));
}

TEST(AvatarWidget, WithoutTheOffScreenMarkersHidingIsLoggedAndTheAvatarStays) {
    WidgetWorld world;
    auto& widget = world.MakeAvatar(3);
    Runtime::Destroy(world.offScreen->GetGameObject());
    // Gives the destruction a frame to take effect before Hide looks for the markers.
    world.loop.RunFrames(1);
    const float start = widget.GetTransform().LocalPosition().x;
    widget.Hide();
    world.Seconds(0.3);
    EXPECT_FLOAT_EQ(widget.GetTransform().LocalPosition().x, start);
    // The flag must follow what really happened: a Hide that could not move the avatar must not
    // leave it marked as hidden.
    EXPECT_FALSE(widget.IsAvatarOffScreen());
    EXPECT_TRUE(Contains(world.Errors(), "off-screen"));
}

TEST(AvatarWidget, AnOpponentsNilWinFliesTheIconToTheirScoreAndResetsIt) {
    WidgetWorld world;
    auto& markersObject = Runtime::GameObject::Create("Markers", world.canvas);
    auto& markers = markersObject.AddComponent<Tarnwick::PositionMarkers>();
    auto& red = world.MakeTeam(false);
    // The flight's destination comes from this marker, so it has to be set before the win is
    // played.
    markers.opponentTeamScoreRectTransform = &red.GetTransform();
    auto& widget = world.MakeAvatar(3);
    widget.SetAsNilBidNoAnimation();
    widget.OpponentNilBidWin();
    world.Seconds(0.9);
    EXPECT_FLOAT_EQ(Opening(widget), 300);  // the flight waits a second, closing as it sets off
    world.Seconds(0.4);
    EXPECT_LT(Opening(widget), 300);
    world.Seconds(0.3);
    const Runtime::Vector2 anchored = red.GetTransform().AnchoredPosition();
    // The expected landing point is the panel's anchored position read as a point in the panel's
    // own local space and then turned into world space.
    const Runtime::Vector3 target = red.GetTransform().TransformPoint({anchored.x, anchored.y, 0});
    world.Seconds(0.05);
    EXPECT_NEAR(widget.widgetIcon->Position().x, target.x, 2);
    EXPECT_NEAR(widget.widgetIcon->Position().y, target.y, 2);
    world.Seconds(0.4);
    // After landing, the icon is hidden and back at the scale, place and size it has in an upright
    // badge, ready for the next nil.
    EXPECT_FLOAT_EQ(IconAlpha(widget), 0);
    EXPECT_FLOAT_EQ(widget.widgetIcon->LocalScale().x, 1);
    EXPECT_EQ(widget.widgetIcon->AnchoredPosition(), (Runtime::Vector2{0, -90}));
    EXPECT_EQ(widget.widgetIcon->SizeDelta(), (Runtime::Vector2{130, 130}));
}

struct TapCase {
    const char* name;
    AvatarWidget::TapSettings settings;
    std::vector<bool> interactableBySeat;
};

TEST(AvatarWidgetTaps, RemoteSettingsDecideWhichSeatsReact) {
    // The settings are positional. As the rows show, the first flag switches the selector on, the
    // next three choose opponents, partner and player for it, and the fifth opens the profile from
    // seat 0. The three seat flags have no effect without the first, which the last row checks.
    const std::vector<TapCase> cases{
        {"all off", {}, {false, false, false, false}},
        {"profile only", {false, false, false, false, true}, {true, false, false, false}},
        {"selector without seats", {true, false, false, false, false}, {false, false, false, false}},
        {"selector for opponents", {true, true, false, false, false}, {false, true, false, true}},
        {"selector for the partner", {true, false, true, false, false}, {false, false, true, false}},
        {"selector for the player", {true, false, false, true, false}, {true, false, false, false}},
        {"player seat switch without the selector", {false, true, true, true, false}, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row keeps the avatars of one row out of the next.
        WidgetWorld world;
        for (std::int32_t seat = 0; seat < 4; ++seat)
            EXPECT_EQ(world.MakeAvatar(seat, c.settings).avatarButton->Interactable(),
                      c.interactableBySeat[static_cast<std::size_t>(seat)])
                << "seat " << seat;
    }
}

TEST(AvatarWidgetTaps, ThePlayersTapOpensTheProfileOrThePickerButNothingDuringOnboarding) {
    struct Case {
        AvatarWidget::TapSettings settings;
        bool onboarding;
        const char* asked;  // no popup manager here: what the tap asked for is logged
    };
    for (const Case& c : {Case{{false, false, false, false, true}, false, "player profile"},
                          Case{{true, false, false, true, false}, false, "avatar picker"},
                          Case{{false, false, false, false, true}, true, nullptr}}) {
        WidgetWorld world;
        // Registered before the avatar is made, so the widget finds it whether it asks on creation
        // or on the tap.
        if (c.onboarding) world.services->AddService<Tarnwick::IFtueService>(std::make_shared<OnboardingFtue>());
        auto& widget = world.MakeAvatar(0, c.settings);
        // Drops whatever making the avatar logged, so what is found below comes from the tap. The
        // onboarding case depends on this, as it demands an empty log.
        world.ClearLog();
        widget.avatarButton->Click();
        if (c.asked) {
            EXPECT_TRUE(Contains(world.Errors(), c.asked)) << c.asked;
        } else {
            EXPECT_TRUE(world.Errors().empty());
        }
    }
}

}  // namespace
}  // namespace WidgetTests

namespace WidgetTests {
namespace {

TEST(CanvasExtensions, AWorldPointLandsInTheCanvasRectangleWithNoDepth) {
    WidgetWorld world;
    // Half of 1080 by 1920, so one screen pixel is two canvas units. The screen corner (540, 960)
    // is 270 and 480 pixels from the centre, which gives the (540, 960) expected below.
    Runtime::Screen::SetSize(540, 960);
    world.loop.RunFrames(1);
    auto& canvas = *world.canvas->GetComponent<Runtime::Canvas>();
    // The screen's centre is the canvas rectangle's centre, at whatever scale the window has.
    const Runtime::Vector3 centre = Tarnwick::Spades::CanvasExtensions::WorldToCanvasPosition(canvas, {270, 480, 7});
    EXPECT_NEAR(centre.x, 0, 0.5);
    EXPECT_NEAR(centre.y, 0, 0.5);
    // The point went in with a depth of 7, so the zero shows that depth is dropped and not carried
    // over.
    EXPECT_EQ(centre.z, 0);
    const Runtime::Vector3 corner = Tarnwick::Spades::CanvasExtensions::WorldToCanvasPosition(canvas, {540, 960, 0});
    EXPECT_NEAR(corner.x, 540, 0.5);
    EXPECT_NEAR(corner.y, 960, 0.5);
}

}  // namespace
}  // namespace WidgetTests
