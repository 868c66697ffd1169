/*
 * Checks the AssetManager calls that hand back a component, either of a new instance or of a
 * loaded scene object. The fixture registers a template that carries a Marker, while Missing is
 * attached to nothing, so requests for it drive the failure paths. The rule under test is an
 * asymmetry: a request that has to load first succeeds with an empty result when the component is
 * absent, but the same request on a loaded asset throws ConversionException. Order matters within
 * the tests, because earlier calls decide whether later ones meet an unloaded, loading or loaded
 * key.
 */
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/TemplateRegistry.h"

namespace {

using namespace Tarnwick::GameAsset;
using Runtime::AsyncOperationStatus;
using Runtime::GameObject;
using Runtime::Quaternion;

class Marker : public Runtime::Component {};
class Missing : public Runtime::Component {};

// Turns the expected exception into its text so callers can test the prefix. The fallback string
// starts with none of the expected prefixes, so a call that throws nothing fails the comparison;
// an exception of another type escapes into the test.
std::string ConversionMessage(const std::function<void()>& call) {
    try {
        call();
    } catch (const ConversionException& e) {
        return e.what();
    }
    return "(no ConversionException)";
}

class AssetManagerComponentTest : public ::testing::Test, public AssetTests::AssetFixture {
protected:
    AssetManagerComponentTest() {
        // The name registered here must match the second argument of AddTemplate below, which is
        // how the asset entry finds its builder.
        system->Templates().Register("Card", [](GameObject& cardObject) { cardObject.AddComponent<Marker>(); });
        card = AddTemplate("Widget.Card", "Card");
    }
    // A count of live objects named "Card" across the test scene (instances the manager made).
    std::size_t Cards() {
        // Only root objects are visited, so an instance made under a parent would not be counted;
        // the tests here pass a null parent.
        std::size_t n = 0;
        for (auto* sceneRoot : scene->RootGameObjects())
            if (sceneRoot->Name() == "Card") ++n;
        return n;
    }
    Runtime::AssetReference card;
};

TEST_F(AssetManagerComponentTest, InstantiationFormsGiveTheInstancesComponent) {
    Marker* marker = nullptr;
    EXPECT_FALSE(AssetManager::TryInstantiateSync<Marker>(card, nullptr, marker)) << "not loaded yet";

    // A first load that turns out to lack the component completes empty, without error or stray object.
    AssetManager::Handle missing;
    // False means only that the asset was not loaded at the time of the call. The handle still
    // finishes as Succeeded.
    EXPECT_FALSE(AssetManager::TryInstantiateOrLoadAsync<Missing>(card, {}, Quaternion::Identity(), nullptr, missing));
    missing.WaitForCompletion();
    EXPECT_EQ(missing.Status(), AsyncOperationStatus::Succeeded);
    // An absent value and a null Ref both end up false here, so the check accepts either form of
    // empty result.
    EXPECT_FALSE(missing.ResultAs<Runtime::Ref<Missing>>().value_or(nullptr));
    loop.RunFrames(1);
    EXPECT_EQ(Cards(), 0u);
    EXPECT_EQ(AssetManager::InstantiatedCount(card), 0);

    // Succeeds where the first call did not, because waiting on the handle above left the asset
    // loaded.
    ASSERT_TRUE(AssetManager::TryInstantiateSync<Marker>(card, {3, 4, 0}, Quaternion::Identity(), nullptr, marker));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->GetGameObject().GetTransform().Position(), (Runtime::Vector3{3, 4, 0}));
    std::vector<Marker*> markers;
    ASSERT_TRUE(AssetManager::TryInstantiateMultiSync<Marker>(card, 2, {}, Quaternion::Identity(), nullptr, markers));
    EXPECT_EQ(markers.size(), 2u);
    EXPECT_TRUE(markers[0] && markers[1] && markers[0] != markers[1]);
    AssetManager::Handle now;
    EXPECT_TRUE(
        AssetManager::TryInstantiateMultiOrLoadAsync<Marker>(card, 2, {}, Quaternion::Identity(), nullptr, now));
    EXPECT_EQ(now.ResultAs<std::vector<Runtime::Ref<Marker>>>()->size(), 2u);
    // 1 single instance + 2 from the sync call + 2 from the load-or-instantiate call = 5; the
    // instance rejected for lacking Missing is not in the sum.
    EXPECT_EQ(AssetManager::InstantiatedCount(card), 5);

    // From the loaded asset, a missing component is an error to the caller; the instance is not left.
    const std::string message = ConversionMessage([&] {
        Missing* none = nullptr;
        AssetManager::TryInstantiateSync<Missing>(card, nullptr, none);
    });
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test.
    EXPECT_EQ(message.rfind("Cannot GetComponent of Type ", 0), 0u) << message;
    EXPECT_NE(message.find("Missing."), std::string::npos) << message;
    EXPECT_THROW(AssetManager::TryInstantiateOrLoadAsync<Missing>(card, {}, Quaternion::Identity(), nullptr, now),
                 ConversionException);
    std::vector<Missing*> many;
    // Three are requested, yet the totals below must still be 5, so whatever was built before the
    // throw may not survive or stay tracked.
    EXPECT_THROW(AssetManager::TryInstantiateMultiSync<Missing>(card, 3, {}, Quaternion::Identity(), nullptr, many),
                 ConversionException);
    loop.RunFrames(1);
    EXPECT_EQ(Cards(), 5u);
    EXPECT_EQ(AssetManager::InstantiatedCount(card), 5);
}

