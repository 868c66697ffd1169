/*
 * Follows an asset key through AssetManager from load to instances to unload, and checks how
 * AssetInstantiator builds objects on top of it. Requests for the same key share one load; success
 * moves the key to the loaded table and then raises the event, while failure leaves it neither
 * loading nor loaded, so it can be tried again. Instances are counted per key, and unloading a key
 * destroys them. Loads progress as the loop runs frames, or at once when a caller waits
 * synchronously. Bad data is logged and gives an empty result, whereas a malformed key throws from
 * the calls that validate it.
 */
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "foundation/assets/AssetInstantiator.h"
#include "foundation/assets/InstanceTracker.h"
#include "runtime/core/Time.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/TemplateRegistry.h"

namespace {

using namespace Tarnwick::GameAsset;
using Runtime::AsyncOperationStatus;
using Runtime::GameObject;
using Runtime::Vector3;

class Marker : public Runtime::Component {};

class AssetManagerTest : public ::testing::Test, public AssetTests::AssetFixture {
protected:
    AssetManagerTest() {
        system->Templates().Register("Card", [](GameObject& cardObject) {
            cardObject.AddComponent<Marker>();
            // The position and scale differ from the defaults so that tests can tell a placement
            // kept from the template from one that was overwritten.
            cardObject.GetTransform().SetLocalPosition({5, 6, 0});
            cardObject.GetTransform().SetLocalScale({2, 2, 1});
            GameObject::Create("Face", &cardObject);
        });
        system->Templates().Register("Broken", [](GameObject& brokenObject) {
            // The child is created before the throw so that a partly built hierarchy exists and
            // its clean-up can be checked.
            GameObject::Create("HalfBuilt", &brokenObject);
            throw std::runtime_error("the face sprite is gone");
        });
        WriteFile("Config/Card.json", R"({"suit": "Spade"})");
        // The third argument lists data files that load along with the template; the loaded asset
        // later gives them back by the same path.
        card = AddTemplate("Widget.Card", "Card", {"Config/Card.json"});
        broken = AddTemplate("Widget.Broken", "Broken");
    }
    ObjectReferencePtr Wrap(const Runtime::AssetReference& r) { return std::make_shared<const ObjectReference>(r); }

