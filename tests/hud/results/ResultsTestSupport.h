#pragma once

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ui/pointer/FakeUIPointerManager.h"
#include "engine/rules/SpadesGameBoardConfig.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/PrefsManager.h"
#include "hud/effects/HudEffectTemplates.h"
#include "hud/results/GameOverPopup.h"
#include "hud/results/IWinStreakBannerWidget.h"
#include "hud/results/ResultPopupTemplates.h"
#include "hud/results/RoundOverPopup.h"
#include "rules/conditions/IConditionSystem.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/UiSystem.h"
#include "table/GameController.h"
#include "table/IUIHelper.h"
#include "tests/rules/objectives/ActionTestSupport.h"
#include "tests/ui/UiServicesWorld.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/localization/StringTable.h"
#include "ui/popups/PopupCanvasTemplates.h"
#include "ui/popups/PopupManager.h"
#include "tests/ui/popups/PopupStage.h"

namespace ResultsTests {

using namespace Tarnwick::Spades;
using Tarnwick::ContextArray;
using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;

// The in-game model of a round the test describes.
class FakeModel final : public IUIHelper {
public:
    // The team and rules getters return copies of the public fields below, so a test describes a
    // round by writing those fields. A change reaches a popup only when it asks the model again.
    TeamData playerTeamData() const override { return player; }
    TeamData opponentTeamData() const override { return opponents; }
    CurrentGameConfigData currentGameConfigData() const override { return rules; }
    ContextPtr GameContext() const override { return nullptr; }
    // Seats run from 0 to 3. With at(), any other seat throws, including a negative one, which
    // becomes a huge index in the cast.
    bool GetNilBidStatus(std::int32_t seat) const override { return nil.at(static_cast<std::size_t>(seat)); }
    bool GetNilBidBustStatus(std::int32_t seat) const override { return bust.at(static_cast<std::size_t>(seat)); }

    TeamData player;
    TeamData opponents;
    CurrentGameConfigData rules;
    std::array<bool, 4> nil{};
    std::array<bool, 4> bust{};
};

// The condition rows by name (the point doubler's unlock and versions); a row not set is false.
class NamedConditions final : public Tarnwick::IConditionSystem {
public:
    // Looks the name up without regard to the context. Reading through find instead of operator[]
    // keeps a query from adding a row.
    bool Evaluate(std::string_view name, const Tarnwick::Context&) override {
        const auto found = answers.find(name);
        return found != answers.end() && found->second;
    }
    // The remaining overloads ignore answers altogether: even a list of names that are each set to
    // true evaluates to false here.
    bool Evaluate(std::span<const std::string>, const Tarnwick::Context&, bool) override { return false; }
    bool Evaluate(const Tarnwick::ConditionData&, const Tarnwick::Context&) override { return false; }
    bool Evaluate(std::span<const Tarnwick::ConditionData>, const Tarnwick::Context&, bool) override { return false; }

