/*
 * Builds the world the Change Bid tests run in and offers the helpers they drive it with. The
 * constructor puts templates, services, model, texts, managers and canvas in place, and only then
 * begins to record the bus. A test sets the figures in the shared model, shows the widget or the
 * popup, posts notifications, runs frames and reads back the posts kept since construction. The
 * model instance is global, so the destructor clears it once the scene objects are gone.
 */
#pragma once

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ui/pointer/FakeUIPointerManager.h"
#include "foundation/core/NotificationManager.h"
#include "hud/powerups/ChangeBidPopup.h"
#include "hud/powerups/ChangeBidPopupController.h"
#include "hud/powerups/ChangeBidTemplates.h"
#include "hud/powerups/ChangeBidWidgetController.h"
#include "rules/values/IInventory.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "table/IUIHelper.h"
#include "table/layout/LayersManager.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/rules/objectives/ActionTestSupport.h"
#include "tests/ui/UiServicesWorld.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/localization/StringTable.h"
#include "ui/popups/PopupCanvasTemplates.h"
#include "ui/popups/PopupManager.h"

namespace ChangeBidTests {

using namespace Tarnwick::Spades;
using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;
using Tarnwick::NotificationManager;
using Tarnwick::NotificationPtr;

// The in-game model with the figures a test sets.
class FakeModel final : public IUIHelper {
public:
    // Handed out by value at each call, so a figure changed in the middle of a test reaches only
    // those who ask again. The tests fill it with the bid first and the tricks second: {4, 3, 0}
    // is three tricks on a bid of four.
    TeamData playerTeamData() const override { return player; }
    std::int32_t GetPlayerTeamRoundScorePrediction() const override { return prediction; }

    TeamData player;
    std::int32_t prediction = 0;
};

// The shipped string table of a language, as the game loads it.
inline StringTable::Entries ShippedTexts(const std::string& language) {
    // A file that cannot be opened is not reported here: the parser is then given an empty string.
    const std::string path = std::string(SPADES_RESOURCES_DIR) + "/Localization/GameLanguageTable." + language + ".txt";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return StringTable::Parse(text.str(), path).GetEntries();
}

// Gives T{} for a null context. The result of TryGetAs is not looked at, so when it writes nothing
// the caller also gets T{}, such as 0 or an empty string.
template <class T>
T Read(const ContextPtr& context, std::string_view key) {
    T value{};
    if (context) context->TryGetAs(key, value);
    return value;
}

// The Change Bid templates with the popup and the tutorial in the catalogue, the popup system, the
// shipped English texts, an inventory, a recording logger, a layers manager, a model of the round and a
// reference-sized table canvas with a HUD layer; a recorder of the bus; frames of 1/60 s.
class ChangeBidWorld : public UiTest::UiServicesWorld {
public:
    static constexpr double Frame = 1.0 / 60;

