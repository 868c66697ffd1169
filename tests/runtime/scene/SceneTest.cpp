/*
 * Covers scenes and the tree of objects in them: registering, loading and unloading, objects that
 * persist across scenes, moves within the hierarchy, and lookups by component or name. Builders
 * are registered first and run when their scene is loaded; the objects they make wake up after
 * that. Order is checked through lists of names and through a log that marker components write to
 * on Awake and OnDestroy.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scene/TemplateRegistry.h"

namespace {

using namespace Runtime;
using Log = std::vector<std::string>;

// Logs the name of its object, read at the time of the callback, so the object must still be
// reachable during OnDestroy. The log has to outlive the loop that owns the component.
struct Marker : Component {
    Log* log;
    explicit Marker(Log& l) : log(&l) {}
    void Awake() override { log->push_back(Name() + " awake"); }
    void OnDestroy() override { log->push_back(Name() + " destroy"); }
};

// Turns pointers into names in the same order, so that a comparison checks the order too and a
// failure prints readable text.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (auto* o : objects) out.push_back(o->Name());
    return out;
}

TEST(SceneTest, ScenesLoadAdditivelyAndUnloadWithTheirObjectsButSparePersistentOnes) {
    Log log;
    FrameLoop loop;
    SceneManager& scenes = loop.Scenes();
    scenes.RegisterScene("Launch", [&](Scene& scene) {
        scene.CreateGameObject("controller").AddComponent<Marker>(log);
    });
    scenes.RegisterScene("Game", [&](Scene&) {
        // Roots made during a build belong to the scene being built, not to the active one.
        GameObject::Create("table").AddComponent<Marker>(log);
        auto& keeper = GameObject::Create("keeper");
        keeper.AddComponent<Marker>(log);
        DontDestroyOnLoad(keeper);
    });
    // Indices count from zero in the order of registration: Launch is 0 and Game is 1, which is
    // why LoadScene(1) below loads Game.
    EXPECT_EQ(scenes.BuildIndexOf("Game"), 1);
    EXPECT_THROW(scenes.RegisterScene("Game", [](Scene&) {}), std::invalid_argument);
    Log loaded;
    auto sub = scenes.SceneLoaded().Subscribe([&](Scene& s) { loaded.push_back(s.Name()); });

    Scene& launch = scenes.LoadScene("Launch");
    Scene& game = scenes.LoadScene(1);
    EXPECT_EQ(loaded, (Log{"Launch", "Game"}));
    EXPECT_EQ(scenes.ActiveScene(), &launch);  // the first loaded scene became active
    EXPECT_EQ(scenes.LoadedScenes().back(), &game);
    EXPECT_EQ(Names(game.RootGameObjects()), (Log{"table"}));
    EXPECT_EQ(log, (Log{"controller awake", "table awake", "keeper awake"}));

    // Game is made active first, so that unloading it also has to pass the active role back to
    // Launch.
    scenes.SetActiveScene(game);
    log.clear();
    scenes.UnloadScene(game);
    // The keeper left the scene during the build, so it gets no OnDestroy here.
    EXPECT_EQ(log, (Log{"table destroy"}));
    // The reference is read before the next frame runs and not used after it.
    EXPECT_FALSE(game.IsLoaded());
    EXPECT_EQ(scenes.ActiveScene(), &launch);
    loop.RunFrame();
    // The scene of the persistent objects is not in this list, although it holds the keeper.
    EXPECT_EQ(scenes.LoadedScenes(), std::vector<Scene*>{&launch});
    EXPECT_EQ(Names(scenes.DontDestroyOnLoadScene().RootGameObjects()), (Log{"keeper"}));

    // Loading the same scene again builds it anew.
    scenes.LoadScene("Game");
    EXPECT_EQ(scenes.LoadedScenes().size(), 2u);
    EXPECT_THROW(scenes.UnloadScene(scenes.DontDestroyOnLoadScene()), std::logic_error);
    // An unknown name and an index out of range throw different types.
    EXPECT_THROW(scenes.LoadScene("Nope"), std::invalid_argument);
    EXPECT_THROW(scenes.LoadScene(7), std::out_of_range);
}

TEST(SceneTest, ABuilderThatThrowsLeavesNothingLoaded) {
    Log log;
    FrameLoop loop;
    loop.Scenes().RegisterScene("Broken", [&](Scene& scene) {
        // The exception below comes before anything has woken up. The log must stay empty, without
        // an Awake and also without an OnDestroy for an object that never woke.
        scene.CreateGameObject("half").AddComponent<Marker>(log);
        throw std::runtime_error("bad scene");
    });
    EXPECT_THROW(loop.Scenes().LoadScene("Broken"), std::runtime_error);
    EXPECT_TRUE(loop.Scenes().LoadedScenes().empty());
    EXPECT_EQ(loop.Scenes().ActiveScene(), nullptr);
    EXPECT_TRUE(log.empty());
    loop.RunFrame();
    EXPECT_THROW(GameObject::Create("orphan"), std::logic_error);  // no scene to put it in
}

TEST(SceneTest, PersistenceAppliesToRootObjectsOnly) {
    FrameLoop loop;
    loop.Scenes().CreateScene("Test");
    auto& root = GameObject::Create("root");
    auto& child = GameObject::Create("child", &root);
    EXPECT_THROW(DontDestroyOnLoad(child), std::logic_error);
    DontDestroyOnLoad(root);
    // The child was refused by itself but moves along with its root.
    EXPECT_EQ(&child.GetScene(), &loop.Scenes().DontDestroyOnLoadScene());
}

TEST(SceneTest, HierarchyKeepsOrderMovesBetweenScenesAndRefusesCycles) {
    FrameLoop loop;
    Scene& first = loop.Scenes().CreateScene("First");
    Scene& second = loop.Scenes().CreateScene("Second");
    auto& a = first.CreateGameObject("a");
    auto& b = GameObject::Create("b", &a);
    auto& c = GameObject::Create("c", &a);
    auto& d = GameObject::Create("d", &a);
    EXPECT_EQ(Names(a.Children()), (Log{"b", "c", "d"}));
    // Takes d from index 2 to 0. The others move up by one, so c, which had index 1, now has 2.
    d.SetSiblingIndex(0);
    EXPECT_EQ(Names(a.Children()), (Log{"d", "b", "c"}));
    EXPECT_EQ(c.SiblingIndex(), 2u);

    // c is a child of a, so this would close a loop, as would an object that is its own parent.
    // Both are refused, and the order of the children checked below is unaffected.
    EXPECT_THROW(a.SetParent(&c), std::invalid_argument);
    EXPECT_THROW(a.SetParent(&a), std::invalid_argument);

    auto& other = second.CreateGameObject("other");
    // A new parent in another scene takes the object into that scene.
    b.SetParent(&other);
    EXPECT_EQ(&b.GetScene(), &second);
    EXPECT_EQ(Names(a.Children()), (Log{"d", "c"}));
    // Without a parent it becomes a root of the scene it is in now. It goes behind "other" and
    // does not return to the first scene.
    b.SetParent(nullptr);
    EXPECT_EQ(Names(second.RootGameObjects()), (Log{"other", "b"}));

    // The destroyed child leaves the list at once, so d is the one child left and index 1 is out
    // of range. The reference c still works because no frame has ended, but it is refused as a
    // parent.
    Destroy(c);
    EXPECT_EQ(a.ChildCount(), 1u);
    EXPECT_THROW(GameObject::Create("x", &c), std::logic_error);
    EXPECT_THROW(a.GetChild(1), std::out_of_range);
}

TEST(SceneTest, ComponentLookupsSearchDepthFirstAndSkipInactiveObjectsUnlessAsked) {
    Log log;
    FrameLoop loop;
    loop.Scenes().CreateScene("Test");
    auto& root = GameObject::Create("root");
    auto& hidden = GameObject::Create("hidden", &root);
    hidden.AddComponent<Marker>(log);
    hidden.SetActive(false);
    auto& shown = GameObject::Create("shown", &root);
    auto& deep = GameObject::Create("deep", &shown);
    // Gets its marker before the object above it does. The lookup must still answer "shown", so
    // the place in the tree decides and not the order of adding.
    Marker& deepMarker = deep.AddComponent<Marker>(log);
    shown.AddComponent<Marker>(log);

    // Looks at the object itself, and the root has no marker.
    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->Name(), "shown");
    // With inactive objects included, "hidden" comes first because it is the first child.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true)->Name(), "hidden");
    // The markers on "shown" and "deep" count; asking for inactive ones as well adds the one on
    // "hidden".
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 2u);
    EXPECT_EQ(root.GetComponentsInChildren<Component>(true).size(), 3u);
    EXPECT_EQ(deepMarker.GetComponent<Marker>(), &deepMarker);
}

TEST(SceneTest, DestroyingTheLoopDestroysEveryObject) {
    // Declared outside the block, because the components write their last entries while the loop
    // is being destroyed.
    Log log;
    {
        FrameLoop loop;
        loop.Scenes().CreateScene("Test");
        GameObject::Create("scene object").AddComponent<Marker>(log);
        auto& kept = GameObject::Create("kept");
        kept.AddComponent<Marker>(log);
        DontDestroyOnLoad(kept);
    }
    // Objects of the scene are destroyed before the persistent ones.
    EXPECT_EQ(log, (Log{"scene object awake", "kept awake", "scene object destroy", "kept destroy"}));
}

}  // namespace

TEST(SceneObjects, FoundByNameAndComponentsFoundUpwardOrAddedOnce) {
    Runtime::FrameLoop loop;
    loop.Scenes().CreateScene("Main");
    auto& root = Runtime::GameObject::Create("Table");
    auto& seat = Runtime::GameObject::Create("Seat", &root);
    auto& hidden = Runtime::GameObject::Create("Badge", &seat);
    hidden.SetActive(false);
    // Local to this test and unrelated to the logging type of the same name above.
    struct Marker : Runtime::Component {};
    auto& marker = root.AddComponent<Marker>();

    EXPECT_EQ(root.FindChild("Seat"), &seat);
    // FindChild stops at direct children, and the badge is a grandchild. FindInChildren goes
    // deeper and includes inactive objects unless told not to.
    EXPECT_EQ(root.FindChild("Badge"), nullptr);
    EXPECT_EQ(root.FindInChildren("Badge"), &hidden);
    EXPECT_EQ(root.FindInChildren("Badge", false), nullptr);
    EXPECT_EQ(Runtime::GameObject::Find("Seat"), &seat);
    EXPECT_EQ(Runtime::GameObject::Find("Badge"), nullptr);  // inactive

    EXPECT_EQ(seat.GetComponentInParent<Marker>(), &marker);
    // Only components of active objects count: the inactive badge still finds its active ancestor's.
    EXPECT_EQ(hidden.GetComponentInParent<Marker>(), &marker);
    // Makes the whole branch inactive, so the marker on the root no longer counts until inactive
    // objects are asked for.
    root.SetActive(false);
    EXPECT_EQ(seat.GetComponentInParent<Marker>(), nullptr);
    EXPECT_EQ(seat.GetComponentInParent<Marker>(true), &marker);
    root.SetActive(true);
    EXPECT_EQ(&root.GetOrAddComponent<Marker>(), &marker);
    // The parent's marker is not enough: the object itself has none, so it gets a new one.
    auto& added = seat.GetOrAddComponent<Marker>();
    EXPECT_NE(&added, &marker);
    EXPECT_EQ(seat.GetComponents<Marker>().size(), 1u);
}
