/*
 * Exercises three helpers against real scene objects: the display data lookup with its error
 * lines, the component search through a transform tree, and the scene object pool with its
 * creator. A small map stands in for the game data, and a template that numbers its objects shows
 * which pooled object was handed out and whether it was new. The pool tests follow objects from
 * prefilling through handing out and giving back, including the cases where the object or the
 * pool's parent has been destroyed meanwhile.
 */
#include <gtest/gtest.h>

#include <map>

#include "AssetTestSupport.h"
#include "foundation/assets/SceneObjectPool.h"
#include "foundation/assets/SceneObjectPoolObjectCreator.h"
#include "foundation/assets/TransformExtensions.h"
#include "foundation/assets/UIExtensions.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/TemplateRegistry.h"

namespace {

using Runtime::GameObject;
using Tarnwick::DataAssetRef;
using Tarnwick::EngineDisplayData;
using Tarnwick::GenericDisplayData;
using Tarnwick::OfflineLeagueTierDisplayData;

// Enough of the game-data registry for the display lookup.
struct FakeGameData {
    // The transparent comparator lets find() take a string_view without building a string first.
    std::map<std::string, std::shared_ptr<const EngineDisplayData>, std::less<>> rows;
    template <class T>
    bool TryGetData(std::string_view name, std::shared_ptr<const T>& row) {
        // Fails the build if the helper ever asks for another row type, which this map could not
        // serve.
        static_assert(std::is_same_v<T, EngineDisplayData>);
        auto it = rows.find(name);
        // A miss clears the caller's pointer, so no row from an earlier lookup stays behind. The
        // result follows the pointer, so a row stored as null would count as missing too.
        row = it == rows.end() ? nullptr : it->second;
        return row != nullptr;
    }
};

class AssetUtilitiesTest : public ::testing::Test, public AssetTests::AssetFixture {};

// Walks through the four outcomes: the asset found, no row for the name, a row whose asset has
// another type, and a row with an empty reference. The last three return null and log one error
// each.
TEST_F(AssetUtilitiesTest, GetEngineDisplayDataReturnsTheAssetOrLogsWhyNot) {
    FakeGameData gameData;
    auto generic = std::make_shared<GenericDisplayData>();
    generic->name = "Coins";
    gameData.rows["Coins"] = std::make_shared<EngineDisplayData>(EngineDisplayData{"Coins", DataAssetRef(generic)});
    // The row exists but refers to nothing, which differs from "Gems", for which there is no row
    // at all.
    gameData.rows["Empty"] = std::make_shared<EngineDisplayData>(EngineDisplayData{"Empty", DataAssetRef()});

    EXPECT_EQ(UIExtensions::GetEngineDisplayData<GenericDisplayData>(gameData, "Coins"), generic);
    EXPECT_TRUE(Errors().empty());

    EXPECT_EQ(UIExtensions::GetEngineDisplayData<GenericDisplayData>(gameData, "Gems"), nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "EngineDisplayData requested for [Gems] but no data was found");

    // Without this the error about Gems would still be counted and the size check below would see
    // two.
    ClearLog();
    EXPECT_EQ(UIExtensions::GetEngineDisplayData<OfflineLeagueTierDisplayData>(gameData, "Coins"), nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0],
              "EngineDisplayData requested for [Coins] found data but requested type "
              "[Tarnwick.OfflineLeagueTierDisplayData] wasn't found, what was found was: Tarnwick.GenericDisplayData");

    ClearLog();
    EXPECT_EQ(UIExtensions::GetEngineDisplayData<GenericDisplayData>(gameData, "Empty"), nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("what was found was: nothing"), std::string::npos) << Errors()[0];
}

struct Tag : Runtime::Component {
    int id = 0;
};