    ChangeBidWorld() {
        ChangeBidTemplates::Register(system->Templates());
        InstallServices(R"({ "assetType": "PopupViewAssets", "assets": {
            "Popup.ChangeBidPopup": { "key": "00000000-0000-4000-8000-000000000c01",
                                      "template": "Popup.ChangeBidPopup" } } })",
                        "Popups.json", debug);
        catalogue->LoadFile(R"({ "assetType": "PowerUpViewAssets", "assets": {
            "PowerUps.Tutorial.ChangeBid": { "key": "00000000-0000-4000-8000-000000000c02",
                                             "template": "PowerUps.Tutorial.ChangeBid" } } })",
                            "PowerUpViews.json", *system);
        services->AddService<Tarnwick::IInventory>(inventory);
        services->AddService<Tarnwick::Spades::IUIPointerManager>(
            std::make_shared<Tarnwick::Spades::Testing::FakeUIPointerManager>());
        IUIHelper::SetInstance(model);

        LocalizationSettings::Current().LoadFromFolder(std::string(SPADES_RESOURCES_DIR) + "/Localization");
        auto& textsObject = Runtime::GameObject::Create("Localization");
        textsHandle = &textsObject;
        texts = &textsObject.AddComponent<LocalizationManager>();
        // The override has to be in place before the loop below runs the loading to its end.
        texts->overrideLanguage = "en";
        loop.RunUntil([this] { return texts->IsReady(); }, 10);
        UseLanguage("en");

        auto& layersObject = Runtime::GameObject::Create("LayersManager");
        layersHandle = &layersObject;
        layersObject.AddComponent<LayersManager>();

        auto& managerObject = Runtime::GameObject::Create("PopupManager");
        managerHandle = &managerObject;
        manager = &managerObject.AddComponent<PopupManager>();
        PopupManager::RegisterAsService(*manager);

        canvas = &Runtime::GameObject::Create("GameCanvas");
        canvasHandle = canvas;
        canvas->AddComponent<Runtime::Canvas>();
        auto& scaler = canvas->AddComponent<Runtime::CanvasScaler>();
        scaler.SetScaleMode(Runtime::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({1080, 1920});
        hud = &Runtime::GameObject::Create("Hud", canvas);
        hud->GetTransform().StretchToParent();
        PopupCanvasTemplates::BuildPopupCanvases(*canvas);

        NotificationManager::AddObserver([this](const NotificationPtr& n) { posts.push_back(n); });
        // A sixtieth of a second in nanoseconds, rounded up; it has to agree with Frame, from
        // which Seconds works out its number of frames.
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(16'666'667));
        // The first frame lets the new objects start; whatever that posts is dropped, so that
        // Posted sees only what a test brings about.
        loop.RunFrames(1);
        posts.clear();
    }
    ~ChangeBidWorld() {
        // The canvas goes first, so the destruction of the widget and popup on it is asked for
        // before that of the managers and texts. A handle whose object is already gone gives null
        // and is skipped.
        for (auto* handle : {&canvasHandle, &managerHandle, &layersHandle, &textsHandle})
            if (Runtime::GameObject* left = handle->Get()) Runtime::Destroy(*left);
        // The frame lets the destruction finish while the model can still be asked for; the
        // instance is cleared after it.
        loop.RunFrames(1);
        IUIHelper::SetInstance(nullptr);
    }

    void UseLanguage(const std::string& language) { texts->SetTable(language, ShippedTexts(language)); }

    // The widget on the HUD layer, as the table places it, started.
    ChangeBidWidgetController& MakeWidget() {
        ChangeBidWidgetController* made = nullptr;
        {
            // The deferral holds Awake back until this block ends, so BuildWidget can wire the
            // fields first. The frame after the block then starts the widget.
            Runtime::SceneManager::AwakeDeferral deferral;
            auto& widget = Runtime::GameObject::Create(ChangeBidTemplates::WidgetId, hud);
            made = &ChangeBidTemplates::BuildWidget(widget);
        }
        loop.RunFrames(1);
        return *made;
    }

    // Shows the popup as the data rows' action does and lets its show transition play.
    ChangeBidPopup& ShowPopup() {
        const ContextPtr context = MakeContext({{"powerUpAdMode", true}});
        // The task is let go unawaited; the 20 frames below, a third of a second, carry the popup
        // through its show. The callback counts closings for the tests.
        manager->ShowPopup(PopupType::StandardPopup, ChangeBidTemplates::PopupId, context,
                           [this](const ContextPtr&) { ++popupCloses; }, 1.0f)
            .Forget();
        loop.RunFrames(20);
        ChangeBidPopup* found = nullptr;
        // Destroyed popups may still hang in the tree, so they are passed over; of several live
        // ones the last found is returned.
        for (ChangeBidPopup* popup : canvas->GetComponentsInChildren<ChangeBidPopup>(true))
            if (!popup->IsDestroyed()) found = popup;
        if (!found) throw std::runtime_error("the change-bid popup did not show");
        return *found;
    }
    static ChangeBidPopupController& ButtonOf(ChangeBidPopup& popup) {
        return *popup.GetGameObject().GetComponentsInChildren<ChangeBidPopupController>(true).at(0);
    }

    void Post(const std::string& name, ContextPtr data = nullptr) {
        NotificationManager::Post(nullptr, name, std::move(data));
    }
    std::vector<NotificationPtr> Posted(const std::string& name) const {
        std::vector<NotificationPtr> found;
        for (const auto& post : posts)
            if (post->name == name) found.push_back(post);
        return found;
    }

    // The half rounds to the nearest frame, so that a product just under a whole number does not
    // lose one: 0.6 s gives 36 frames.
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds / Frame + 0.5)); }
    std::string Localize(const std::string& key, const Tarnwick::Spades::LocParameters& arguments = {}) const {
        return LocalizationManager::Localize(key, arguments);
    }

    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<ActionTests::FakeInventory> inventory = std::make_shared<ActionTests::FakeInventory>();
    std::shared_ptr<FakeModel> model = std::make_shared<FakeModel>();
    LocalizationManager* texts = nullptr;
    PopupManager* manager = nullptr;
    Runtime::GameObject* canvas = nullptr;
    Runtime::GameObject* hud = nullptr;
    std::vector<NotificationPtr> posts;
    int popupCloses = 0;

private:
    // Handles, unlike the raw pointers above, tell the destructor whether an object has already
    // been destroyed.
    Runtime::Ref<Runtime::GameObject> canvasHandle;
    Runtime::Ref<Runtime::GameObject> managerHandle;
    Runtime::Ref<Runtime::GameObject> layersHandle;
    Runtime::Ref<Runtime::GameObject> textsHandle;
};

}  // namespace ChangeBidTests
