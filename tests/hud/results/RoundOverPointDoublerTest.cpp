/*
 * Opens the round-over popup in a simulated ResultsWorld and checks the point-doubler row that
 * comes with it, from which pieces show to where their pixels land. A test first settles the
 * condition answers through Choose, then calls Open, then moves time on with world.Seconds before
 * it reads animated values. Taps and game events travel as notifications, so the tests observe one
 * and post the others themselves. Part looks up the row's pieces by name, and the picture tests
 * read world corners directly as window pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/powerups/PointDoublerButtonController.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "table/layout/LayersManager.h"
#include "table/powerups/TimedMultiplierButton.h"
#include "ui/toasts/GenericToastPopup.h"
#include "tests/hud/results/ResultsTestSupport.h"

namespace ResultsTests {
namespace {

using Doubler = PointDoublerButtonController;

// The two switches are independent: multiplier picks the version even while unlocked is false,
// which lets a test show that the lock wins.
struct Offer {
    bool unlocked;
    bool multiplier;
};

// Replaces the whole set of answers. The two version conditions are filled as opposites, so
// exactly one of them holds: {true, false} gives unlocked yes, boost yes, multiplier no.
void Choose(ResultsWorld& world, Offer offer) {
    world.conditions->answers = {{Doubler::UnlockedCondition, offer.unlocked},
                                 {Doubler::BoostVersionCondition, !offer.multiplier},
                                 {Doubler::MultiplierVersionCondition, offer.multiplier}};
}

// Feeds the model before showing the popup. It throws when the popup is missing because the ASSERT
// macros need a void function and this one returns a reference; the test framework reports the
// exception as a failure.
RoundOverPopup& Open(ResultsWorld& world) {
    world.model->player = {.bids = 4, .tricks = 4, .roundScore = 40, .previousTotalScore = 120};
    world.model->opponents = {.bids = 5, .tricks = 9, .roundScore = 54, .previousTotalScore = 200, .roundBags = 4};
    world.Show(std::string(RoundOverPopup::PopupId), RoundContext(2));
    auto* popup = world.Find<RoundOverPopup>();
    if (!popup) throw std::runtime_error("the round-over popup did not open");
    return *popup;
}

// Searches the row's direct children, not deeper levels, and returns the first one with the name.
// A renamed or moved piece ends the test with its name in the message instead of a null
// dereference.
Runtime::GameObject& Part(Doubler& doubler, const char* name) {
    const Runtime::RectTransform& row = doubler.GetTransform();
    for (std::size_t index = 0; index < row.ChildCount(); ++index)
        if (row.GetChild(index).GetGameObject().Name() == name) return row.GetChild(index).GetGameObject();
    throw std::runtime_error(std::string("the doubler's row has no ") + name);
}

// Corners 0 and 2 are diagonal opposites, so their midpoint is the middle of the object wherever
// its pivot lies.
Runtime::Vector3 Centre(Runtime::GameObject& object) {
    const auto corners = object.GetTransform().WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

// An object can be active and still invisible through an alpha of 0, so both are checked. The
// alpha test covers the object's own group and not those of its parents.
bool Shown(Runtime::GameObject& object) {
    if (!object.ActiveInHierarchy()) return false;
    const auto* group = object.GetComponent<Runtime::CanvasGroup>();
    return !group || group->Alpha() > 0;
}

// The offer is the popup's for players who have the doubler; its version decides what sits beside the button.
TEST(RoundOverPointDoubler, TheOfferShowsWhenUnlockedWithTheMultiplierOfItsVersion) {
    struct Case {
        const char* name;
        Offer offer;
        bool button;
        bool badge;
        bool countdown;
    };
    // The locked case asks for the multiplier version and still expects nothing to show, so the
    // version alone must not bring up the countdown.
    for (const Case& c : {Case{"locked", {false, true}, false, false, false},
                          Case{"boost", {true, false}, true, true, false},
                          Case{"multiplier", {true, true}, true, false, true}}) {
        SCOPED_TRACE(c.name);
        ResultsWorld world;
        Choose(world, c.offer);
        Open(world);
        Doubler* doubler = world.Find<Doubler>();
        ASSERT_NE(doubler, nullptr);
        EXPECT_EQ(Shown(Part(*doubler, "PointDoublerButton")), c.button);
        EXPECT_EQ(Shown(Part(*doubler, "StaticMultiplier")), c.badge);
        EXPECT_EQ(Shown(Part(*doubler, "MultiplierCountdown")), c.countdown);
        // The message is evaluated when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
    }
}

// A tap in the multiplier version asks for the countdown's multiplier; the library's execute notification
// then plays the lightning, which counts the round's points up to the model's doubled figure.
TEST(RoundOverPointDoubler, ATapAsksForTheOfferAndTheExecuteCountsTheRoundPointsUp) {
    ResultsWorld world;
    Choose(world, {true, true});
    auto& popup = Open(world);
    std::vector<Tarnwick::ContextPtr> requests;
    Tarnwick::NotificationManager::AddObserver(Doubler::PressedNotification, [&](const Tarnwick::NotificationPtr& n) {
        requests.push_back(n->data);
    });
    Doubler* doubler = world.Find<Doubler>();
    ASSERT_NE(doubler, nullptr);
    doubler->_button->Click();
    // No frame runs between the click and this check, so the request has to be posted within the
    // click itself. It is an ASSERT because the next line indexes the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FLOAT_EQ(requests[0]->Get(Doubler::MultiplierKey).ConvertTo<float>(Doubler::MultiplierKey), 3.0f);
    world.Seconds(4);  // the totals have counted up

    // The model gets its figure before the post, ready for the handler: 40 round points times the
    // requested 3 make 120.
    world.model->player.boostedRoundScore = 120;
    Tarnwick::NotificationManager::Post(nullptr, Doubler::ExecuteNotification);
    world.Seconds(2);
    EXPECT_EQ(popup.leftValueTexts[RoundOverPopup::RoundPoints]->GetText(), "120");
    // Scale is tested here because Shown looks at activity and alpha and would miss a button that
    // has shrunk to nothing.
    EXPECT_FALSE(Part(*doubler, "PointDoublerButton").GetTransform().LocalScale().x > 0);
    EXPECT_FALSE(doubler->_timedMultiplierButton->GetTransform().LocalScale().x > 0);
}

// --- Pictures ---

// The first-use tutorial: the next-round button goes, a hand points at the doubler from below and the toast
// explains it, all on screen; the board's answer brings the next-round button back.
TEST(RoundOverPointDoublerScreenshot, TheTutorialPointsAtTheButtonWithItsToastOnScreen) {
    ResultsWorld world;
    auto& layers = Runtime::GameObject::Create("Layers", world.root);
    layers.AddComponent<LayersManager>();
    // The conditions say locked, so the pointer and toast that follow come from the onboarding
    // notification and not from an offer that was already open.
    Choose(world, {false, true});
    auto& popup = Open(world);
    Tarnwick::NotificationManager::Post(nullptr, Doubler::OnboardNotification);
    world.Seconds(1.2);
    world.Picture("round-over-doubler-tutorial.png");
    Doubler* doubler = world.Find<Doubler>();
    ASSERT_NE(doubler, nullptr);
    ASSERT_NE(doubler->TutorialPointer(), nullptr);
    EXPECT_FLOAT_EQ(popup.ctaButton->GetTransform().LocalScale().x, 0);
    const auto hand = doubler->TutorialPointer()->PointerTransform()->WorldCorners();
    const auto button = Part(*doubler, "PointDoublerButton").GetTransform().WorldCorners();
    EXPECT_LT(hand[2].y, button[2].y) << "the hand comes from below";
    EXPECT_GE(hand[0].y, 0);
    GenericToastPopup* toast = doubler->_pointDoublerToastController.Get();
    // The pointer is tested first, so a missing toast fails the check without being dereferenced.
    ASSERT_TRUE(toast && toast->IsShown());
    const auto toastCorners = toast->GetTransform().WorldCorners();
    EXPECT_LE(toastCorners[2].y, 1920);
    // World y grows upwards: the toast's lower edge has to be higher than the panel's upper edge.
    EXPECT_GT(toastCorners[0].y, popup.popupParent->GetTransform().WorldCorners()[2].y) << "above the panel";

    Tarnwick::NotificationManager::Post(nullptr, Doubler::UsedNotification);
    world.Seconds(0.5);
    EXPECT_FLOAT_EQ(popup.ctaButton->GetTransform().LocalScale().x, 1);
    EXPECT_TRUE(popup.ctaButtonComponent->IsInteractable());
    // The pointer must be gone altogether, not just hidden.
    EXPECT_EQ(doubler->TutorialPointer(), nullptr);
}

// World units are window pixels here, so a position needs no conversion; the casts drop the
// fraction, and x 539.7 reads pixel column 539.
Runtime::Color At(const Runtime::Texture& image, Runtime::Vector3 world) {
    return Runtime::Screenshot::PixelAt(image, static_cast<int>(world.x), static_cast<int>(world.y));
}

// The row hangs under the panel, inside the screen, in both forms and window sizes: a gold button with
// the dark x2 badge, or with the green countdown ring around its multiplier.
TEST(RoundOverPointDoublerScreenshot, BothVersionsDrawUnderThePanelAtPhoneSize) {
    struct Case {
        const char* picture;
        bool multiplier;
        bool expanded;
        int width;
        int height;
    };
    for (const Case& c : {Case{"round-over-doubler-boost.png", false, false, 1080, 1920},
                          Case{"round-over-doubler-multiplier.png", true, false, 1080, 1920},
                          Case{"round-over-doubler-multiplier-expanded-540.png", true, true, 540, 960},
                          Case{"round-over-doubler-boost-expanded-540.png", false, true, 540, 960}}) {
        SCOPED_TRACE(c.picture);
        ResultsWorld world;
        Choose(world, {true, c.multiplier});
        // The form and the window size are both set before Open, so the popup is built for them
        // from its first layout.
        world.store->SetInt(RoundOverPopup::ExpandedPrefsKey, c.expanded ? 1 : 0);
        Runtime::Screen::SetSize(c.width, c.height);
        auto& popup = Open(world);
        world.Seconds(0.5);
        world.Picture(c.picture);
        const auto image = Runtime::Screenshot::Render(Runtime::UiSystem::Current().GetDrawList());
        ASSERT_TRUE(image);
        Doubler* doubler = world.Find<Doubler>();
        ASSERT_NE(doubler, nullptr);

        const auto panel = popup.popupParent->GetTransform().WorldCorners();
        const auto row = doubler->GetTransform().WorldCorners();
        EXPECT_LT(row[2].y, panel[0].y) << "under the panel";
        EXPECT_GE(row[0].y, 0) << "inside the screen";
        EXPECT_GE(row[0].x, 0);
        EXPECT_LE(row[2].x, c.width);

        Runtime::GameObject& button = Part(*doubler, "PointDoublerButton");
        // Near the top edge, clear of the caption.
        const float scale = static_cast<float>(c.width) / 1080.0f;
        // GetRect gives unscaled units while the image is in pixels, hence the scale: 0.5 for the
        // 540 window. Going up 0.4 of the height from the centre stops four fifths of the way to
        // the top edge; a height of 200 would give 40 pixels there.
        const float up = button.GetTransform().GetRect().height * 0.4f * scale;
        const Runtime::Color gold = At(*image, Centre(button) + Runtime::Vector3(0, up, 0));
        // Bounds on the channels instead of one exact colour leave room for shading and gradients.
        EXPECT_GT(gold.r, 0.8f);
        EXPECT_GT(gold.g, 0.6f);
        EXPECT_LT(gold.b, 0.3f);
        // The caption is one line at a readable size.
        auto* caption = button.GetComponentInChildren<Runtime::Text>();
        ASSERT_NE(caption, nullptr);
        // The minimum of 28 is the same for both window sizes.
        EXPECT_GE(caption->RenderedFontSize(), 28);

        Runtime::GameObject& side = Part(*doubler, c.multiplier ? "MultiplierCountdown" : "StaticMultiplier");
        // 0.45 of the width is nine tenths of the way from the centre to the left edge, which
        // lands on the ring or the badge's rim and misses the number in the middle.
        const float radius = side.GetTransform().GetRect().width * 0.45f * scale;
        const Runtime::Color ring = At(*image, Centre(side) + Runtime::Vector3(-radius, 0, 0));
        // The ring is judged by green exceeding red, the badge by the sum of its channels: below
        // 1.0 out of a possible 3.0 counts as dark.
        if (c.multiplier)
            EXPECT_GT(ring.g, ring.r) << "the countdown's green ring";
        else
            EXPECT_LT(ring.r + ring.g + ring.b, 1.0f) << "the dark x2 badge";
    }
}

}  // namespace
}  // namespace ResultsTests