    // The transparent comparator std::less<> lets find take the string_view as it is, without
    // building a std::string.
    std::map<std::string, bool, std::less<>> answers;
};

// The league's streak banner as the results popups find it: it counts its set-ups.
class FakeWinStreakBanner final : public Runtime::Component, public IWinStreakBannerWidget {
public:
    void SetupWidget() override { ++setups; }
    int setups = 0;
};

// The results' texts as the string tables are to hold them ("key = text" lines beside this file).
inline Tarnwick::Spades::StringTable::Entries Texts(const std::string& language) {
    // The path starts at the resources folder and climbs to its sibling tests folder, so it does
    // not depend on the working directory if that folder is given as an absolute path.
    const std::string path =
        std::string(SPADES_RESOURCES_DIR) + "/../tests/hud/results/ResultTexts." + language + ".txt";
    // A file that cannot be opened raises nothing here: the stream stays empty and Parse receives
    // an empty string.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto table = StringTable::Parse(text.str(), path);
    Tarnwick::Spades::StringTable::Entries entries = table.GetEntries();
    // The close text is supplied in code: French gets "Fermer" and any other language gets
    // "Close".
    entries.emplace("Close", language == "fr" ? "Fermer" : "Close");
    return entries;
}

// Delayed toasts that never show, for tests that are about something else.
inline DelayedToastSources QuietToasts(bool active = false, std::int64_t rounds = 0) {
    DelayedToastSources sources;
    // Every switch gets the same answer, whatever its key or fallback. Passing true therefore
    // turns the toasts on, while the numbers below still come from the caller's own defaults, so a
    // test sees the default delay.
    sources.readBool = [active](const std::string&, bool) { return active; };
    sources.readFloat = [](const std::string&, float fallback) { return fallback; };
    sources.readInt = [](const std::string&, std::int32_t fallback) { return fallback; };
    // Every statistic reads as the given number of rounds. The readers capture their values by
    // copy, so they outlive this function.
    sources.readStatistic = [rounds](std::string_view) { return rounds; };
    return sources;
}

// The popup system with the results popups in its catalogue (the round-over and game-over ones reading
// the test's settings), the game-over banners as widgets, a memory key-value store, the texts in English
// (French on demand), and a model of the round; frames of 1/60 s.
class ResultsWorld : public UiTest::UiServicesWorld {
public:
    ResultsWorld() {
        auto& templates = system->Templates();
        ButtonTemplates::RegisterButtonTemplates(templates);
        ResultPopupTemplates::Register(templates);
        HudEffectTemplates::Register(templates);
        templates.Register("Test.RoundOverPopup", [this](Runtime::GameObject& popupObject) {
            // The settings are copied out of the world each time the popup asks, not when the
            // template is registered. A test can therefore change roundSettings after constructing
            // the world, as long as it does so before the popup reads them. The game-over template
            // below works the same way.
            ResultPopupTemplates::BuildRoundOverPopup(popupObject).settingsSource = [this] { return roundSettings; };
        });
        templates.Register("Test.GameOverPopup", [this](Runtime::GameObject& popupObject) {
            auto& popup = ResultPopupTemplates::BuildGameOverPopup(popupObject);
            popup.settingsSource = [this] { return gameSettings; };
            // Runs last, once the settings source is in place, so a test's hook can also replace
            // what was set here.
            if (onGameOverBuilt) onGameOverBuilt(popup);
        });
        // The widget catalogue maps the streak banner's id to this template, which is how the
        // popup ends up with the counting fake.
        templates.Register("Test.WinStreakBanner", [](Runtime::GameObject& banner) {
            banner.GetTransform().SetSizeDelta({300, 90});
            banner.AddComponent<FakeWinStreakBanner>();
        });
        roundSettings.toastSources = QuietToasts();
        roundSettings.pointerActive = false;
        gameSettings.toastSources = QuietToasts();

        InstallServices(Catalogue(), "Popups.json", nullptr, objectives);
        // The same object stays reachable as conditions, so answers that a test sets later are
        // seen by the popups.
        services->AddService<Tarnwick::IConditionSystem>(conditions);
        services->AddService<Tarnwick::Spades::IUIPointerManager>(
            std::make_shared<Tarnwick::Spades::Testing::FakeUIPointerManager>());
        catalogue->LoadFile(WidgetCatalogue(), "Widgets.json", *system);
        // The store, the UI helper and the pause flag are shared beyond this object. The former
        // store is kept for the destructor to put back.
        previousStore = Runtime::KeyValueStore::SetShared(store);
        IUIHelper::SetInstance(model);
        GameController::paused() = false;

        LocalizationSettings::Current().LoadFromFolder(std::string(SPADES_RESOURCES_DIR) + "/Localization");
        auto& textsObject = Runtime::GameObject::Create("Localization");
        textsHandle = &textsObject;
        texts = &textsObject.AddComponent<LocalizationManager>();
        // Fixes the language before any frame runs for this component, so the outcome does not
        // depend on the machine's own language.
        texts->overrideLanguage = "en";
        loop.RunUntil([this] { return texts->IsReady(); }, 10);
        // The tests' own table goes in only after the manager reports that it is ready.
        UseLanguage("en");

        const auto stage = UiTest::PopupStage::Build();
        managerHandle = stage.managerObject;
        manager = stage.manager;
        root = stage.root;
        canvasHandle = root;
        loop.RunFrames(1);
        // From here on each frame advances the clock by 16,666,667 ns, so 60 frames make one
        // second to within 20 ns and run no slower or faster on another machine.
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(16'666'667));
        // Each test reads only the errors of what it does.
        ClearLog();
    }
    // The handles are Refs, so an object that the test has already destroyed reads as null and is
    // skipped.
    ~ResultsWorld() {
        for (auto* handle : {&canvasHandle, &managerHandle, &textsHandle})
            if (Runtime::GameObject* left = handle->Get()) Runtime::Destroy(*left);
        // This frame runs while the model and the store are still installed, so teardown code that
        // it triggers still finds them.
        loop.RunFrames(1);
        IUIHelper::SetInstance(nullptr);
        Runtime::KeyValueStore::SetShared(previousStore);
        GameController::paused() = false;
    }

