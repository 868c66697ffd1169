/*
 * Follows a HighlightedElement as it lifts its object onto the "Tutorial" sorting layer and later
 * puts it back. Once placed, the element works across several frames: it settles its id, gives the
 * object a canvas or borrows the one it finds, and then marks itself highlighted. The tests step
 * the loop by exact frame counts and look at the canvas, the flag and the raycast order between
 * steps, so a change in the element's waits shows up here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "content/tutorial/pointer/HighlightedElement.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/SortingLayers.h"
#include "runtime/ui/UiSystem.h"
#include "tests/table/cards/CardTestSupport.h"

namespace HighlightedElementTests {
namespace {

using CardTests::CardWorld;
using Tarnwick::Spades::CardController;
using Tarnwick::Spades::HighlightedElement;

// The id is written before the caller runs a frame, so it is in place when the element's delayed
// work begins.
HighlightedElement& Place(Runtime::GameObject& object, const std::string& id) {
    auto& element = object.AddComponent<HighlightedElement>();
    element.highlitedelementID = id;
    return element;
}

// Climbs from the object through its parents. The object counts as within itself, and reaching the
// top without meeting root gives false.
bool Within(const Runtime::GameObject& object, const Runtime::GameObject& root) {
    for (const Runtime::RectTransform* t = &object.GetTransform(); t; t = t->Parent())
        if (t == &root.GetTransform()) return true;
    return false;
}

// A destroyed canvas may still be found on the object, so it is reported as none.
Runtime::Canvas* CanvasOf(const Runtime::GameObject& object) {
    auto* canvas = object.GetComponent<Runtime::Canvas>();
    return canvas && !canvas->IsDestroyed() ? canvas : nullptr;
}

// The layer sits above every popup and below the pointer's dim and hands.
TEST(HighlightedElement, TheTutorialLayerIsBetweenThePopupsAndThePointer) {
    // The checks below need a real index to compare with. They demand direct neighbours, so adding
    // a layer on either side of the tutorial one breaks this test.
    const int tutorial = Runtime::SortingLayers::IndexOf(HighlightedElement::tutorialLayoutName);
    ASSERT_GE(tutorial, 0);
    EXPECT_EQ(tutorial, Runtime::SortingLayers::IndexOf("PriorityPopupsVFX") + 1);
    EXPECT_EQ(tutorial + 1, Runtime::SortingLayers::IndexOf("HandPointer"));
}

// A frame after it starts the element lifts itself at order 0; the id "Card" on a card view names the
// card. Over a popup and under the pointer's dim, it is drawn and touched between the two.
TEST(HighlightedElement, ItLiftsItselfAFrameAfterItStartsAndACardIsNamedForItsCard) {
    // "Card" gains the card's name when placed on a card view, so on the queen of spades it ends
    // as "Card_QS". It stays as it is on a plain object, and an id that is already complete is not
    // extended twice.
    const struct {
        const char* id;
        bool onCard;
        const char* endsAs;
    } cases[] = {
        {"Card", true, "Card_QS"},
        {"Card", false, "Card"},
        {"Card_QS", true, "Card_QS"},
        {"ActionPlaceBid", false, "ActionPlaceBid"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.id) + (each.onCard ? " on a card" : " on a plain object"));
        CardWorld world;
        Runtime::GameObject* object = nullptr;
        if (each.onCard) {
            object = &world.MakeCard(CardWorld::FaceUp("QS")).GetGameObject();
        } else {
            object = &Runtime::GameObject::Create("Button", world.table);
            // The plain object needs a size and an image so that the raycast has something to hit.
            object->GetTransform().SetSizeDelta({300, 120});
            object->AddComponent<Runtime::Image>();
        }
        auto& popupCanvas = Runtime::GameObject::Create("PopupCanvas").AddComponent<Runtime::Canvas>();
        popupCanvas.SetSortingLayerName("PriorityPopupsVFX");
        // The popup's order of 50 is far above the element's 0, so the element can come out in
        // front only because its layer ranks higher.
        popupCanvas.SetSortingOrder(50);
        auto& popup = Runtime::GameObject::Create("Popup", &popupCanvas.GetGameObject());
        popup.GetTransform().StretchToParent();
        // The popup and the dim each fill their canvas, so a ray through the element's centre
        // meets them too.
        popup.AddComponent<Runtime::Image>();
        auto& dimCanvas = Runtime::GameObject::Create("DimCanvas").AddComponent<Runtime::Canvas>();
        dimCanvas.SetSortingLayerName("HandPointer");
        auto& dim = Runtime::GameObject::Create("Dim", &dimCanvas.GetGameObject());
        dim.GetTransform().StretchToParent();
        dim.AddComponent<Runtime::Image>();

        auto& element = Place(*object, each.id);
        world.loop.RunFrames(1);
        EXPECT_FALSE(element.isHighlighted) << "it waits a frame";
        world.loop.RunFrames(3);
        EXPECT_EQ(element.highlitedelementID, each.endsAs);
        EXPECT_TRUE(element.isHighlighted);
        Runtime::Canvas* canvas = CanvasOf(*object);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->SortingLayerName(), "Tutorial");
        EXPECT_EQ(canvas->SortingOrder(), 0);
        EXPECT_TRUE(canvas->OverrideSorting());

        // Corners 0 and 2 are diagonal opposites, so their average is the centre: (0, 0) and (300,
        // 120) give (150, 60).
        const auto corners = object->GetTransform().WorldCorners();
        const Runtime::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        std::vector<std::string> order;
        for (const auto& hit : Runtime::UiSystem::Current().RaycastAll(centre)) {
            // A card may be hit through several of its children. They are all renamed "element"
            // and neighbouring repeats are merged, leaving one entry per layer in front-to-back
            // order.
            const std::string name = Within(*hit.gameObject, *object) ? "element" : hit.gameObject->Name();
            if (order.empty() || order.back() != name) order.push_back(name);
        }
        const auto at = [&order](const char* name) {
            return std::find(order.begin(), order.end(), name) - order.begin();
        };
        // A name that was not hit gets the position order.size(). The element is checked for that
        // first, since the comparisons below mean nothing without it.
        ASSERT_LT(at("element"), static_cast<long>(order.size())) << "the element takes touches with its canvas alone";
        EXPECT_LT(at("Dim"), at("element"));
        EXPECT_LT(at("element"), at("Popup"));
    }
}

// Asked by id, only its own id lifts it, at the order asked; false puts it back: the canvas it gave is
// taken away, and a canvas it found keeps its own layer, order and override.
TEST(HighlightedElement, ItAnswersOnlyItsOwnIdAndReturnsToWhatItWas) {
    // Runs once on an object without a canvas and once on one with its own, because putting back
    // means removal in the first case and restoring in the second.
    for (const bool ownCanvas : {false, true}) {
        SCOPED_TRACE(ownCanvas ? "a canvas of its own" : "no canvas");
        CardWorld world;
        auto& object = Runtime::GameObject::Create("ActionHint", world.table);
        if (ownCanvas) {
            auto& own = object.AddComponent<Runtime::Canvas>();
            own.SetSortingLayerName("Window");
            own.SetSortingOrder(3);
        }
        auto& element = Place(object, "ActionHint");
        // Four frames are enough for the element to start and finish its first lift, at order 0.
        world.loop.RunFrames(4);
        ASSERT_TRUE(element.isHighlighted);

        element.SetHighlightObject(true, "ActionOther", 5);
        world.loop.RunFrames(2);
        EXPECT_EQ(CanvasOf(object)->SortingOrder(), 0) << "another element's id";
        element.SetHighlightObject(true, "ActionHint", 5);
        world.loop.RunFrames(2);
        EXPECT_EQ(CanvasOf(object)->SortingOrder(), 5);

        // Switching off ignores the id. The flag drops at once, while the canvas is looked at a
        // frame later.
        element.SetHighlightObject(false, "anything", 0);
        EXPECT_FALSE(element.isHighlighted);
        world.loop.RunFrames(1);
        Runtime::Canvas* left = CanvasOf(object);
        if (ownCanvas) {
            ASSERT_NE(left, nullptr);
            EXPECT_EQ(left->SortingLayerName(), "Window");
            EXPECT_EQ(left->SortingOrder(), 3);
            EXPECT_FALSE(left->OverrideSorting());
        } else {
            EXPECT_EQ(left, nullptr);
        }

        // A lift still waiting for its frame when the element is put back does not happen.
        element.SetLayoutLayerTutorial(2);
        element.SetLayoutLayerDefault();
        // Gives a lift that had not been cancelled the time to show itself.
        world.loop.RunFrames(2);
        EXPECT_FALSE(element.isHighlighted);
        if (ownCanvas) {
            EXPECT_EQ(CanvasOf(object)->SortingLayerName(), "Window");
        } else {
            EXPECT_EQ(CanvasOf(object), nullptr);
        }
    }
}

// Removed during one of its frame waits, the element never resumes and leaves nothing on its object.
TEST(HighlightedElement, RemovedWhileItWaitsItLeavesNothingBehind) {
    // The first pass removes the element before any frame has run, the second after the canvas has
    // been added but before the flag is set.
    for (const bool duringLift : {false, true}) {
        SCOPED_TRACE(duringLift ? "during the lift's frame" : "during the start's frame");
        CardWorld world;
        auto& view = world.MakeCard(CardWorld::FaceUp("7H"));
        auto& element = Place(view.GetGameObject(), "Card");
        if (duringLift) {
            world.loop.RunFrames(2);  // started, checked: the lift has given the canvas and waits
            ASSERT_NE(CanvasOf(view.GetGameObject()), nullptr);
            ASSERT_FALSE(element.isHighlighted);
        }
        // Destroys the component alone, so the card view stays alive and can be inspected
        // afterwards.
        Runtime::Destroy(element);
        // As many frames as a full lift takes, so a wait that resumed after removal would have put
        // a canvas back by now.
        world.loop.RunFrames(4);
        EXPECT_EQ(CanvasOf(view.GetGameObject()), nullptr);
        EXPECT_EQ(view.GetGameObject().GetComponent<HighlightedElement>(), nullptr);
    }
}

}  // namespace
}  // namespace HighlightedElementTests
