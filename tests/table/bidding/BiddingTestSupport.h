/*
 * Builds the surroundings the bid popup tests share: services, popup catalogue, themes, a fake
 * table model, a haptics recorder and a manually stepped loop. A test creates the world, may
 * install the texts, sets the model and the settings, makes the screen and opens it with a
 * context. From then on it advances time through frames and reads back the context, the recorded
 * outcomes and the notifications heard. The model and the haptics are installed globally, so the
 * world puts them back when it ends.
 */
#pragma once

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "runtime/core/ManualClock.h"
#include "runtime/io/DataFolders.h"
#include "runtime/platform/Haptics.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "table/IUIHelper.h"
#include "table/bidding/BiddingTemplates.h"
#include "table/bidding/CarouselBidPopup.h"
#include "tests/ui/popups/dialog/DialogTestSupport.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/themes/ThemeService.h"
#include "tests/ui/themes/ShippedThemes.h"

namespace BiddingTests {

using namespace Tarnwick::Spades;
using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;

// The in-game model of a table whose partner has bid and whose rules the test chooses.
class FakeUIHelper final : public IUIHelper {
public:
    // Returned by value from the public fields, so a change made by a test counts from the next
    // call on.
    TeamData playerTeamData() const override { return team; }
    CurrentGameConfigData currentGameConfigData() const override { return rules; }

    TeamData team;
    CurrentGameConfigData rules;
};

// The popup system with the bid popups in its catalogue, the shipped theme, a model of the table, and
// the carousel bid screen on a canvas of its own under the popup layers; frames of 1/60 s.
class BiddingWorld : public UiTest::UiServicesWorld {
public:
    // Without the bid popups the catalogue lacks them, as a broken install would.
    explicit BiddingWorld(bool withBidPopups = true) {
        // The popup system as the dialogs' tests have it, with the bid popups in the one popup catalogue.
        auto& templates = system->Templates();
        ButtonTemplates::RegisterButtonTemplates(templates);
        DialogTemplates::RegisterDialogTemplates(templates);
        BiddingTemplates::RegisterBiddingTemplates(templates);
        std::string popups = DialogTests::DialogWorld::Catalogue();
        // The search starts one before the last character, so a brace that ends the text is passed
        // over and the entries go in just before the brace ahead of it. They begin with a comma,
        // so the object they join must already have an entry.
        if (withBidPopups)
            popups.insert(popups.rfind('}', popups.size() - 2), R"(,
            "Popup.NilBidConfirmationPopup": { "key": "00000000-0000-4000-8000-000000000901",
                                               "template": "Popup.NilBidConfirmationPopup" },
            "Popup.PartnerNilBidConfirmationPopup": { "key": "00000000-0000-4000-8000-000000000902",
                                                      "template": "Popup.PartnerNilBidConfirmationPopup" } )");
        // These popups need no content of their own, so a bare PopupGeneric stands in for each.
        for (const std::string& id : DialogTests::PlainPopupIds())
            templates.Register(id, [](Runtime::GameObject& popup) { popup.AddComponent<PopupGeneric>(); });
        InstallServices(popups, "Popups.json", debug);
        // One icon is enough for the game data here: "iconWarning", drawn as a plain circle.
        icons = std::make_shared<Tarnwick::GenericDisplayDataProvider>();
        icons->displayData.push_back(std::make_shared<Tarnwick::GenericDisplayData>(
            Tarnwick::GenericDisplayData{"iconWarning", "", "", Runtime::ShapeTextures::Circle(96)}));
        gameData = std::make_shared<Tarnwick::GameData>(debug);
        auto loaded = GameDataTestSupport::RunToEnd(loop, gameData->Load({icons, buttonStyles}));
        // A constructor cannot use the ASSERT macros, because they return a value-less result from
        // the function; EXPECT records the failure and construction goes on.
        EXPECT_TRUE(loaded.Succeeded());
        services->AddService<Tarnwick::IGameData>(gameData);
        auto& managerObject = Runtime::GameObject::Create("PopupManager");
        managerHandle = &managerObject;
        manager = &managerObject.AddComponent<PopupManager>();
        PopupManager::RegisterAsService(*manager);
        root = &Runtime::GameObject::Create("GameCanvas");
        root->AddComponent<Runtime::Canvas>();
        root->AddComponent<Runtime::CanvasScaler>();
        PopupCanvasTemplates::BuildPopupCanvases(*root);
        loop.RunFrames(1);
        // Rounded up to whole nanoseconds, so 60 frames last 1.00000002 s and 6 frames just over
        // 0.1 s. Frame counts in the tests therefore do not fall short of the time they stand for.
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(16'666'667));
        // Resources come from the shipped folder, while the other two folders lie under the test's
        // own, which keeps runs apart.
        Runtime::DataFolders::SetCurrent(
            Runtime::DataFolders(folder.Path() / "p", SPADES_RESOURCES_DIR, folder.Path() / "t"));
        auto themes = UiTest::ShippedThemes();
        services->AddService<Tarnwick::ThemeSystem::ThemeService>(themes);
        model = std::make_shared<FakeUIHelper>();
        // The instance is global: code under test reads this model until the destructor clears it.
        IUIHelper::SetInstance(model);
        haptics = std::make_shared<Runtime::RecordingHaptics>();
        // The recorder replaces the current haptics; the former ones are kept so the destructor
        // can restore them.
        previousHaptics = Runtime::Haptics::SetCurrent(haptics);
    }
    // Objects go first, then a frame runs, and only then are the model and the haptics taken away,
    // so whatever the objects still do while ending finds both in place. Each handle is checked
    // because it is empty when a test did not make the screen or the texts.
    ~BiddingWorld() {
        if (Runtime::GameObject* left = screenHandle.Get()) Runtime::Destroy(*left);
        if (Runtime::GameObject* left = textsHandle.Get()) Runtime::Destroy(*left);
        if (Runtime::GameObject* left = managerHandle.Get()) Runtime::Destroy(*left);
        loop.RunFrames(1);
        IUIHelper::SetInstance(nullptr);
        Runtime::Haptics::SetCurrent(previousHaptics);
    }