    // Replaces the table of the running manager, so it works before a popup opens as well as while
    // one is showing.
    void UseLanguage(const std::string& language) { texts->SetTable(language, Texts(language)); }

    // The two result popups point to the "Test." templates registered in the constructor, which
    // wrap the real builders; the other popups use their regular templates. These strings must
    // match the registered names exactly.
    static std::string Catalogue() {
        return R"({ "assetType": "PopupViewAssets", "assets": {
            "Popup.RoundOverPopup": { "key": "00000000-0000-4000-8000-000000000a01",
                                      "template": "Test.RoundOverPopup" },
            "Popup.GameOverPopup": { "key": "00000000-0000-4000-8000-000000000a02", "template": "Test.GameOverPopup" },
            "Popup.TeamScoreContextualPopup": { "key": "00000000-0000-4000-8000-000000000a03",
                                                "template": "Popup.TeamScoreContextualPopup" },
            "Popup.TeamScoreContextualPopupV2": { "key": "00000000-0000-4000-8000-000000000a04",
                                                  "template": "Popup.TeamScoreContextualPopupV2" },
            "Popup.TerminologyPopup": { "key": "00000000-0000-4000-8000-000000000a05",
                                        "template": "Popup.TerminologyPopup" } } })";
    }
    // Holds the widgets that the popups place inside themselves. Only the streak banner is swapped
    // for a test template.
    static std::string WidgetCatalogue() {
        return R"({ "assetType": "WidgetAssets", "assets": {
            "Widget.PopupSubComponent.WinnersBanner": { "key": "00000000-0000-4000-8000-000000000b01",
                                                        "template": "Widget.PopupSubComponent.WinnersBanner" },
            "Widget.PopupSubComponent.BlueLosersBanner": { "key": "00000000-0000-4000-8000-000000000b02",
                                                           "template": "Widget.PopupSubComponent.BlueLosersBanner" },
            "Widget.PopupSubComponent.RedLosersBanner": { "key": "00000000-0000-4000-8000-000000000b03",
                                                          "template": "Widget.PopupSubComponent.RedLosersBanner" },
            "Widget.PopupSubComponent.WinnersCheckmark": { "key": "00000000-0000-4000-8000-000000000b04",
                                                           "template": "Widget.PopupSubComponent.WinnersCheckmark" },
            "Widget.WinStreakBanner": { "key": "00000000-0000-4000-8000-000000000b05",
                                        "template": "Test.WinStreakBanner" },
            "Widget.LightningBolt": { "key": "00000000-0000-4000-8000-000000000b06",
                                      "template": "Widget.LightningBolt" },
            "Widget.LightningBoltBorder": { "key": "00000000-0000-4000-8000-000000000b07",
                                            "template": "Widget.LightningBoltBorder" },
            "Widget.LightningSparks": { "key": "00000000-0000-4000-8000-000000000b08",
                                        "template": "Widget.LightningSparks" } } })";
    }

    // Shows a standard popup and lets its show transition play.
    void Show(const std::string& name, ContextPtr context, PopupCloseCallback onClose = {}) {
        // Forget drops the task that ShowPopup returns, so nothing waits for the popup to close.
        // The 20 frames that follow, about a third of a second, let it be built and animate in.
        manager->ShowPopup(PopupType::StandardPopup, name, std::move(context), std::move(onClose), 1.0f).Forget();
        loop.RunFrames(20);
    }
    template <class T>
    T* Find() const {
        // Gives null when there is none. Components already destroyed but still listed in the tree
        // are passed over, and among several live ones the last is returned.
        T* found = nullptr;
        for (T* popup : root->GetComponentsInChildren<T>(true))
            if (!popup->IsDestroyed()) found = popup;
        return found;
    }
    void Frames(int count) { loop.RunFrames(count); }
    // The product is truncated, and the extra frame makes sure that at least the requested time
    // has passed: 1.5 s runs 91 frames and 5 s runs 301.
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60) + 1); }

    // Writes the frame as a PNG under SPADES_SCREENSHOT_DIR when it is set.
    static void Picture(const char* name) {
        if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
            Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/" + name);
    }

    // The bus hands every post to the objective system as well.
    std::shared_ptr<ActionTests::RecordingObjectiveSystem> objectives =
        std::make_shared<ActionTests::RecordingObjectiveSystem>();
    // Each world has its own empty store, so a preference saved in one test does not show up in
    // the next.
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<FakeModel> model = std::make_shared<FakeModel>();
    std::shared_ptr<NamedConditions> conditions = std::make_shared<NamedConditions>();
    RoundOverPopup::Settings roundSettings;
    GameOverPopup::Settings gameSettings;
    // Called on each game-over popup the catalogue builds, before it wakes.
    std::function<void(GameOverPopup&)> onGameOverBuilt;
    // These raw pointers do not own anything and are not cleared when their objects go; the Refs
    // below are what the destructor relies on.
    LocalizationManager* texts = nullptr;
    PopupManager* manager = nullptr;
    Runtime::GameObject* root = nullptr;
    Runtime::Ref<Runtime::GameObject> canvasHandle;
    Runtime::Ref<Runtime::GameObject> managerHandle;
    Runtime::Ref<Runtime::GameObject> textsHandle;
};