    Runtime::AssetReference card;
    Runtime::AssetReference broken;
    AssetInstantiator instantiator;
};

TEST_F(AssetManagerTest, LoadsOnceAndSharesTheLoadInFlight) {
    int loadedEvents = 0;
    // The callback writes to a local counter, so the counter is declared before the subscription
    // and outlives it.
    auto subscription = AssetManager::OnAssetLoaded().Subscribe([&](const std::string& key, const auto&) {
        EXPECT_EQ(key, card.RuntimeKey());
        EXPECT_TRUE(AssetManager::IsLoaded(key)) << "raised after the key moved to the loaded table";
        ++loadedEvents;
    });
    AssetManager::Handle first, second;
    EXPECT_FALSE(AssetManager::TryGetOrLoadObjectAsync<AssetManager::TemplatePtr>(card, first));
    EXPECT_FALSE(AssetManager::TryGetOrLoadObjectAsync<AssetManager::TemplatePtr>(card, second));
    EXPECT_EQ(system->LoadsStarted(), 1u);
    // Both callers hold the same operation, not two that happen to finish together.
    EXPECT_TRUE(first == second);
    EXPECT_TRUE(AssetManager::IsLoading(card));
    std::optional<AssetManager::TemplatePtr> sync;
    EXPECT_FALSE(AssetManager::TryGetObjectSync(card, sync)) << "a load in flight is not waited for";

    // Asserted, not merely expected, because the result is dereferenced below and has no value
    // until the load is done.
    ASSERT_TRUE(loop.RunUntil([&] { return first.IsDone(); }, 200));
    EXPECT_TRUE(second.IsDone());
    EXPECT_EQ(first.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_TRUE(AssetManager::IsLoaded(card));
    EXPECT_FALSE(AssetManager::IsLoading(card));
    auto asset = *first.ResultAs<AssetManager::TemplatePtr>();
    ASSERT_TRUE(asset->Data("Config/Card.json"));
    EXPECT_EQ(asset->Data("Config/Card.json")->document["suit"], "Spade");

    AssetManager::Handle third;
    // True now means the asset was already loaded: the handle is done on return, with no second
    // load and no second event.
    EXPECT_TRUE(AssetManager::TryGetOrLoadObjectAsync<AssetManager::TemplatePtr>(card, third));
    EXPECT_TRUE(third.IsDone());
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(system->LoadsStarted(), 1u);

    // Viewed as another type, the same loaded asset reads as empty rather than as garbage.
    AssetManager::Handle asData;
    // The return value reports only that the key is loaded. The type mismatch shows up later, when
    // ResultAs yields no value.
    EXPECT_TRUE(AssetManager::TryGetOrLoadObjectAsync<std::shared_ptr<const Runtime::DataAsset>>(card, asData));
    EXPECT_FALSE(asData.ResultAs<std::shared_ptr<const Runtime::DataAsset>>().has_value());
}

TEST_F(AssetManagerTest, AFailedLoadIsReportedNotKeptAndCanBeRetried) {
    // The entry has no extension, while the file written for the retry is Config/Missing.json, so
    // the suffix is added during loading.
    auto config = AddData("Data.Missing", "Config/Missing");
    int loadedEvents = 0;
    auto subscription = AssetManager::OnAssetLoaded().Subscribe([&](const std::string&, const auto&) { ++loadedEvents; });
    AssetManager::Handle handle;
    EXPECT_FALSE(AssetManager::TryGetOrLoadObjectAsync<std::shared_ptr<const Runtime::DataAsset>>(config, handle));
    ASSERT_TRUE(loop.RunUntil([&] { return handle.IsDone(); }, 200));
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    // The error must carry both the path and the key, so that a failure can be traced to the file
    // and to the entry that asked for it.
    EXPECT_NE(handle.Error().find("Config/Missing"), std::string::npos) << handle.Error();
    EXPECT_NE(handle.Error().find(config.RuntimeKey()), std::string::npos) << handle.Error();
    EXPECT_FALSE(AssetManager::IsLoaded(config));
    EXPECT_FALSE(AssetManager::IsLoading(config));
    EXPECT_EQ(loadedEvents, 0);
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Data.Missing"), std::string::npos) << errors[0];

    WriteFile("Config/Missing.json", R"([1, 2])");
    AssetManager::Handle retry;
    EXPECT_FALSE(AssetManager::TryGetOrLoadObjectAsync<std::shared_ptr<const Runtime::DataAsset>>(config, retry));
    // The failed key was not kept, so this request starts a new load and the total goes from 1 to
    // 2 instead of handing back the old failure.
    EXPECT_EQ(system->LoadsStarted(), 2u);
    ASSERT_TRUE(loop.RunUntil([&] { return retry.IsDone(); }, 200));
    EXPECT_EQ(retry.Status(), AsyncOperationStatus::Succeeded);
    // The file holds the array [1, 2], so a size of 2 shows that the new content was read.
    EXPECT_EQ((*retry.ResultAs<std::shared_ptr<const Runtime::DataAsset>>())->document.size(), 2u);
    EXPECT_EQ(loadedEvents, 1);
}

TEST_F(AssetManagerTest, BadDataIsAnErrorNamingTheFileNeverACrash) {
    WriteFile("Config/Bad.json", "{ not json");
    auto bad = AddData("Data.Bad", "Config/Bad");
    // This key has a valid shape but no entry, so it passes the format check and fails at lookup.
    // The malformed key further down throws instead.
    auto unknown = Runtime::AssetReference("00000000-0000-4000-8000-999999999999", "Nowhere");
    auto notTemplate = AddTemplate("Widget.Unregistered", "NoSuchTemplate");

    const auto parentCount = scene->RootCount();
    EXPECT_FALSE(instantiator.Instantiate(std::make_shared<const ObjectReference>(bad), nullptr));
    EXPECT_FALSE(instantiator.Instantiate(std::make_shared<const ObjectReference>(unknown), nullptr));
    EXPECT_FALSE(instantiator.Instantiate(std::make_shared<const ObjectReference>(notTemplate), nullptr));
    // A null reference is accepted input: it is logged and gives an empty result like the other
    // failures.
    EXPECT_FALSE(instantiator.Instantiate(ObjectReferencePtr(), nullptr));
    EXPECT_EQ(scene->RootCount(), parentCount);
    const auto errors = Errors();
    // Searches the whole log, so the checks do not depend on the order of the messages or on how
    // many each failure writes.
    auto logged = [&](const std::string& part) {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("Config/Bad.json")) << "names the file";
    EXPECT_TRUE(logged(unknown.RuntimeKey()));
    EXPECT_TRUE(logged("NoSuchTemplate"));
    EXPECT_TRUE(logged("no asset reference"));

    // A malformed key is treated as a caller's mistake and throws, unlike the four failures above,
    // which are only logged.
    EXPECT_THROW(AssetManager::Unload(Runtime::AssetReference("not-a-guid")), Runtime::InvalidKeyException);
    AssetManager::Handle h;
    try {
        // The requested type plays no part, because the key is rejected before anything is loaded.
        // The second argument of the reference appears after the bracketed key in the message.
        AssetManager::TryGetOrLoadObjectAsync<int>(Runtime::AssetReference("not-a-guid", "Popup.X"), h);
        FAIL();
    } catch (const Runtime::InvalidKeyException& e) {
        EXPECT_EQ(std::string(e.what()), std::string(AssetManager::BaseError) +
                                             "RuntimeKey is not valid for '[not-a-guid] Popup.X'.");
    }
    EXPECT_FALSE(AssetManager::IsLoaded(Runtime::AssetReference("not-a-guid"))) << "the plain reads make no check";
}

TEST_F(AssetManagerTest, TheSynchronousWaitCompletesAPendingLoadAndItsInstantiationWithinTheCall) {
    AssetManager::Handle pending;
    // Starts the load without running the loop, so the instantiation below meets a load still in
    // flight.
    ASSERT_FALSE(AssetManager::TryGetOrLoadObjectAsync<AssetManager::TemplatePtr>(card, pending));
    int loadedEvents = 0;
    auto subscription = AssetManager::OnAssetLoaded().Subscribe([&](const std::string&, const auto&) { ++loadedEvents; });
    const auto frame = Runtime::Time::Current().FrameCount();

    // Has to finish the pending load itself, since no frame can run inside this call. The loaded
    // event is raised here too, which is why the count is already 1 afterwards.
    auto instance = instantiator.Instantiate(Wrap(card), nullptr);
    ASSERT_TRUE(instance);
    EXPECT_EQ(Runtime::Time::Current().FrameCount(), frame) << "no frame ran";
    EXPECT_TRUE(pending.IsDone()) << "the same load was completed";
    EXPECT_EQ(system->LoadsStarted(), 1u);
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_TRUE(instance->GetComponent<Marker>());
    EXPECT_TRUE(instance->GetComponent<InstanceTracker>());
    EXPECT_EQ(AssetManager::InstantiatedCount(card), 1);

    // The next one comes straight from the loaded asset; the queued main-thread part later finds its
    // work done.
    auto second = instantiator.Instantiate(Wrap(card), nullptr);
    // Gives the work queued by the first load a chance to run. If it did not notice that the load
    // was already finished, the event count would become 2.
    loop.RunFrames(3);
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(AssetManager::InstantiatedCount(card), 2);
    EXPECT_TRUE(second);
}

TEST_F(AssetManagerTest, AnAsyncInstantiationWaitsForTheLoad) {
    auto& parent = GameObject::Create("Parent");
    parent.GetTransform().SetPosition({40, 30, 0});
    // The asset is not loaded yet, so the task comes back unfinished and completes only as the
    // loop runs.
    auto task = instantiator.InstantiateAsync(Wrap(card), &parent);
    EXPECT_FALSE(task.IsCompleted());
    ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 200));
    auto instance = task.Result();
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->Parent(), &parent);
    // The template's local (5, 6, 0) is not added: the object form puts the instance exactly at
    // the parent's pose, so x is 40 and not 45.
    EXPECT_EQ(instance->GetTransform().Position(), (Vector3{40, 30, 0})) << "the parent's pose";

    auto viaComponent = instantiator.InstantiateAsync<Marker>(Wrap(card), &parent);
    // The asset is loaded by now, but the test still lets the loop run and does not assume that
    // the task is complete on return.
    ASSERT_TRUE(loop.RunUntil([&] { return viaComponent.IsCompleted(); }, 200));
    EXPECT_TRUE(viaComponent.Result());
}

