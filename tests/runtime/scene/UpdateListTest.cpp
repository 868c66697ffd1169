// The list of components to update is kept between frames; after each kind of change to the scenes the
// next frame updates exactly the enabled, active components, in hierarchy order, and starts the new ones.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"

namespace {

using namespace Runtime;
using Log = std::vector<std::string>;

// Writes its object's name into the two logs it was given, so the order of the entries is the
// order in which the loop called the components.
struct Tagger : Component {
    Log* updates;
    Log* starts;
    Tagger(Log& u, Log& s) : updates(&u), starts(&s) {}
    Task<> Start() override {
        starts->push_back(Name());
        return {};
    }
    void Update() override { updates->push_back(Name()); }
};

// The enabled taggers of active objects, scene by scene (the kept-across-loads one last), depth first.
Log HierarchyOrder(SceneManager& scenes) {
    Log out;
    std::vector<Scene*> all = scenes.LoadedScenes();
    // Added by hand after the loaded scenes, so objects moved by DontDestroyOnLoad are expected at
    // the end.
    all.push_back(&scenes.DontDestroyOnLoadScene());
    for (Scene* scene : all)
        for (GameObject* root : scene->RootGameObjects())
            for (Tagger* t : root->GetComponentsInChildren<Tagger>())
                if (t->IsEnabled()) out.push_back(t->Name());
    return out;
}

// A fresh loop with one scene of nine tagged objects: roots a, b and c, each with two children
// such as a1 and a2. Make records objects by name, so that the changes below can reach them
// through Named.
struct World {
    World() {
        loop.Scenes().CreateScene("Main");
        for (const char* name : {"a", "b", "c"}) {
            GameObject& root = Make(name, nullptr);
            for (int i = 1; i <= 2; ++i) Make(std::string(name) + std::to_string(i), &root);
        }
        // The first frame uses up the nine initial Start calls. With both logs emptied after it, a
        // name in starts later means a newly started component.
        loop.RunFrame();
        updates.clear();
        starts.clear();
    }
    GameObject& Make(const std::string& name, GameObject* parent) {
        auto& object = GameObject::Create(name, parent);
        object.AddComponent<Tagger>(updates, starts);
        made[name] = object;
        return object;
    }
    GameObject& Named(const std::string& name) { return *made.at(name); }

    Log updates, starts;  // before the loop, which tears the components down
    FrameLoop loop;
    std::map<std::string, Ref<GameObject>> made;  // inactive ones too
};

}  // namespace

TEST(UpdateList, EveryChangeToTheScenesShowsInTheNextFramesUpdatesInHierarchyOrder) {
    struct Change {
        const char* name;
        std::function<void(World&)> apply;
        Log started;
    };
    // The steps build on one another: b1 already sits under c2 when c is deactivated, which then
    // hides c, c1, c2 and b1 together. "late" is disabled before its first frame, so its Start
    // shows up one step later, when it is enabled.
    const std::vector<Change> changes = {
        {"nothing", [](World&) {}, {}},
        {"sibling moved first", [](World& w) { w.Named("a2").SetSiblingIndex(0); }, {}},
        {"root moved last", [](World& w) { w.Named("a").SetAsLastSibling(); }, {}},
        {"reparented", [](World& w) { w.Named("b1").SetParent(&w.Named("c2")); }, {}},
        {"deactivated", [](World& w) { w.Named("c").SetActive(false); }, {}},
        {"reactivated", [](World& w) { w.Named("c").SetActive(true); }, {}},
        {"disabled", [](World& w) { w.Named("b").GetComponent<Tagger>()->SetEnabled(false); }, {}},
        {"destroyed", [](World& w) { Destroy(w.Named("a1")); }, {}},
        {"added in the middle", [](World& w) { w.Make("b3", &w.Named("b")).SetSiblingIndex(0); }, {"b3"}},
        {"added disabled", [](World& w) { w.Make("late", nullptr).GetComponent<Tagger>()->SetEnabled(false); }, {}},
        {"enabled at last", [](World& w) { w.Named("late").GetComponent<Tagger>()->SetEnabled(true); }, {"late"}},
        {"kept across loads", [](World& w) { DontDestroyOnLoad(w.Named("b")); }, {}},
        {"a second scene",
         [](World& w) {
             Scene& second = w.loop.Scenes().CreateScene("Second");
             // Made active first, so that the root made next goes into this scene and leaves with
             // it when it is unloaded.
             w.loop.Scenes().SetActiveScene(second);
             w.Make("second", nullptr);
         },
         {"second"}},
        {"that scene unloaded", [](World& w) { w.loop.Scenes().UnloadScene(*w.loop.Scenes().FindScene("Second")); }, {}},
    };
    World world;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(world);
        world.loop.RunFrame();
        EXPECT_EQ(world.starts, change.started);
        // The walk is done after the frame, on the hierarchy as that frame left it.
        EXPECT_EQ(world.updates, HierarchyOrder(world.loop.Scenes()));
        world.updates.clear();
        world.starts.clear();
    }
    // The reference walk spelt out: "b" itself stays disabled, its children still update.
    world.loop.RunFrame();
    // In steps: a moved last gives b, c, a; b1 went under c2; a1 was destroyed; late was appended
    // as a new root; b moved to the kept scene, so b3 and b2 come last.
    EXPECT_EQ(world.updates, (Log{"c", "c1", "c2", "b1", "a", "a2", "late", "b3", "b2"}));
}
