/*
 * Drives the loading overlay on a simulated stage and checks its fades, its turning ring and its
 * cycling centre icon. The fixture loads game data into a service container and registers the
 * templates; a test then instantiates one, calls Show or Hide or switches objects on and off, and
 * runs frames before it looks at the result. Time passes only when frames are run, so each check
 * sits at a chosen point of a fade or a pop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/support/RecordingDebug.h"
#include "foundation/support/ScopedServices.h"
#include "rules/data/GameData.h"
#include "rules/display/GenericDisplayDataProvider.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/rules/data/GameDataTestSupport.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/runtime/ui/UiTestSupport.h"
#include "ui/loading/LoadingTemplates.h"
#include "ui/loading/LoadingWidget.h"
#include "ui/loading/LoadingWidgetManager.h"
#include "ui/style/UiPalette.h"

namespace {

using Runtime::GameObject;
using Tarnwick::GenericDisplayData;
using Tarnwick::Spades::LoadingWidget;
using Tarnwick::Spades::LoadingWidgetManager;
namespace LoadingTemplates = Tarnwick::Spades::LoadingTemplates;
namespace UiPalette = Tarnwick::Spades::UiPalette;
using Suit = LoadingWidget::Suit;

constexpr const char* TwoTurnsId = "Test.TwoTurns";

// The game data holds the four suit rows as the shipped data does (no pictures), except the diamond,
// which has one.
class LoadingWidgetTest : public ::testing::Test {
protected:
    // The rows must be in the provider before Load, and the load must have ended before the data
    // becomes a service. EXPECT is used because the ASSERT macros return from the function, which
    // a constructor does not allow.
    LoadingWidgetTest() {
        auto provider = std::make_shared<Tarnwick::GenericDisplayDataProvider>();
        for (const char* row : {"loadingSpadeIcon", "loadingClubIcon", "loadingDiamondIcon", "loadingHeartIcon"}) {
            // row is a C string, so it is wrapped in std::string to compare the characters and not
            // two addresses.
            auto sprite = std::string(row) == "loadingDiamondIcon" ? diamondSprite : nullptr;
            provider->displayData.push_back(
                std::make_shared<GenericDisplayData>(GenericDisplayData{row, "", "", sprite}));
        }
        auto gameData = std::make_shared<Tarnwick::GameData>(debug);
        EXPECT_TRUE(GameDataTestSupport::RunToEnd(stage.loop, gameData->Load({provider})).Succeeded());
        services.container->AddService<Tarnwick::IGameData>(gameData);

        LoadingTemplates::RegisterLoadingTemplates(registry);
        registry.Register(TwoTurnsId, [](GameObject& root) {
            auto& widget = LoadingTemplates::BuildLoadingWidget(root);
            widget.loop = false;
            widget.numberOfLoops = 2;
        });
    }
    // The manager is reached through a static instance, so one left behind would still be there
    // for the next test. Destroy alone does not finish the removal; the frame after it does, while
    // the members are still alive.
    ~LoadingWidgetTest() override {
        if (auto* manager = LoadingWidgetManager::Instance()) Runtime::Destroy(manager->GetGameObject());
        stage.loop.RunFrames(1);
    }

    LoadingWidgetManager& MakeOverlay() {
        return *registry.Instantiate(LoadingTemplates::LoadingWidgetId).GetComponent<LoadingWidgetManager>();
    }
    // Tests also call this before Show, and the canvas is inactive while the overlay is hidden, so
    // the search must reach inactive objects. The result is dereferenced unchecked: the template
    // has to contain a widget.
    static LoadingWidget& WidgetOf(LoadingWidgetManager& manager) {
        return *manager.Canvas()->GetComponentInChildren<LoadingWidget>(true);
    }
    // Counts sixty frames to the second, so 0.25 is 15 frames and 3.2 is 192. Rounding keeps a
    // product just under a whole number from losing a frame.
    void RunSeconds(double seconds) { stage.loop.RunFrames(static_cast<int>(std::lround(seconds * 60))); }

    RuntimeTest::LogCapture log;
    UiTest::Stage stage{1080, 1920};
    TestSupport::ScopedServices services;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<const Runtime::Sprite> diamondSprite = Runtime::ShapeTextures::Circle(64);
    Runtime::TemplateRegistry registry;
};

// No frame runs between Show and Hide, yet the overlay must appear and then fade. The hide's end
// is bracketed: still spinning after 15 frames, over after 21.
TEST_F(LoadingWidgetTest, ShowThenHideInOneFrameSpinsUntilTheFadeHasEnded) {
    auto& manager = MakeOverlay();
    stage.loop.RunFrames(1);
    EXPECT_FALSE(manager.Canvas()->ActiveSelf());
    EXPECT_FALSE(manager.IsSpinning());

    manager.Show();
    manager.Hide();
    EXPECT_TRUE(manager.IsSpinning());
    EXPECT_TRUE(manager.Canvas()->ActiveSelf());
    RunSeconds(0.25);
    EXPECT_TRUE(manager.IsSpinning());
    EXPECT_TRUE(manager.Canvas()->ActiveSelf());
    RunSeconds(0.1);
    EXPECT_FALSE(manager.IsSpinning());
    EXPECT_FALSE(manager.Canvas()->ActiveSelf());
    EXPECT_EQ(manager.MainCanvasGroup()->Alpha(), 0);
}

TEST_F(LoadingWidgetTest, AShowDuringAFadingHideWins) {
    auto& manager = MakeOverlay();
    manager.Show();
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(manager.MainCanvasGroup()->Alpha(), 1);
    manager.Hide();
    // Nine frames are fewer than the 15 after which the test above still sees a hide running, so
    // the Show lands in mid-fade. The full second after it passes the point where that hide would
    // have ended.
    RunSeconds(0.15);
    manager.Show();
    RunSeconds(1);
    EXPECT_TRUE(manager.IsSpinning());
    EXPECT_TRUE(manager.Canvas()->ActiveSelf()) << "the earlier hide's end must not switch the overlay off";
    EXPECT_FLOAT_EQ(manager.MainCanvasGroup()->Alpha(), 1);
    EXPECT_TRUE(WidgetOf(manager).IsSpinning());

    // And a hide after a show still hides.
    manager.Hide();
    RunSeconds(0.5);
    EXPECT_FALSE(manager.IsSpinning());
    EXPECT_FALSE(manager.Canvas()->ActiveSelf());
}

TEST_F(LoadingWidgetTest, ThereIsOneManagerAndItStartsTransparent) {
    auto& first = MakeOverlay();
    first.Canvas()->SetActive(true);
    first.MainCanvasGroup()->SetAlpha(1);  // as a template might leave it
    GameObject& secondObject = registry.Instantiate(LoadingTemplates::LoadingWidgetId);
    // The plain reference must not be used once the frame has completed the destruction; the Ref
    // reads as empty instead.
    Runtime::Ref<GameObject> second(&secondObject);
    EXPECT_TRUE(secondObject.IsDestroyed());
    stage.loop.RunFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(LoadingWidgetManager::Instance(), &first);
    EXPECT_EQ(first.MainCanvasGroup()->Alpha(), 0);

    // The overlay draws above every layer.
    auto* canvas = first.Canvas()->GetComponent<Runtime::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortingLayerName(), "HandPointer");
}

TEST_F(LoadingWidgetTest, TheCentreCyclesSpadeDiamondClubHeartEveryThreeSeconds) {
    auto& manager = MakeOverlay();
    auto& widget = WidgetOf(manager);
    EXPECT_TRUE(widget.Images().empty()) << "looked up when first shown, not when made";
    EXPECT_EQ(widget.centerImage->GetTransform().LocalScale().x, 0) << "hidden until it pops";

    manager.Show();
    ASSERT_EQ(widget.Images().size(), 4u);
    struct Expected {
        Suit suit;
        const char* glyph;
        Runtime::Color color;
    };
    // The cycle differs from the order of the data rows, which list the club before the diamond.
    // The spade stands at both ends to check the wrap. The diamond expects an empty glyph because
    // its picture is drawn instead.
    const Expected order[] = {{Suit::Spade, "\u2660", UiPalette::SuitBlack},
                              {Suit::Diamond, "", UiPalette::SuitRed},
                              {Suit::Club, "\u2663", UiPalette::SuitBlack},
                              {Suit::Heart, "\u2665", UiPalette::SuitRed},
                              {Suit::Spade, "\u2660", UiPalette::SuitBlack}};
    RunSeconds(1.5);  // each check in the middle of its pop
    for (const Expected& e : order) {
        SCOPED_TRACE(static_cast<int>(e.suit));
        EXPECT_EQ(widget.CurrentSuit(), e.suit);
        EXPECT_EQ(widget.centerGlyph->GetText(), e.glyph);
        const bool drawn = e.suit == Suit::Diamond;  // the only row with a picture
        EXPECT_EQ(widget.centerImage->IsEnabled(), drawn);
        EXPECT_EQ(widget.centerImage->GetSprite() == diamondSprite, drawn);
        if (!drawn) {
            EXPECT_EQ(widget.centerGlyph->GetColor(), e.color);
        }
        EXPECT_NEAR(widget.centerImage->GetTransform().LocalScale().x, 1, 0.01f) << "fully popped in mid-cycle";
        RunSeconds(3);
    }
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(LoadingWidgetTest, DisablingStopsBothAnimationsAndTheOrderGoesOnWhereItStopped) {
    auto& manager = MakeOverlay();
    auto& widget = WidgetOf(manager);
    manager.Show();
    RunSeconds(4.5);  // the diamond's pop
    ASSERT_EQ(widget.CurrentSuit(), Suit::Diamond);
    const float angle = widget.rotatingImage->GetTransform().LocalEulerAngles().z;
    widget.GetGameObject().SetActive(false);
    EXPECT_FALSE(widget.IsSpinning());
    EXPECT_FALSE(widget.IsPopping());
    // Ten seconds would hold three whole pops, so an animation still running would have changed
    // the suit.
    RunSeconds(10);
    EXPECT_EQ(widget.CurrentSuit(), Suit::Diamond) << "a killed pop does not advance the icon";
    EXPECT_EQ(widget.rotatingImage->GetTransform().LocalEulerAngles().z, angle);
    const float scale = widget.centerImage->GetTransform().LocalScale().x;

    widget.GetGameObject().SetActive(true);
    EXPECT_EQ(widget.centerImage->GetTransform().LocalScale().x, scale) << "it goes on from the scale it kept";
    // Long enough to finish one three-second pop but not two, so the suit moves on exactly one
    // place.
    RunSeconds(3.2);
    EXPECT_EQ(widget.CurrentSuit(), Suit::Club);
}

TEST_F(LoadingWidgetTest, WithoutLoopTheRingMakesItsTurnsAndStops) {
    auto& canvas = stage.MakeCanvas();
    auto& widget = *registry.Instantiate(TwoTurnsId, &canvas.GetGameObject()).GetComponent<LoadingWidget>();
    auto& ring = widget.rotatingImage->GetTransform();
    float turned = 0;
    float last = ring.LocalEulerAngles().z;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        stage.loop.RunFrames(1);
        const float now = ring.LocalEulerAngles().z;
        // Folds the step into -180 to 180: going from 5 to 355 gives 350, which becomes -10. It
        // holds as long as the ring turns less than half a circle in a frame.
        turned += std::remainder(now - last, 360.0f);  // the angle is kept in 0..360
        last = now;
    }
    EXPECT_NEAR(turned, -720, 0.5f) << "two clockwise turns";
    EXPECT_FALSE(widget.IsSpinning());
    EXPECT_TRUE(widget.IsPopping()) << "the centre goes on";
}

TEST_F(LoadingWidgetTest, MissingRowsAreLoggedAndTheirSuitsDrawnAsGlyphs) {
    // This GameData was never loaded and so has no rows. It takes the place of the fixture's
    // before the overlay is made, as the four errors below confirm.
    services.container->AddService<Tarnwick::IGameData>(std::make_shared<Tarnwick::GameData>(debug));
    auto& manager = MakeOverlay();
    auto& widget = WidgetOf(manager);
    EXPECT_TRUE(debug->Errors().empty()) << "nothing is looked up before the widget shows";
    manager.Show();
    ASSERT_EQ(widget.Images().size(), 4u);
    EXPECT_EQ(debug->Errors().size(), 4u) << "one miss a row";
    EXPECT_EQ(widget.centerGlyph->GetText(), "\u2660");
    EXPECT_FALSE(widget.centerImage->IsEnabled());
}

}  // namespace