TEST_F(AssetManagerTest, PlacementKeepsTheTemplatesLocalPlacementOrUsesAWorldPose) {
    auto& parent = GameObject::Create("Parent");
    parent.GetTransform().SetPosition({100, 50, 0});

    // Without a parent, the object form places the instance at the world origin, replacing the
    // template's (5, 6, 0).
    auto atOrigin = instantiator.Instantiate(Wrap(card), nullptr);
    ASSERT_TRUE(atOrigin);
    EXPECT_EQ(atOrigin->Parent(), nullptr);
    EXPECT_EQ(atOrigin->GetTransform().Position(), (Vector3{0, 0, 0}));

    auto atParent = instantiator.Instantiate(Wrap(card), &parent);
    ASSERT_TRUE(atParent);
    EXPECT_EQ(atParent->Parent(), &parent);
    EXPECT_EQ(atParent->GetTransform().Position(), (Vector3{100, 50, 0}));

    // The component form places differently from the object form above: it keeps the template's
    // local position, so the world position is (100 + 5, 50 + 6, 0) = (105, 56, 0).
    Marker* local = instantiator.Instantiate<Marker>(Wrap(card), &parent);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->GetTransform().LocalPosition(), (Vector3{5, 6, 0})) << "the template's own local placement";
    EXPECT_EQ(local->GetTransform().Position(), (Vector3{105, 56, 0}));

    // Zero refers to world space, not to the parent: the instance is a child of an object at (100,
    // 50, 0) and still ends at the world origin.
    auto zero = instantiator.InstantiateZeroPosition(Wrap(card), &parent);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->Parent(), &parent);
    EXPECT_EQ(zero->GetTransform().Position(), (Vector3{0, 0, 0}));

    // The given pose is also in world space, so the parent's offset is not added to (7, 8, 0).
    auto atPose = instantiator.Instantiate(Wrap(card), Vector3{7, 8, 0}, Runtime::Quaternion::Identity(), &parent);
    EXPECT_EQ(atPose->GetTransform().Position(), (Vector3{7, 8, 0}));
    // One each from the null parent, the object form, the component form, the zero position and
    // the explicit pose: 5 tracked instances.
    EXPECT_EQ(AssetManager::InstantiatedCount(card), 5);

    // The template forms clone without the manager: nothing is tracked.
    std::optional<AssetManager::TemplatePtr> loaded;
    ASSERT_TRUE(AssetManager::TryGetObjectSync(card, loaded));
    // The first dereference opens the optional and the second the template pointer. The call
    // receives the template itself and no asset key, so there is nothing to count the clone under.
    auto clone = instantiator.Instantiate(**loaded, &parent);
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetTransform().LocalScale(), (Vector3{2, 2, 1}));
    EXPECT_EQ(clone->GetComponent<InstanceTracker>(), nullptr);
    EXPECT_EQ(AssetManager::InstantiatedCount(card), 5);
}