// Tags are added from the last place in the search order to the first, so each new one should take
// over as the result: 3 sits on the second child, 2 below the first child, 1 on the root.
TEST_F(AssetUtilitiesTest, FindFirstChildComponentSearchesPreOrder) {
    GameObject& tree = GameObject::Create("Root");
    GameObject& first = GameObject::Create("First", &tree);
    GameObject& firstDeep = GameObject::Create("FirstDeep", &first);
    GameObject& second = GameObject::Create("Second", &tree);
    EXPECT_EQ(TransformExtensions::FindFirstChildComponent<Tag>(tree.GetTransform()), nullptr);

    second.AddComponent<Tag>().id = 3;
    firstDeep.AddComponent<Tag>().id = 2;
    // Switched off on purpose, to show that the search does not pass over inactive objects.
    firstDeep.SetActive(false);
    // The whole tree of the first child comes before the second child, inactive objects included.
    EXPECT_EQ(TransformExtensions::FindFirstChildComponent<Tag>(tree.GetTransform())->id, 2);
    // The object the search starts from counts as well, and comes before its children.
    tree.AddComponent<Tag>().id = 1;
    EXPECT_EQ(TransformExtensions::FindFirstChildComponent<Tag>(tree.GetTransform())->id, 1);
    // Starting at the second child leaves out the rest of the tree, so its own tag is found
    // although 1 and 2 come earlier in the whole tree.
    EXPECT_EQ(TransformExtensions::FindFirstChildComponent<Tag>(second.GetTransform())->id, 3);
}

struct Tooltip : Runtime::Component, Tarnwick::Dovrekant::Framework::IPoolObject {
    int serial = 0;
    int resets = 0;
    // Counts the calls, so a test can tell a move that resets from one that does not, and restores
    // the scale, so a leftover size is visible.
    void ResetState() override {
        ++resets;
        GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
    }
};

// A template that makes a Tooltip, numbering each in `made`.
std::shared_ptr<const Runtime::SceneTemplate> TooltipTemplate(int& made) {
    auto registry = std::make_shared<Runtime::TemplateRegistry>();
    // `made` is captured by reference and raised before it is stored, so serials start at 1. The
    // caller's counter must live as long as the template is used.
    registry->Register("Tooltip",
                       [&made](GameObject& tooltipObject) { tooltipObject.AddComponent<Tooltip>().serial = ++made; });
    return std::make_shared<const Runtime::SceneTemplate>(
        "Tooltip", registry, std::map<std::string, std::shared_ptr<const Runtime::DataAsset>, std::less<>>{});
}

// Serials tell the order: three objects are made up front and come out as 1, 2, 3, and a fourth
// request finds nothing free and makes 4.
TEST_F(AssetUtilitiesTest, APoolHandsOutItsObjectsOldestFirstThenMakesNewOnes) {
    using namespace Tarnwick::Dovrekant::Framework;
    int made = 0;
    auto tooltip = TooltipTemplate(made);
    GameObject& poolParent = GameObject::Create("Pool");
    // Moved away from the origin so that keeping the world placement differs from keeping the
    // local one: an object made at world x 0 and parked under x 100 gets local x -100.
    poolParent.GetTransform().SetPosition({100, 0, 0});
    GameObject& shown = GameObject::Create("Shown");

    SceneObjectPool<Tooltip> pool(std::make_shared<SceneObjectPoolObjectCreator<Tooltip>>(tooltip),
                                  &poolParent.GetTransform(), 3);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(poolParent.ChildCount(), 3u);
    Tooltip* a = pool.GetObject();
    // The one reset comes from being parked when the pool was filled.
    EXPECT_EQ(a->resets, 1) << "GetObject() neither moves nor resets";
    EXPECT_EQ(a->GetGameObject().Parent(), &poolParent);
    EXPECT_EQ(a->GetGameObject().GetTransform().LocalPosition().x, -100.f) << "parked keeping its world placement";
    EXPECT_EQ(pool.GetObject()->serial, 2);
    Tooltip* c = pool.GetObject(&shown.GetTransform());
    EXPECT_EQ(c->serial, 3);
    EXPECT_EQ(c->GetGameObject().Parent(), &shown);
    // One reset from parking and a second from being moved under the parent passed to GetObject().
    EXPECT_EQ(c->resets, 2);
    EXPECT_EQ(c->GetGameObject().GetTransform().Position().x, 0.f) << "moves keep the world placement";
    Tooltip* d = pool.GetObject();
    EXPECT_EQ(d->serial, 4);
    // A new object asked for without a parent stays at the scene root, whereas a free one stays
    // under the pool's parent, as `a` did.
    EXPECT_EQ(d->GetGameObject().Parent(), nullptr);

    // Scaled so that the value 1 read after the return can only come from the reset.
    c->GetGameObject().GetTransform().SetLocalScale({3, 3, 1});
    pool.ReturnToPool(c);
    EXPECT_EQ(c->GetGameObject().Parent(), &poolParent);
    EXPECT_EQ(c->GetGameObject().GetTransform().LocalScale().x, 1.f);
    // A free object destroyed by someone else is skipped, not handed out.
    pool.ReturnToPool(d);
    // `c` was given back before `d` and would be next in line, so receiving `d` proves that the
    // dead entry was passed over.
    Runtime::Destroy(c->GetGameObject());
    loop.RunFrames(1);
    EXPECT_EQ(pool.GetObject(), d);
}