    // The bid screens' texts in English (the entries the string table is to gain) beside the few shipped
    // ones they use.
    void InstallTexts() {
        LocalizationSettings::Current().LoadFromFolder(std::string(SPADES_RESOURCES_DIR) + "/Localization");
        auto& object = Runtime::GameObject::Create("Localization");
        textsHandle = &object;
        auto& texts = object.AddComponent<LocalizationManager>();
        texts.overrideLanguage = "en";
        // Loading finishes over frames, so the loop has to run before the entries below are put
        // in.
        loop.RunUntil([&texts] { return texts.IsReady(); }, 10);
        // The tests compare these texts literally, so a change here needs the same change in their
        // expectations. In the high-bid warning {0} takes the points at risk and {1} the bid, as
        // in "lose 50 points. Bid 5".
        texts.SetTable("en", {{"sliderHeaderTextVariant_howMany", "How many tricks will you take?"},
                              {"sliderBidding_teamBid", "Team bid: {0}"},
                              {"sliderBidding_placeBid", "Place bid"},
                              {"sliderBidding_hint", "Hint"},
                              {"hotHand.displayName", "Hot Hand"},
                              {"toastPopupText_tryCounting", "Feeling stuck? Count your kings and aces."},
                              {"highBidWarning_Title", "That's a big bid"},
                              {"highBidWarning_Description",
                               "If your team falls short you lose {0} points. Bid {1} anyway?"},
                              {"Back", "Back"},
                              {"Continue", "Continue"}});
    }

    // The screen, built as the catalogue would, with the settings each opening reads.
    CarouselBidPopup& MakeScreen() {
        auto& canvasObject = Runtime::GameObject::Create("BiddingCanvas");
        // Above the screenshot test's table at -100 and below canvases left at order 0.
        canvasObject.AddComponent<Runtime::Canvas>().SetSortingOrder(-10);
        canvasObject.AddComponent<Runtime::CanvasScaler>();
        // The handle keeps the canvas rather than the screen, so the destructor removes the screen
        // along with its parent.
        screenHandle = &canvasObject;
        CarouselBidPopup* made = nullptr;
        {
            // The screen must not wake before its two sources are set, so Awake waits for the end
            // of the block.
            Runtime::SceneManager::AwakeDeferral deferral;
            auto& popupObject = Runtime::GameObject::Create("CarouselBidPopup", &canvasObject);
            made = &BiddingTemplates::BuildCarouselBidPopup(popupObject);
            // Both sources capture the world, which must outlive the screen. The settings are
            // copied out on each call, so a test can change them between openings.
            made->settingsSource = [this] { return settings; };
            made->toastSources = [this] { return ToastSources(); };
        }
        loop.RunFrames(1);
        return *made;
    }