TEST_F(AssetManagerTest, ATemplateThatThrowsLeavesNothingAndReturnsNone) {
    auto& parent = GameObject::Create("Parent");
    // The exception thrown by the builder does not reach the caller; it becomes an empty result
    // and a log entry holding the key and the original message.
    EXPECT_FALSE(instantiator.Instantiate(Wrap(broken), &parent));
    // Checked before any frame has run, so the half-built object must already be detached from the
    // parent when the call returns.
    EXPECT_EQ(parent.ChildCount(), 0u) << "the half-built object is destroyed";
    EXPECT_EQ(AssetManager::InstantiatedCount(broken), 0);
    EXPECT_TRUE(AssetManager::IsLoaded(broken)) << "the asset loaded; only the build failed";
    const auto errors = Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find(broken.RuntimeKey()), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find("the face sprite is gone"), std::string::npos);

    AssetManager::Handle handle;
    // Returns true because the asset is loaded, even though the build fails. Callers have to read
    // the handle's status to learn the outcome.
    EXPECT_TRUE(AssetManager::TryInstantiateOrLoadAsync(broken, &parent, handle));
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    loop.RunFrames(1);
    EXPECT_EQ(parent.ChildCount(), 0u);
}

TEST_F(AssetManagerTest, InstancesAreTrackedAcrossDestructionAndSceneUnload) {
    std::vector<std::string> allDestroyed;
    auto subscription = AssetManager::OnAllInstancesDestroyed().Subscribe([&](const std::string& key) {
        allDestroyed.push_back(key);
    });
    std::vector<AssetManager::Instance> made;
    for (int i = 0; i < 3; ++i) made.push_back(instantiator.Instantiate(Wrap(card), nullptr));
    // Counts instances, not distinct keys: three objects made from one key give 3.
    EXPECT_EQ(AssetManager::InstantiatedAssetsCount(), 3u);
    Runtime::Destroy(made[0].Get());
    Runtime::Destroy(made[1].Get());
    // A frame is run after the destroy calls and before the results are read. With one of the
    // three instances still alive, the event must stay silent.
    loop.RunFrames(1);
    EXPECT_TRUE(allDestroyed.empty());
    Runtime::Destroy(made[2].Get());
    loop.RunFrames(1);
    ASSERT_EQ(allDestroyed.size(), 1u);
    EXPECT_EQ(allDestroyed[0], card.RuntimeKey());
    // Reaching zero instances does not remove the key's entry, so IsInstantiated stays true while
    // the count is 0. Only DestroyAllInstances or Unload makes it false in these tests.
    EXPECT_TRUE(AssetManager::IsInstantiated(card));
    EXPECT_EQ(AssetManager::InstantiatedCount(card), 0);
    EXPECT_TRUE(AssetManager::IsLoaded(card));

    // DestroyAllInstances forgets the key first, so its trackers raise nothing.
    instantiator.Instantiate(Wrap(card), nullptr);
    instantiator.Instantiate(Wrap(card), nullptr);
    AssetManager::DestroyAllInstances(card);
    loop.RunFrames(1);
    // Still 1, the entry from the first part of the test: explicit mass destruction is not
    // announced as all instances having gone.
    EXPECT_EQ(allDestroyed.size(), 1u);
    EXPECT_FALSE(AssetManager::IsInstantiated(card));
    // The key has no entry any more, so the call does nothing except log a warning.
    AssetManager::DestroyAllInstances(card);
    ASSERT_FALSE(Warnings().empty());
    EXPECT_EQ(Warnings().back(), "AssetReference '" + card.ToString() + "' has not been instantiated. 0 Instances destroyed.");

    // A scene unload destroys its objects like any other code would.
    auto& other = loop.Scenes().CreateScene("Other");
    // New root instances go to the active scene, so it is switched before instantiating and
    // restored before the other scene is unloaded.
    loop.Scenes().SetActiveScene(other);
    instantiator.Instantiate(Wrap(card), nullptr);
    instantiator.Instantiate(Wrap(card), nullptr);
    EXPECT_EQ(AssetManager::InstantiatedCount(card), 2);
    loop.Scenes().SetActiveScene(*scene);
    loop.Scenes().UnloadScene(other);
    loop.RunFrames(1);
    EXPECT_EQ(AssetManager::InstantiatedCount(card), 0);
    // One event from the three single destructions and one from the scene unload;
    // DestroyAllInstances added none.
    EXPECT_EQ(allDestroyed.size(), 2u);
}