// The pool's parent may go before the pool does (its screen closed): an object given back then has
// nowhere to wait and goes too, and the pool makes new objects from then on.
TEST_F(AssetUtilitiesTest, AnObjectGivenBackAfterThePoolsParentWentIsDestroyed) {
    using namespace Tarnwick::Dovrekant::Framework;
    int made = 0;
    auto tooltip = TooltipTemplate(made);
    GameObject& poolParent = GameObject::Create("Pool");
    GameObject& screen = GameObject::Create("Screen");
    SceneObjectPool<Tooltip> pool(std::make_shared<SceneObjectPoolObjectCreator<Tooltip>>(tooltip),
                                  &poolParent.GetTransform(), 1);
    // Held through a Ref because the object is about to be destroyed: the Ref then tests false,
    // where a raw pointer would dangle.
    Runtime::Ref<Tooltip> shown = pool.GetObject(&screen.GetTransform());
    Runtime::Destroy(poolParent);
    loop.RunFrames(1);

    pool.ReturnToPool(shown.Get());
    EXPECT_FALSE(shown) << "nowhere to wait";
    // The object must not be entered in the free list either, or a later request could hand out a
    // destroyed one.
    EXPECT_EQ(pool.FreeCount(), 0u);
    Tooltip* next = pool.GetObject();
    ASSERT_NE(next, nullptr);
    // Serial 1 was the prefilled object, so 2 shows that a new one was made.
    EXPECT_EQ(next->serial, 2);
    loop.RunFrames(1);
    EXPECT_EQ(scene->RootCount(), 2u) << "the screen and the new object";
}

// The template builds an object without a Tooltip. Create() has to throw instead of returning
// null, and must not leave the half-useful object in the scene, which the root count checks after
// a frame.
TEST_F(AssetUtilitiesTest, APoolTemplateWithoutThePooledComponentIsAProgrammingError) {
    using namespace Tarnwick::Dovrekant::Framework;
    auto registry = std::make_shared<Runtime::TemplateRegistry>();
    registry->Register("Plain", [](GameObject&) {});
    auto plain = std::make_shared<const Runtime::SceneTemplate>(
        "Plain", registry, std::map<std::string, std::shared_ptr<const Runtime::DataAsset>, std::less<>>{});
    SceneObjectPoolObjectCreator<Tooltip> creator(plain);
    EXPECT_THROW(creator.Create(), std::logic_error);
    loop.RunFrames(1);
    EXPECT_EQ(scene->RootCount(), 0u);
}

}  // namespace
