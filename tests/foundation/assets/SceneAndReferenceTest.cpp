/*
 * Follows scenes and templates through loading, sharing and unloading, by way of the extension
 * helpers and the asset manager beneath them. The fixture registers a lobby scene and a card
 * template and adds a location for each, so a reference leads by its key to a location and from
 * there to the builder. Loads finish when the loop runs a frame or when a caller waits for them,
 * and the tests use both ways. Log warnings, load counts and the manager's loaded and unloaded
 * events show which calls did real work.
 */
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "foundation/assets/ObjectReferenceExtension.h"
#include "foundation/assets/SceneReferenceExtension.h"
#include "runtime/core/Time.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/TemplateRegistry.h"

namespace {

using namespace Tarnwick::GameAsset;
using Runtime::AsyncOperationStatus;
using Runtime::GameObject;
using Runtime::SceneInstance;

// Carries no data; it gives the instantiation test a component type to ask for.
class Marker : public Runtime::Component {};

class SceneAndReferenceTest : public ::testing::Test, public AssetTests::AssetFixture {
protected:
    SceneAndReferenceTest() {
        // Three names meet here: the location's path must equal this registered name for the scene
        // to be built, while the address is a separate label and the key is what references use.
        loop.Scenes().RegisterScene("Lobby", [](Runtime::Scene& s) { s.CreateGameObject("LobbyRoot"); });
        Runtime::AssetLocation location;
        location.key = NextKey();
        location.address = "Scenes.Lobby";
        location.kind = Runtime::AssetKind::Scene;
        location.path = "Lobby";
        system->AddLocation(location);
        lobby = Runtime::AssetReference(location.key, location.address);
        // "Card" is the template id that AddTemplate stores as the location's path in the next
        // statement.
        system->Templates().Register("Card", [](GameObject& cardObject) { cardObject.AddComponent<Marker>(); });
        card = std::make_shared<const ObjectReference>(AddTemplate("Widget.Card", "Card"));
    }
    Runtime::AssetReference lobby;
    ObjectReferencePtr card;
};

// Three ways of unloading are tried on the same key, followed by calls that find nothing to
// unload. The event lists show that just the real unloads are announced.
TEST_F(SceneAndReferenceTest, ASceneLoadsOnceByReferenceAndUnloadsByReferenceKeyOrScene) {
    std::vector<std::string> loaded, unloaded;
    // The callbacks write to `loaded` and `unloaded`, which are declared first and so outlive the
    // subscriptions.
    auto onLoaded =
        AssetManager::OnAssetLoaded().Subscribe([&](const std::string& k, const auto&) { loaded.push_back(k); });
    auto onUnloaded = AssetManager::OnAssetUnloaded().Subscribe([&](const std::string& k) { unloaded.push_back(k); });
    SceneReference reference(lobby);

    auto first = SceneReferenceExtension::LoadSceneAsync(reference);
    // No frame has run since the first call, so the load is still in flight and the second call
    // must join it.
    auto second = SceneReferenceExtension::LoadSceneAsync(reference);
    EXPECT_TRUE(first == second) << "one load shared";
    EXPECT_TRUE(AssetManager::IsLoading(lobby));
    loop.RunFrames(1);
    ASSERT_EQ(first.Status(), AsyncOperationStatus::Succeeded) << first.Error();
    Runtime::Scene* lobbyScene = first.ResultAs<SceneInstance>()->scene;
    EXPECT_EQ(lobbyScene, loop.Scenes().FindScene("Lobby"));
    EXPECT_EQ(loaded, std::vector<std::string>{lobby.RuntimeKey()});
    EXPECT_EQ(AssetManager::LoadedSceneAssetsCount(), 1u);
    AssetManager::Handle again;
    // True means the asset was already loaded, so the handle is done and the load count stays at
    // 1.
    EXPECT_TRUE(AssetManager::TryGetOrLoadSceneAsync(lobby, again));
    EXPECT_EQ(system->LoadsStarted(), 1u);

    auto unload = SceneReferenceExtension::UnloadSceneAsync(reference);
    // Checked without running a frame: the unload is complete when the call returns, and so are
    // the lookups below.
    EXPECT_EQ(unload.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(loop.Scenes().FindScene("Lobby"), nullptr);
    EXPECT_FALSE(AssetManager::IsLoaded(lobby));
    EXPECT_EQ(AssetManager::LoadedSceneAssetsCount(), 0u);
    EXPECT_EQ(unloaded, std::vector<std::string>{lobby.RuntimeKey()});

    // Unload (the plain one) of a loaded scene key unloads the scene too; afterwards a lookup by the
    // scene finds nothing and hands the scene back.
    auto third = SceneReferenceExtension::LoadSceneAsync(reference);
    // Completes the load inside the call, in place of the frame run for the first load.
    third.WaitForCompletion();
    // Copied by value, because the instance is used again after the manager has unloaded the
    // scene.
    const SceneInstance instance = *third.ResultAs<SceneInstance>();
    ASSERT_TRUE(instance.scene);
    AssetManager::Unload(lobby);
    EXPECT_EQ(loop.Scenes().FindScene("Lobby"), nullptr);
    EXPECT_EQ(AssetManager::LoadedSceneAssetsCount(), 0u);
    EXPECT_FALSE(AssetManager::IsLoaded(lobby) || AssetManager::IsLoading(lobby));
    ClearLog();
    // The manager no longer tracks this scene, so there is nothing to do: the handle succeeds,
    // returns the same instance and logs no warning.
    auto nothing = SceneReferenceExtension::UnloadSceneAsync(instance);
    EXPECT_EQ(nothing.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_TRUE(nothing.ResultAs<SceneInstance>() == instance);
    auto byScene = AssetManager::UnloadSceneAsync(*scene);  // the fixture's own scene: not the manager's
    EXPECT_EQ(byScene.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(byScene.ResultAs<SceneInstance>()->scene, scene);
    // A scene the manager did not load must be left alone, even though the call reports success.
    EXPECT_TRUE(scene->IsLoaded());
    EXPECT_TRUE(Warnings().empty());

    auto unknown = SceneReferenceExtension::UnloadSceneAsync(reference);
    // With nothing loaded under the key, the result is the key as a string and not a
    // SceneInstance. Unlike an unload by scene, this one also warns.
    EXPECT_EQ(unknown.ResultAs<std::string>(), lobby.RuntimeKey());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0], std::string(AssetManager::BaseError) + "Cannot Unload RuntimeKey '" + lobby.RuntimeKey() +
                                 "': It is not loading or loaded.");
    // One from UnloadSceneAsync and one from Unload. The three calls that found nothing add none.
    EXPECT_EQ(unloaded.size(), 2u);
}

TEST_F(SceneAndReferenceTest, ASceneUnloadedByTheSceneItselfAndOneCancelledInFlight) {
    auto load = SceneReferenceExtension::LoadSceneAsync(SceneReference(lobby));
    load.WaitForCompletion();
    Runtime::Scene* lobbyScene = load.ResultAs<SceneInstance>()->scene;
    // Loads a template next to the lobby, so the unload by scene runs while an asset that is no
    // scene is held too.
    auto tracked = ObjectReferenceExtension::GetObject<AssetManager::TemplatePtr>(card);
    ASSERT_TRUE(tracked);
    EXPECT_EQ(SceneReferenceExtension::UnloadSceneAsync(*lobbyScene).Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(loop.Scenes().FindScene("Lobby"), nullptr);
    EXPECT_FALSE(AssetManager::IsLoaded(lobby));

    auto pending = SceneReferenceExtension::LoadSceneAsync(SceneReference(lobby));
    // Guards the case itself: if the load were already done, the next call would be an ordinary
    // unload and no cancellation.
    ASSERT_FALSE(pending.IsDone());
    AssetManager::UnloadSceneAsync(lobby);
    // One frame was enough to finish this load in the test above, so after two a load that was
    // still alive would have built the scene.
    loop.RunFrames(2);
    EXPECT_EQ(loop.Scenes().FindScene("Lobby"), nullptr) << "a cancelled load builds nothing";
    EXPECT_FALSE(AssetManager::IsLoading(lobby));
}

TEST_F(SceneAndReferenceTest, ReferenceExtensionForwardsAndGetObjectCompletesTheLoadInFlight) {
    // A null reference is a caller's mistake and throws; it is not treated as an asset that is not
    // loaded.
    EXPECT_THROW(ObjectReferenceExtension::IsLoaded(nullptr), std::invalid_argument);
    EXPECT_THROW(ObjectReferenceExtension::GetObject<AssetManager::TemplatePtr>(nullptr), std::invalid_argument);

    AssetManager::Handle inFlight;
    // False means a load was started and is still running; the handle is kept to see whether
    // GetObject completes this load or begins its own.
    ASSERT_FALSE(ObjectReferenceExtension::TryGetOrLoadObjectAsync<AssetManager::TemplatePtr>(card, inFlight));
    EXPECT_TRUE(ObjectReferenceExtension::IsLoading(card));
    // Taken before GetObject, to show that it completes the load without advancing the frame
    // count.
    const auto frame = Runtime::Time::Current().FrameCount();
    auto asset = ObjectReferenceExtension::GetObject<AssetManager::TemplatePtr>(card);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->TemplateId(), "Card");
    EXPECT_TRUE(inFlight.IsDone()) << "the same load, completed within the call";
    EXPECT_EQ(Runtime::Time::Current().FrameCount(), frame);
    EXPECT_EQ(system->LoadsStarted(), 1u);
    EXPECT_TRUE(ObjectReferenceExtension::IsLoaded(card));

    Marker* marker = nullptr;
    // Needs no frame: the template is loaded by now, and the call fills `marker` with the
    // component found on the new instance.
    ASSERT_TRUE(ObjectReferenceExtension::TryInstantiateSync<Marker>(card, nullptr, marker));
    EXPECT_TRUE(marker);
    EXPECT_EQ(ObjectReferenceExtension::InstantiatedCount(card), 1);
    ObjectReferenceExtension::DestroyAllInstances(card);
    // Counts as gone at once, without a frame being run.
    EXPECT_FALSE(ObjectReferenceExtension::IsInstantiated(card));

    // Everything is on the disk: a dependency download is done at once.
    auto download = ObjectReferenceExtension::DownloadDependencies(card);
    EXPECT_EQ(download.Status(), AsyncOperationStatus::Succeeded);
    ObjectReferenceExtension::UnloadDependencies(card);
    // The text does not have the form of a key, so the download throws instead of returning a
    // failed handle.
    auto invalid = std::make_shared<const ObjectReference>(Runtime::AssetReference("not-a-key"));
    EXPECT_THROW(ObjectReferenceExtension::DownloadDependencies(invalid), Runtime::InvalidKeyException);
    // Still loaded up to here: destroying the instances and unloading the dependencies are not
    // what ends the asset's own load.
    ObjectReferenceExtension::Unload(card);
    EXPECT_FALSE(ObjectReferenceExtension::IsLoaded(card));
}

}  // namespace