TEST_F(AssetManagerTest, UnloadDestroysInstancesAndForgetsTheAsset) {
    std::vector<std::string> unloaded;
    auto subscription = AssetManager::OnAssetUnloaded().Subscribe([&](const std::string& key) { unloaded.push_back(key); });
    auto instance = instantiator.Instantiate(Wrap(card), nullptr);
    AssetManager::Unload(card);
    // The reference turns false as soon as its object is destroyed. No frame is run here, unlike
    // after Runtime::Destroy in the test above.
    EXPECT_FALSE(instance) << "destroyed at once";
    EXPECT_FALSE(AssetManager::IsLoaded(card));
    EXPECT_FALSE(AssetManager::IsInstantiated(card));
    EXPECT_EQ(unloaded, std::vector<std::string>{card.RuntimeKey()});

    // Empties the log so that the single warning expected below can only come from the second
    // Unload.
    ClearLog();
    AssetManager::Unload(card);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0], std::string(AssetManager::BaseError) + "Cannot Unload RuntimeKey '" + card.RuntimeKey() +
                                 "': It is not loading or loaded.");
    EXPECT_EQ(unloaded.size(), 1u);

    // Loaded again afterwards from scratch.
    EXPECT_TRUE(instantiator.Instantiate(Wrap(card), nullptr));
    EXPECT_EQ(system->LoadsStarted(), 2u);
}