    DelayedToastSources ToastSources() const {
        DelayedToastSources sources;
        // Copied into locals, so sources already handed out keep these values even if the test
        // changes the fields later.
        const bool active = toastActive;
        const std::int64_t rounds = roundsPlayed;
        sources.readBool = [active](const std::string&, bool) { return active; };
        // Returning the caller's fallback leaves numbers such as the toast's delay at their
        // built-in defaults.
        sources.readFloat = [](const std::string&, float fallback) { return fallback; };
        sources.readInt = [](const std::string&, std::int32_t fallback) { return fallback; };
        sources.readStatistic = [rounds](std::string_view) { return rounds; };
        return sources;
    }

    // Opens the screen with a bid context and records how its request ends.
    void Open(CarouselBidPopup& screen, ContextPtr context) {
        // Kept before the pointer is moved away. The world and the screen then share one context,
        // which is how a test sees the "chosen" value the screen writes.
        opened = context;
        // The task is not awaited; the end of the request arrives through the callback, which may
        // be several frames later or during a following Open.
        screen.ShowPopup(std::move(context), [this](BidScreenOutcome outcome) { outcomes.push_back(outcome); })
            .Forget();
        loop.RunFrames(20);
    }

    // The notifications of a name, by their "result" or as posted.
    void Listen(const std::string& name) {
        Tarnwick::NotificationManager::AddObserver(name, [this, name](const Tarnwick::NotificationPtr& posted) {
            std::string result;
            if (posted->data && posted->data->Contains("result")) posted->data->TryGetAs("result", result);
            // A post with the result "no" is stored as "HighBidWarningResult:no"; one without a
            // result is stored by its name alone.
            heard.push_back(name + (result.empty() ? "" : ":" + result));
        });
    }

    Runtime::Task<> Show(PopupType type, const std::string& name, ContextPtr context = nullptr,
                         PopupCloseCallback onClose = {}, float overlayAlpha = 1.0f) {
        return manager->ShowPopup(type, name, std::move(context), std::move(onClose), overlayAlpha);
    }
    // The live popup of that name on any layer (the newest one).
    template <class T = PopupBase>
    T* Find(const std::string& name) const {
        // The loop runs on past the first match, so the last live popup of that name wins, and
        // destroyed ones not yet removed are skipped.
        T* found = nullptr;
        for (T* popup : root->GetComponentsInChildren<T>(true))
            if (popup->GetGameObject().Name() == name && !popup->IsDestroyed()) found = popup;
        return found;
    }
    void Frames(int count) { loop.RunFrames(count); }

    // Initialised here because the constructor's body already uses it, as it does the button
    // styles below.
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<StandardizedButtonsProvider> buttonStyles = StandardizedButtonsProvider::CreateDefault();
    std::shared_ptr<Tarnwick::GenericDisplayDataProvider> icons;
    std::shared_ptr<Tarnwick::GameData> gameData;
    Runtime::Ref<Runtime::GameObject> managerHandle;
    PopupManager* manager = nullptr;
    Runtime::GameObject* root = nullptr;
    std::shared_ptr<FakeUIHelper> model;
    std::shared_ptr<Runtime::RecordingHaptics> haptics;
    std::shared_ptr<Runtime::IHaptics> previousHaptics;
    // Set these before Open, since the screen asks for them as it opens.
    CarouselBidPopup::Settings settings;
    bool toastActive = false;
    std::int64_t roundsPlayed = 0;
    Runtime::Ref<Runtime::GameObject> screenHandle;
    Runtime::Ref<Runtime::GameObject> textsHandle;
    // The context of the latest Open; a test that needs an earlier one must keep its own pointer.
    ContextPtr opened;
    // Grows by one for each ended request and is not cleared between openings.
    std::vector<BidScreenOutcome> outcomes;
    std::vector<std::string> heard;
};

}  // namespace BiddingTests