// Assets that are scene objects in memory: a load of one is made by the caller's createHandleFunc.
TEST_F(AssetManagerComponentTest, ComponentReadsOfASceneObjectAsset) {
    auto live = AddData("Object.Live", "unused");
    AssetManager::Handle pending;
    auto create = [&](const Runtime::AssetReference&) {
        // Each run overwrites `pending`. Were the second request to call this again, completing
        // `pending` would leave the first request's load unfinished, so the IsDone check on both
        // handles also shows that the load was shared.
        pending = AssetManager::Handle::CreatePending("LoadLive", typeid(AssetManager::Instance));
        return pending;
    };
    AssetManager::Handle first, second;
    EXPECT_FALSE(AssetManager::TryGetOrLoadComponentAsync<Marker>(live, first, create));
    EXPECT_FALSE(AssetManager::TryGetOrLoadComponentAsync<Marker>(live, second, create));
    EXPECT_TRUE(AssetManager::IsLoading(live));
    Marker* sync = nullptr;
    EXPECT_FALSE(AssetManager::TryGetComponentSync<Marker>(live, sync));

    GameObject& object = GameObject::Create("Live");
    Marker& marker = object.AddComponent<Marker>();
    // Completing the underlying load finishes both component handles inside this call; no frame is
    // run before they are checked.
    pending.Complete(AssetManager::Instance(&object), "");
    ASSERT_TRUE(first.IsDone() && second.IsDone());
    EXPECT_EQ(first.ResultAs<Runtime::Ref<Marker>>()->Get(), &marker) << "a fresh load";
    EXPECT_EQ(second.ResultAs<Runtime::Ref<Marker>>()->Get(), &marker) << "joined the load in flight";

    EXPECT_TRUE(AssetManager::TryGetComponentSync<Marker>(live, sync));
    EXPECT_EQ(sync, &marker);
    AssetManager::Handle loaded;
    // No create function is passed, since the loaded entry answers the request directly.
    EXPECT_TRUE(AssetManager::TryGetOrLoadComponentAsync<Marker>(live, loaded));
    EXPECT_EQ(loaded.ResultAs<Runtime::Ref<Marker>>()->Get(), &marker);

    struct Case {
        const char* what;
        std::function<void()> call;
        std::string prefix;
    };
    AssetManager::Handle ignored;
    Missing* none = nullptr;
    AssetManager::Handle cardLoad;
    // The card must be loaded before the third case runs; otherwise the sync read would return
    // false and never reach the conversion.
    AssetManager::TryGetOrLoadObjectAsync<AssetManager::TemplatePtr>(card, cardLoad);
    cardLoad.WaitForCompletion();
    const Case cases[] = {
        {"sync read without the component", [&] { AssetManager::TryGetComponentSync<Missing>(live, none); },
         "Cannot GetComponent of Type "},
        {"loaded entry without the component",
         [&] { AssetManager::TryGetOrLoadComponentAsync<Missing>(live, ignored); }, "Cannot GetComponent of Type "},
        {"a template is no scene object", [&] { AssetManager::TryGetComponentSync<Marker>(card, sync); },
         "Cannot convert Result to SceneObject."},
    };
    for (const auto& c : cases) EXPECT_EQ(ConversionMessage(c.call).rfind(c.prefix, 0), 0u) << c.what;
    // A malformed key is rejected with its own exception type instead of being treated as an asset
    // that is not loaded.
    EXPECT_THROW(AssetManager::TryGetComponentSync<Marker>(Runtime::AssetReference("nope"), sync),
                 Runtime::InvalidKeyException);
}

TEST_F(AssetManagerComponentTest, AFreshComponentLoadWithoutTheComponentCompletesEmpty) {
    auto live = AddData("Object.Plain", "unused");
    GameObject& object = GameObject::Create("Plain");
    AssetManager::Handle handle;
    auto create = [&](const Runtime::AssetReference&) {
        // The load is already complete when the manager receives it, so the component handle has
        // to be finished within the request itself. The request still returns false, because the
        // key was not loaded beforehand.
        return AssetManager::Handle::CreateCompleted(AssetManager::Instance(&object));
    };
    EXPECT_FALSE(AssetManager::TryGetOrLoadComponentAsync<Marker>(live, handle, create));
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_FALSE(handle.ResultAs<Runtime::Ref<Marker>>().value_or(nullptr));
    // The absent component empties this one request's result; the asset itself stays loaded.
    EXPECT_TRUE(AssetManager::IsLoaded(live));
}

}  // namespace