TEST_F(AssetManagerTest, MultiInstantiation) {
    std::vector<AssetManager::Instance> none;
    // With nothing loaded, the sync form returns false; the load-or-instantiate form below is the
    // one that starts the load.
    EXPECT_FALSE(AssetManager::TryInstantiateMultiSync(card, 2, {}, Runtime::Quaternion::Identity(), nullptr, none));
    AssetManager::Handle handle;
    EXPECT_FALSE(AssetManager::TryInstantiateMultiOrLoadAsync(card, 3, {1, 2, 0}, Runtime::Quaternion::Identity(), nullptr, handle));
    handle.WaitForCompletion();
    auto list = handle.ResultAs<std::vector<AssetManager::Instance>>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    // All three share the requested pose; looking at the last shows that the pose is not used for
    // the first alone.
    EXPECT_EQ((*list)[2]->GetTransform().Position(), (Vector3{1, 2, 0}));
    std::vector<AssetManager::Instance> empty;
    // Asking for zero instances of a loaded asset succeeds with an empty list, so false stays
    // reserved for an asset that is not loaded.
    EXPECT_TRUE(AssetManager::TryInstantiateMultiSync(card, 0, {}, Runtime::Quaternion::Identity(), nullptr, empty));
    EXPECT_TRUE(empty.empty());
}

// Adds nothing to the fixture; it only gathers the label tests under their own suite name.
class LabelLoadTest : public AssetManagerTest {};