// A "RoundOver" context as the board and the controller make it: the rules, the round and the seats' scores.
inline ContextPtr RoundContext(std::int32_t round, std::int32_t bagPenaltyTarget = 10) {
    const Tarnwick::Spades::SpadesGameBoardConfig config(500, 100, 100, -100, bagPenaltyTarget, -100, true, -200, 0);
    // Each seat gets its own figures, so a mix-up of seats would show: seat 3, for example, has 30
    // added and a total of 103.
    auto seats = std::make_shared<ContextArray>();
    for (int seat = 0; seat < 4; ++seat)
        seats->push_back(MakeContext({{"player", seat}, {"scoreAdded", 10 * seat}, {"scoreTotal", 100 + seat}}));
    return MakeContext({{"config", config}, {"round", round}, {"scoreContextBySeat", seats}, {"isFinalRound", false}});
}

// A "SpadesGameResults" context with "gameScoreTarget" added, as the table shows the game-over popup with it.
inline ContextPtr ResultsContext(std::int32_t winningTeam, std::int32_t playerTotal, std::int32_t opponentTotal,
                                 std::int32_t target = 500) {
    // Partners sit opposite each other, so even seats carry the player's total and odd seats the
    // opponents'. ResultsContext(0, 520, 310) gives seats 0 and 2 a total of 520 and seats 1 and 3
    // a total of 310. The winner is passed separately and is not checked against the totals.
    auto seats = std::make_shared<ContextArray>();
    for (int seat = 0; seat < 4; ++seat)
        seats->push_back(MakeContext({{"player", seat}, {"scoreTotal", seat % 2 == 0 ? playerTotal : opponentTotal}}));
    return MakeContext(
        {{"winningTeam", winningTeam}, {"scoreContextBySeat", seats}, {"gameScoreTarget", target}});
}

}  // namespace ResultsTests
