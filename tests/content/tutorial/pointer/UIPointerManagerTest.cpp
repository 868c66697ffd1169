/*
 * Drives the tutorial pointer manager through real frames on a fixed-step clock and checks three
 * things side by side: how many counted pointers live, whether the dim overlay is shown, and which
 * notices went out on the bus. Spawning hands back an owner object; dismissing it, destroying it
 * or unloading its scene ends the pointer. Count and notice change at once, while the dim needs
 * frames to fade, so the tests run time between an action and a check of the overlay. The last
 * test covers the lifting of objects into the pointer's sorting layer and their return.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "content/tutorial/pointer/UIPointerManager.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Canvas.h"
#include "table/layout/LayersManager.h"
#include "tests/ui/UiServicesWorld.h"

namespace PointerManagerTests {
namespace {

using Tarnwick::NotificationManager;
using Tarnwick::NotificationPtr;
using Tarnwick::Spades::LayersManager;
using Tarnwick::Spades::UIPointerManager;

// The manager on its own object, with the layers it lifts through and a record of the bus.
class PointerManagerWorld : public UiTest::UiServicesWorld {
public:
    PointerManagerWorld() {
        InstallServices(R"({ "assetType": "PopupViewAssets", "assets": {} })", "Popups.json");
        // Created before the manager, because highlighting and stripping go through the layers
        // manager's instance.
        Runtime::GameObject::Create("LayersManager").AddComponent<LayersManager>();
        manager = &UIPointerManager::Create();
        // An observer registered without a name hears posts of any name, so Count can also prove
        // that a notice was not sent.
        NotificationManager::AddObserver([this](const NotificationPtr& n) { posts.push_back(n->name); });
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(16'666'667));
        // One frame lets the new components start before a test uses them.
        loop.RunFrames(1);
    }

    int Count(const std::string& name) const { return static_cast<int>(std::count(posts.begin(), posts.end(), name)); }
    // Turns seconds into whole frames at 60 per second. The 0.5 rounds to the nearest frame before
    // the cast cuts the fraction: 0.1 gives 6.5 and so 6 frames, 0.4 gives 24.5 and so 24.
    void Seconds(double s) { loop.RunFrames(static_cast<int>(s * 60 + 0.5)); }
    float OverlayAlpha() const { return manager->OverlayCanvasGroup()->Alpha(); }

    // Borrowed from the game object that carries it. Once a second manager has been created and a
    // frame has run, that object is gone and this pointer must not be followed.
    UIPointerManager* manager = nullptr;
    std::vector<std::string> posts;
};

TEST(UIPointerManager, TwoPointersWithTheDimFadeItInOnceAndOutWithTheLast) {
    PointerManagerWorld world;
    auto first = world.manager->SpawnPointer({}, true);
    // Six frames put the second spawn in the middle of the first fade, the moment at which a
    // restart would show.
    world.Seconds(0.1);
    auto second = world.manager->SpawnPointer({}, true);
    EXPECT_EQ(world.manager->PointersSpawned(), 2);
    EXPECT_EQ(world.Count("TutorialOverlayIsEnabled"), 2);
    world.Seconds(0.4);
    EXPECT_TRUE(world.manager->IsOverlayShown());
    EXPECT_FLOAT_EQ(world.OverlayAlpha(), 1.0f) << "one fade, not restarted by the second pointer";
    // The hand is drawn over the dim.
    EXPECT_GT(first->PointerObject()->GetComponent<Runtime::Canvas>()->SortingOrder(), UIPointerManager::OverlaySortingOrder);

    // One counted pointer is left, so the dim has to stay and no disabled notice may go out, even
    // after the time a fade would take.
    first->Dismiss();
    world.Seconds(0.4);
    EXPECT_TRUE(world.manager->IsOverlayShown());
    EXPECT_EQ(world.Count("TutorialOverlayIsDisabled"), 0);
    // The count drops to 0 and the notice is posted inside this call, before another frame runs.
    // The overlay itself counts as shown until its fade is over.
    second->Dismiss();
    EXPECT_EQ(world.manager->PointersSpawned(), 0);
    EXPECT_EQ(world.Count("TutorialOverlayIsDisabled"), 1);
    world.Seconds(0.4);
    EXPECT_FALSE(world.manager->IsOverlayShown());
    second.reset();
    first.reset();
    EXPECT_EQ(world.Count("TutorialOverlayIsDisabled"), 1) << "a dismissed pointer reports once";
}

TEST(UIPointerManager, ADimAskedForWhileItFadesOutComesBack) {
    PointerManagerWorld world;
    auto first = world.manager->SpawnPointer({}, true);
    world.Seconds(0.4);
    first->Dismiss();
    // Six frames leave the fade-out unfinished. The spawn that follows must win over it: if the
    // old fade still ran to its end, it would hide the dim under a living pointer.
    world.Seconds(0.1);
    auto second = world.manager->SpawnPointer({}, true);
    world.Seconds(0.5);
    EXPECT_TRUE(world.manager->IsOverlayShown());
    EXPECT_FLOAT_EQ(world.OverlayAlpha(), 1.0f);
}

TEST(UIPointerManager, PointersWithoutTheDimAndChildPointers) {
    PointerManagerWorld world;
    // Counted and announced, without the dim.
    auto plain = world.manager->SpawnPointer({}, false);
    EXPECT_EQ(world.manager->PointersSpawned(), 1);
    EXPECT_EQ(world.Count("TutorialOverlayIsEnabled"), 1);
    EXPECT_FALSE(world.manager->IsOverlayShown());

    // A child pointer is announced but not counted; its dismissal says nothing while a counted one lives.
    auto& parent = Runtime::GameObject::Create("Footer");
    auto child = world.manager->SpawnPointerAnywhere({}, parent.GetTransform());
    EXPECT_TRUE(child->IsChildPointer());
    EXPECT_EQ(world.manager->PointersSpawned(), 1);
    EXPECT_EQ(world.Count("TutorialOverlayIsEnabled"), 2);
    EXPECT_EQ(child->PointerObject()->GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(child->PointerObject()->GetComponent<Runtime::Canvas>(), nullptr) << "drawn in its parent's layer";
    child->Dismiss();
    EXPECT_EQ(world.Count("TutorialOverlayIsDisabled"), 0);

    plain->Dismiss();
    EXPECT_EQ(world.Count("TutorialOverlayIsDisabled"), 1);
    // Alone, a child pointer's dismissal hides the (already hidden) dim and says so.
    auto alone = world.manager->SpawnPointerAnywhere({}, parent.GetTransform());
    // Destroying the owner without calling Dismiss ends the pointer too and posts the same notice,
    // which brings the total from 1 to 2.
    alone.reset();
    EXPECT_EQ(world.Count("TutorialOverlayIsDisabled"), 2);
    EXPECT_EQ(world.manager->PointersSpawned(), 0);
    EXPECT_FALSE(world.manager->IsOverlayShown());
}

TEST(UIPointerManager, ASecondManagerReplacesTheFirstAndOutlivesSceneLoads) {
    PointerManagerWorld world;
    Runtime::GameObject* firstObject = &world.manager->GetGameObject();
    EXPECT_EQ(&firstObject->GetScene(), &world.loop.Scenes().DontDestroyOnLoadScene());
    // A Ref reads as null once its object is destroyed, so it can be asked after the replacement,
    // when the raw pointer would dangle.
    Runtime::Ref<Runtime::GameObject> first(firstObject);
    UIPointerManager& second = UIPointerManager::Create();
    // The replaced object goes away with the frame, so the check waits for one.
    world.loop.RunFrames(1);
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(UIPointerManager::Instance(), &second);
}

// What a pointer was spawned for goes with its scene: the count, the dim and the hand, announced once,
// and the owner that goes later (its component died with the scene) changes nothing more.
TEST(UIPointerManager, AnUnloadedSceneTakesItsPointersAndTheDimWithIt) {
    PointerManagerWorld world;
    auto& scenes = world.loop.Scenes();
    Runtime::Scene& table = scenes.CreateScene("Table");
    // A pointer spawned without a parent belongs to the scene that is active at that moment, so
    // the table is made active before the spawn.
    scenes.SetActiveScene(table);
    auto withDim = world.manager->SpawnPointer({}, true);
    world.Seconds(0.4);
    ASSERT_TRUE(world.manager->IsOverlayShown());

    // The count, the dismissed state and the lost hand object are checked right after the unload
    // with no frame between, so the clean-up may not wait for a later update.
    scenes.UnloadScene(table);
    EXPECT_EQ(world.manager->PointersSpawned(), 0);
    EXPECT_TRUE(withDim->IsDismissed());
    EXPECT_EQ(withDim->PointerObject(), nullptr);
    world.Seconds(0.4);
    EXPECT_FALSE(world.manager->IsOverlayShown());
    withDim.reset();
    EXPECT_EQ(world.Count("TutorialOverlayIsDisabled"), 1);
    EXPECT_NE(UIPointerManager::Instance(), nullptr) << "the manager stays";

    // The next scene's pointers work as before, and a pointer of another scene stays.
    Runtime::Scene& next = scenes.CreateScene("Table");
    scenes.SetActiveScene(next);
    auto kept = world.manager->SpawnPointer({}, true);
    // A child pointer goes with its parent's scene, not with the active one.
    Runtime::Scene& other = scenes.CreateScene("Other");
    // New objects land in the active scene. Switching to the other scene for the footer and back
    // before the spawn makes the parent's scene differ from the active one, which tells the two
    // rules apart.
    scenes.SetActiveScene(other);
    auto& footer = Runtime::GameObject::Create("Footer");
    scenes.SetActiveScene(next);
    auto child = world.manager->SpawnPointerAnywhere({}, footer.GetTransform());
    scenes.UnloadScene(other);
    EXPECT_TRUE(child->IsDismissed());
    EXPECT_FALSE(kept->IsDismissed());
    EXPECT_EQ(world.manager->PointersSpawned(), 1);
    EXPECT_EQ(world.Count("TutorialOverlayIsDisabled"), 1) << "a counted pointer still lives";
    // An owner destroyed without dismissing its pointer still takes it away.
    kept.reset();
    EXPECT_EQ(world.manager->PointersSpawned(), 0);
    EXPECT_EQ(world.Count("TutorialOverlayIsDisabled"), 2);
}

TEST(UIPointerManager, LiftsPutsBackAndStrips) {
    PointerManagerWorld world;
    auto& button = Runtime::GameObject::Create("Button");
    auto& panel = Runtime::GameObject::Create("Panel");
    auto& own = panel.AddComponent<Runtime::Canvas>();
    own.SetSortingLayerName("Table");
    own.SetSortingOrder(4);
    // The button has no canvas, so lifting must add one. The panel brings its own, whose layer and
    // order have to be remembered and changed in place. Both the pointer and the reference form of
    // the call are used.
    world.manager->HighlightObject(&button, 1);
    world.manager->HighlightObject(panel, 3);
    auto* lifted = button.GetComponent<Runtime::Canvas>();
    ASSERT_NE(lifted, nullptr);
    EXPECT_TRUE(lifted->OverrideSorting());
    EXPECT_EQ(lifted->SortingLayerName(), "HandPointer");
    EXPECT_EQ(lifted->SortingOrder(), 1);
    EXPECT_EQ(own.SortingLayerName(), "HandPointer");

    world.manager->DeHighlightObject(panel);
    EXPECT_EQ(own.SortingLayerName(), "Table");
    EXPECT_EQ(own.SortingOrder(), 4);
    // Stripping takes away the canvas that lifting added. The removal shows after a frame, hence
    // the run before the check.
    world.manager->StripObject(&button);
    world.loop.RunFrames(1);
    EXPECT_EQ(button.GetComponent<Runtime::Canvas>(), nullptr);
    // Putting back the panel and stripping the button must each drop their saved entry; a leftover
    // would keep a record of an object that is no longer lifted.
    EXPECT_EQ(LayersManager::Instance()->DisplacedCount(), 0u);
    // Missing objects, and an object never lifted, are left alone.
    world.manager->HighlightObject(nullptr, 1);
    world.manager->DeHighlightObject(nullptr);
    world.manager->StripObject(nullptr);
    auto& plain = Runtime::GameObject::Create("Plain");
    world.manager->DeHighlightObject(&plain);
    EXPECT_EQ(plain.GetComponent<Runtime::Canvas>(), nullptr);
}

}  // namespace
}  // namespace PointerManagerTests