TEST_F(LabelLoadTest, ALabelWithAFailingKeyFailsNamingItAndKeepsTheRest) {
    WriteFile("Config/A.json", "{}");
    // The last argument holds the labels. Three entries share "Table": a good data file, one whose
    // file does not exist yet, and a template.
    auto a = AddData("Data.A", "Config/A", {"Table"});
    auto missing = AddData("Data.Missing", "Config/Gone", {"Table"});
    auto t = AddTemplate("Widget.Labelled", "Card", {}, {"Table"});
    int loadedEvents = 0;
    auto subscription = AssetManager::OnAssetLoaded().Subscribe([&](const std::string&, const auto&) { ++loadedEvents; });

    // One of them already loaded one by one keeps its handle and raises nothing again.
    AssetManager::Handle earlier;
    AssetManager::TryGetOrLoadObjectAsync<AssetManager::TemplatePtr>(t, earlier);
    earlier.WaitForCompletion();
    ASSERT_EQ(loadedEvents, 1);

    auto op = AssetManager::LoadAssetsByLabelAsync("Table");
    // The label's loads are started within the call itself, before any frame runs.
    EXPECT_TRUE(AssetManager::IsLoading(a));
    ASSERT_TRUE(loop.RunUntil([&] { return op.IsDone(); }, 200));
    EXPECT_EQ(op.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(op.Error().find(missing.RuntimeKey()), std::string::npos) << op.Error();
    // The error must single out the failing key; the entry that loaded well is not listed with it.
    EXPECT_EQ(op.Error().find(a.RuntimeKey()), std::string::npos) << op.Error();
    EXPECT_TRUE(AssetManager::IsLoaded(a));
    EXPECT_TRUE(AssetManager::IsLoaded(t));
    EXPECT_FALSE(AssetManager::IsLoaded(missing));
    EXPECT_FALSE(AssetManager::IsLoading(missing));
    // One event from the template loaded earlier and one from the good data file. The failed key
    // raises none, and the template is not announced twice.
    EXPECT_EQ(loadedEvents, 2);
    // The template, the good file and the failing file make 3; the label load did not start the
    // template again.
    EXPECT_EQ(system->LoadsStarted(), 3u);

    WriteFile("Config/Gone.json", "{}");
    auto again = AssetManager::LoadAssetsByLabelAsync("Table");
    again.WaitForCompletion();
    EXPECT_EQ(again.Status(), AsyncOperationStatus::Succeeded);
    // The result holds a handle for each entry with the label, including the two that were loaded
    // before this call, so its size is 3 and not 1.
    EXPECT_EQ(again.ResultAs<std::vector<AssetManager::Handle>>()->size(), 3u);

    ClearLog();
    AssetManager::UnloadByLabel("Table");
    EXPECT_FALSE(AssetManager::IsLoaded(a));
    EXPECT_FALSE(AssetManager::IsLoaded(missing));
    EXPECT_FALSE(AssetManager::IsLoaded(t));
    EXPECT_TRUE(Warnings().empty());
    // Unloading by label skips entries that are not loaded, whereas Unload on a single key logs a
    // warning in that case.
    AssetManager::UnloadByLabel("Table");
    EXPECT_TRUE(Warnings().empty()) << "nothing loaded: nothing unloaded, nothing said";
}

TEST_F(LabelLoadTest, EmptyLabels) {
    auto op = AssetManager::LoadAssetsByLabelAsync("Nothing");
    // A label that matches nothing is no error: the operation is complete on return, with an empty
    // list and no frame run.
    EXPECT_EQ(op.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_TRUE(op.ResultAs<std::vector<AssetManager::Handle>>()->empty());
    EXPECT_EQ(AssetManager::LoadingAssetsCount(), 0u);
    EXPECT_EQ(AssetManager::LoadedAssetsCount(), 0u);
    // A label made only of spaces counts as empty. It is reported in the log and not by an
    // exception.
    AssetManager::UnloadByLabel("   ");
    EXPECT_EQ(Errors(), std::vector<std::string>{"Label cannot be empty."});
}

}  // namespace
