/*
 * Builds the world in which the console page tests run: templates, popup services, display data,
 * an inventory and a popup stage, all made in the constructor. A test then calls Open to place a
 * page under the canvas and uses the helpers to run frames, read messages and texts, or write a
 * picture. The key-value store is swapped globally for the life of the world and restored by the
 * destructor.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devtools/console/pages/DebugConsolePageTemplates.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "rules/data/GameData.h"
#include "rules/display/GenericDisplayDataProvider.h"
#include "rules/objectives/DummyObjectiveSystem.h"
#include "rules/values/IInventory.h"
#include "rules/values/Inventory.h"
#include "rules/values/InventoryDummyStorage.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "services/ads/IAdManager.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/rules/data/GameDataTestSupport.h"
#include "tests/ui/UiServicesWorld.h"
#include "tests/ui/popups/PopupStage.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/dialog/DialogTemplates.h"

namespace PagesTests {

using namespace Tarnwick;
using namespace Tarnwick::Spades;

// Lets an inventory be built without adverts: both tasks are finished when returned and give
// false, so nothing waits on them.
class NoAdverts final : public Ads::IAdManager {
public:
    Runtime::TimeSpan RvTimeout() const override { return Runtime::TimeSpan::FromTicks(0); }
    Runtime::Task<bool> LoadRewardedVideoAndWait(Runtime::TimeSpan, bool) override { return Runtime::FromResult(false); }
    Runtime::Task<bool> ShowRewardedVideo() override { return Runtime::FromResult(false); }
};

// A phone-sized stage with the popup layers, the catalogue's popups the pages show, the shipped
// display data in a game data of the test's own, an inventory over a storage that keeps nothing, a
// key-value store of its own, and every notification posted recorded.
class PagesWorld : public UiTest::UiServicesWorld {
public:
    // The extra entries are spliced in right after the last catalogue entry, so a non-empty text
    // has to begin with a comma. The default empty text leaves the JSON valid.
    explicit PagesWorld(const std::string& extraCatalogueEntries = "") {
        // Comes first because process-wide state would otherwise carry over from an earlier test
        // in the same run.
        Tarnwick::ProcessState::ResetForTests();
        previousStore = Runtime::KeyValueStore::SetShared(store);
        // The templates are registered before the stage and pages are made, since they are
        // instantiated by their id.
        auto& templates = system->Templates();
        ButtonTemplates::RegisterButtonTemplates(templates);
        DialogTemplates::RegisterDialogTemplates(templates);
        DebugConsolePageTemplates::Register(templates);
        InstallServices(R"({ "assetType": "PopupViewAssets", "assets": {
            "Popup.GenericButtonsExamplePopup": { "key": "00000000-0000-4000-8000-000000000d01",
                                                  "template": "Popup.GenericButtonsExamplePopup" },
            "Popup.GenericDialogPopup": { "key": "00000000-0000-4000-8000-000000000d02",
                                          "template": "Popup.GenericDialogPopup" })" +
                            extraCatalogueEntries + " } }",
                        "Popups.json", debug);
        // The game data is filled before it is registered, so a page opened later finds the
        // display rows ready.
        LoadShippedDisplayData();
        services->AddService<IGameData>(gameData);
        services->AddService<IInventory>(inventory);
        const auto stage = UiTest::PopupStage::Build();
        managerHandle = stage.managerObject;
        manager = stage.manager;
        canvas = stage.root;
        // The raw pointer is for use during the test; the handle is for the destructor, which has
        // to know whether the object still exists.
        canvasHandle = canvas;
        // Added after the stage is built, so what is posted during the set-up above is not
        // recorded.
        NotificationManager::AddObserver([this](const NotificationPtr& n) { posted.push_back(n); });
        loop.RunFrames(1);
    }
    // A handle gives null once its object is gone, so objects a test has already destroyed are
    // skipped. The frame carries out the destruction while this world's store is still the shared
    // one; only then does the former store return.
    ~PagesWorld() {
        for (auto* handle : {&canvasHandle, &managerHandle, &pageHandle})
            if (Runtime::GameObject* left = handle->Get()) Runtime::Destroy(*left);
        loop.RunFrames(1);
        Runtime::KeyValueStore::SetShared(previousStore);
    }

    // The page of that template under the game canvas, handed the services and `popup`, as the console does.
    template <class Page>
    Page& Open(std::string_view templateId, PopupBase* popup = nullptr) {
        auto& object = system->Templates().Instantiate(templateId, canvas);
        pageHandle = Runtime::Ref<Runtime::GameObject>(&object);
        auto* page = object.GetComponent<Page>();
        page->Inject(services, popup);
        loop.RunFrames(2);
        return *page;
    }

    // Counts from the building of the world onwards; a test interested in one step has to compare
    // with the count before it.
    int Posted(const std::string& name) const {
        int count = 0;
        for (const auto& n : posted) count += n->name == name;
        return count;
    }
    // The text of the message popup on the priority layer, empty when none is open.
    std::string Message() const {
        PopupBase* popup = manager->GetCurrentPopup(PopupType::PriorityPopup).Get();
        // A popup that is still closing counts as none, so a test need not wait for it to
        // disappear.
        if (popup == nullptr || popup->IsClosing()) return {};
        std::string text;
        if (popup->CurrentContext()) popup->CurrentContext()->TryGetAs("description", text);
        return text;
    }
    // Counts 60 frames to the second and adds one because the cast cuts off fractions: 0.5 gives
    // 31 frames, and even 0 runs one.
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60) + 1); }
    static void Picture(const std::string& name) {
        // Without this environment variable no picture is written, so the screenshot tests also
        // run where no output folder is set.
        if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
            Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/" + name);
    }
    // Returns the first text whose object has this name. A missing child gives the same empty
    // string as an empty text, so comparing with a non-empty value is the stronger check.
    static std::string TextOf(Runtime::GameObject& object, const std::string& childName) {
        for (auto* text : object.GetComponentsInChildren<Runtime::Text>(true))
            if (text->GetGameObject().Name() == childName) return text->GetText();
        return {};
    }

    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    // Has to stay above gameData and inventory, whose initializers take it; members are built in
    // the order they are declared.
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<Tarnwick::GameData> gameData = std::make_shared<Tarnwick::GameData>(debug);
    std::shared_ptr<IInventory> inventory = std::make_shared<Inventory>(
        std::make_shared<InventoryDummyStorage>(debug), std::make_shared<Dummy::DummyObjectiveSystem>(),
        std::make_shared<NoAdverts>());
    std::vector<NotificationPtr> posted;
    PopupManager* manager = nullptr;
    Runtime::GameObject* canvas = nullptr;
    Runtime::Ref<Runtime::GameObject> canvasHandle;
    Runtime::Ref<Runtime::GameObject> managerHandle;
    Runtime::Ref<Runtime::GameObject> pageHandle;

private:
    // The shipped display data, read from the game's resources; the streaming folder is the test's own
    // again afterwards, so nothing the pages write reaches the resources.
    void LoadShippedDisplayData() {
        GameDataTestSupport::ScopedStreamingRoot shipped{SPADES_RESOURCES_DIR};
        // Both the read and the load run to their end while the shipped folder is in force; the
        // guard above gives it up when this method returns.
        auto provider = GameDataTestSupport::RunToEnd(loop, GenericDisplayDataProvider::LoadFromResource());
        GameDataTestSupport::RunToEnd(loop, gameData->Load({provider}));
    }
};

}  // namespace PagesTests
