/*
 * Sets up a whole daily-deal environment for screen tests and gives them the means to drive it.
 * The constructor replaces process-wide state (shared store, wall clock, data folders, service
 * container, notification manager) and builds the popup stage, so two worlds alive at once would
 * take over each other's globals. Start() has to follow before the calendar or the deal service is
 * used, since it creates both from the test's remote variables. Game time then moves only as
 * frames are run, while work on worker threads is waited for in real time. The destructor takes
 * the stage down and puts the former store and clock back.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "dailydeal/CalendarService.h"
#include "dailydeal/CalendarStampDataStorage.h"
#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/DailyDealPlayerHandStorage.h"
#include "dailydeal/DailyDealPrefsStorage.h"
#include "dailydeal/DailyDealService.h"
#include "dailydeal/RemoteConfigDailyDealValues.h"
#include "foundation/assets/GameAssetDataHolder.h"
#include "foundation/assets/AssetInstantiator.h"
#include "foundation/config/ConfigurationRecords.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "rules/objectives/DummyObjectiveSystem.h"
#include "rules/values/IStatistics.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/core/ManualClock.h"
#include "runtime/io/DataFolders.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/time/WallClock.h"
#include "runtime/ui/UiSystem.h"
#include "table/GameController.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/hud/winstreak/WinStreakTestSupport.h"
#include "tests/meta/CachedRemoteConfig.h"
#include "tests/rules/values/FakeStatistics.h"
#include "tests/runtime/time/ScopedTimeZone.h"
#include "tests/ui/UiServicesWorld.h"
#include "tests/ui/popups/PopupStage.h"
#include "tests/ui/themes/ShippedThemes.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/dialog/DialogTemplates.h"
#include "ui/tabs/TabTemplates.h"
#include "ui/themes/ThemeService.h"

namespace DailyDealScreens {

using Variable = OrrenvaleSDK::Services::Configuration::ClientConfigurationVariable;
using OrrenvaleSDK::Services::Configuration::ConfigurationVariableType;

// The same value member also takes a bool or an integer, so the text is made a std::string here
// and not left as a bare pointer to be converted.
inline Variable Text(const char* name, const char* value) {
    return {name, std::nullopt, ConfigurationVariableType::String, std::string(value)};
}
inline Variable Flag(const char* name, bool value) { return {name, std::nullopt, ConfigurationVariableType::Bool, value}; }
// The type tag and the type of the value have to agree, which is why tests use these helpers and
// do not fill in a Variable by hand.
inline Variable Number(const char* name, std::int64_t value) {
    return {name, std::nullopt, ConfigurationVariableType::Int, value};
}

// Midnight local time of that day, for code that goes by the calendar day and not by the hour.
inline Runtime::DateTime Day(int year, int month, int day) {
    return Runtime::DateTime(year, month, day, 0, 0, 0, Runtime::DateTimeKind::Local);
}

// The daily deal's screens as the game shows them: the shipped catalogue, themes and texts, the popup
// manager with its layers, a manual wall clock in CET (no summer time) at 14 March 2026 10:00 (a
// Saturday; released 19 March 2024), a store and folders of the test's own, and, once Start() has run,
// the remote configuration holding the test's variables, the calendar service and a real daily-deal
// service over the calendar's stamp files and the store. Frames last 1/60 s.
//
//   DailyDealScreenWorld world([](Runtime::TemplateRegistry& t) { CalendarTemplates::Register(t); });
//   world.Start({DailyDealScreens::Flag("dailyCalendar.active", true)});
//   world.Show(Tarnwick::Spades::PopupType::Window, "Popup.DailyDealWindowPopup");
class DailyDealScreenWorld : public UiTest::UiServicesWorld {
public:
    using Registration = std::function<void(Runtime::TemplateRegistry&)>;

    // The order matters: the store and clock are swapped before anything that may ask for them is
    // built, the folders are set before the catalogue is loaded from them, and the container is in
    // place before the stage is built. The calendar and deal services are not here yet; they need
    // the variables given to Start().
    explicit DailyDealScreenWorld(Registration registerTemplates = {}, const std::string& language = "en") {
        // The setter returns the store it replaces, which is kept for the destructor; the clock on
        // the next line works the same way.
        previousStore = Runtime::KeyValueStore::SetShared(store);
        previousClock = Runtime::WallClock::SetCurrent(clock);
        SetLocal(2026, 3, 14, 10);
        auto& templates = system->Templates();
        Tarnwick::Spades::ButtonTemplates::RegisterButtonTemplates(templates);
        Tarnwick::Spades::DialogTemplates::RegisterDialogTemplates(templates);
        Tarnwick::Spades::TabTemplates::RegisterTabTemplates(templates);
        // The default registration is an empty std::function, and calling that would throw.
        if (registerTemplates) registerTemplates(templates);
        // The shipped resources are the streaming folder: the catalogue, the pictures, the texts.
        Runtime::DataFolders::SetCurrent(Runtime::DataFolders(AssetFixture::root / "persistent", SPADES_RESOURCES_DIR,
                                                              AssetFixture::root / "temp"));
        catalogue = Tarnwick::GameAsset::GameAssetDataHolder::LoadFromResources("GameAssets", *system);
        services->AddService<IDebug>(debug);
        services->AddService<Tarnwick::GameAsset::IAssetInstantiator>(
            std::make_shared<Tarnwick::GameAsset::AssetInstantiator>());
        services->AddService<Tarnwick::GameAsset::IGameAssetData>(catalogue);
        Tarnwick::GameSystems::SetContainer(services);
        // A new manager for each world, so that observers registered in one test do not hear the
        // next test's notifications.
        Tarnwick::NotificationManager::SetStatic(std::make_shared<Tarnwick::NotificationManager>(
            debug, std::make_shared<Tarnwick::Dummy::DummyObjectiveSystem>()));
        // Registered after SetStatic() so that it lands on the new manager. It gathers the notes
        // that Posted() counts.
        Tarnwick::NotificationManager::AddObserver([this](const Tarnwick::NotificationPtr& note) {
            if (note) posted.push_back(note);
        });
        themes = UiTest::ShippedThemes();
        services->AddService<Tarnwick::ThemeSystem::ThemeService>(themes);
        services->AddService<Tarnwick::IStatistics>(statistics);
        texts = &WinStreakTests::InstallShippedTexts(loop, textsHandle, language);
        const auto stage = UiTest::PopupStage::Build();
        managerHandle = stage.managerObject;
        manager = stage.manager;
        root = stage.root;
        canvasHandle = root;
        // One sixtieth of a second, rounded up to whole nanoseconds.
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(16'666'667));
        loop.RunFrames(1);
    }
    // Goes through handles and not the raw pointers, because a handle reads as null once its
    // object is gone; whatever the test has already destroyed is skipped.
    ~DailyDealScreenWorld() {
        for (auto* handle : {&canvasHandle, &managerHandle, &textsHandle})
            if (Runtime::GameObject* left = handle->Get()) Runtime::Destroy(*left);
        // Runs while the test's clock and store are still the current ones, so that whatever the
        // destroyed objects do in their last frame does not touch the restored ones.
        loop.RunFrames(1);
        // This is static and outlives the world, so a deck left waiting by one test would be dealt
        // in the next.
        Tarnwick::Spades::GameController::nextCustomDeck().reset();
        Runtime::WallClock::SetCurrent(previousClock);
        Runtime::KeyValueStore::SetShared(previousStore);
    }
    // The notification observer holds this object's address and the destructor restores globals,
    // so a copy would be observed by nobody and restore them a second time.
    DailyDealScreenWorld(const DailyDealScreenWorld&) = delete;
    DailyDealScreenWorld& operator=(const DailyDealScreenWorld&) = delete;

    // The remote configuration with `variables` (the calendar on unless they say otherwise), then the
    // calendar and daily-deal services over it, registered.
    void Start(std::vector<Variable> variables = {}) {
        // Looks for the calendar switch by name before adding it, so a test's own value stands:
        // Start({Flag("dailyCalendar.active", false)}) keeps the calendar off, while Start() alone
        // turns it on.
        bool activeGiven = false;
        for (const auto& variable : variables) activeGiven |= variable.name == "dailyCalendar.active";
        if (!activeGiven) variables.push_back(Flag("dailyCalendar.active", true));
        MetaTest::CachedRemoteConfig config;
        // A failed ASSERT returns only from Start(), not from the test, and the service then stays
        // null.
        ASSERT_TRUE(config.Start(AssetFixture::root / "persistent", *store, *services, loop, std::move(variables)));
        // The config object is local to Start(), so its two services are kept in members to
        // outlive it.
        cloud = config.cloud;
        remote = config.remote;
        remoteValues = std::make_shared<Tarnwick::RemoteConfigDailyDealValues>(remote);
        store->SetInt("DailyDealPlayerHandDataMigratedKey", 1);
        auto initialized = hands->Initialize();
        // The hands are loaded asynchronously; waiting here means the deal service below is built
        // on storage that is ready.
        ASSERT_TRUE(RunUntilReal([&initialized] { return initialized.IsCompleted(); }));
        // Made before the deal service, which takes it as one of its parts.
        calendar = std::make_shared<Tarnwick::CalendarService>(debug, statistics, remoteValues);
        service = std::make_shared<Tarnwick::DailyDealService>(
            Tarnwick::DailyDealService::Services{debug, statistics, records, hands, stamps, calendar, remoteValues,
                                                 nullptr, nullptr},
            7);
        // Done before the services are registered, so a screen that looks the service up finds the
        // stored records already loaded.
        service->LoadData();
        services->AddService<Tarnwick::ICalendarService>(calendar);
        services->AddService<Tarnwick::IDailyDealService>(service);
    }

    // Moves the wall clock only. Frame time is a separate clock that runs with the loop, so a test
    // can jump past midnight without running any animation.
    void SetLocal(int year, int month, int day, int hour, int minute = 0) {
        clock->Set(Runtime::DateTime(year, month, day, hour, minute, 0, Runtime::DateTimeKind::Local));
    }

    // A day of the past played and won as the table would: started, then stamped and completed.
    void Win(Runtime::DateTime day) {
        // ASSERT needs a void function, so a failure here ends Win() but not the test that called
        // it.
        auto started = service->StartDailyDealGame(day);
        ASSERT_TRUE(RunUntilReal([&started] { return started.IsCompleted(); }));
        auto record = service->GetCurrentGameData();
        ASSERT_NE(record, nullptr);
        // The stamp follows the game's rule: with the clock at 14 March, winning the 14th gives
        // the jeweled stamp and winning the 10th the regular one.
        const bool today = Tarnwick::DailyDealCalendar::SameDay(day, Tarnwick::DailyDealCalendar::Today());
        auto stamped = service->SetGameStamp(*record, today ? Tarnwick::DayState::NotEligibleJeweledStamp
                                                            : Tarnwick::DayState::NotEligibleRegularStamp);
        // Waits until the stamp has been dealt with before the day is marked complete.
        ASSERT_TRUE(RunUntilReal([&stamped] { return stamped.IsCompleted(); }));
        service->SetCompletionStatus(*record, true);
        // Leaves no deal active, so the test can win or start another day next.
        service->ExitDailyDealGame();
    }

    // Shows a popup of the catalogue and runs half a second of game time.
    void Show(Tarnwick::Spades::PopupType type, const std::string& name, Tarnwick::ContextPtr context = nullptr,
              Tarnwick::Spades::PopupCloseCallback onClose = {}) {
        // The task is not awaited, so a popup that fails to open is noticed through Live()
        // returning null. A test that has to see the opening itself calls the manager directly.
        manager->ShowPopup(type, name, std::move(context), std::move(onClose), 1.0f).Forget();
        Seconds(0.5);
    }
    // The live (not destroyed, and for a popup not closing) component of that type under the popup layers.
    template <class T>
    T* Live() const {
        // The true takes in inactive objects too, so a popup that is present but hidden is found
        // as well.
        for (auto* found : root->GetComponentsInChildren<T>(true)) {
            if (found->IsDestroyed()) continue;
            // Only popups have IsClosing(); for other components, such as a page inside a popup,
            // the check is compiled out.
            if constexpr (std::is_base_of_v<Tarnwick::Spades::PopupBase, T>) {
                if (found->IsClosing()) continue;
            }
            return found;
        }
        return nullptr;
    }

    // The product is cut to whole frames and one is added, so at least the time asked for passes:
    // 0.5 s runs 31 frames, and 0 still runs one.
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60) + 1); }
    // Work on worker threads (the stamp files, the cached configuration): bounded by real time.
    bool RunUntilReal(const std::function<bool()>& condition) { return MetaTest::RunUntilReal(loop, condition); }

    void SelectLanguage(const char* code) {
        auto& settings = Tarnwick::Spades::LocalizationSettings::Current();
        // The code has to be one the settings know, since the locale found is dereferenced.
        settings.SelectLocale(*settings.FindLocale(code));
        // Lets the open screens take up the new language before the test reads their texts.
        loop.RunFrames(1);
    }
    // Counts since the list was last emptied; a test clears posted to count from a given moment.
    int Posted(const std::string& name) const {
        int count = 0;
        for (const auto& note : posted) count += note->name == name;
        return count;
    }
    // Writes the frame to $SPADES_SCREENSHOT_DIR/<name> when that is set.
    static void Picture(const std::string& name) {
        // Does nothing when the variable is not set, so tests can call it on ordinary runs.
        if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
            Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/" + name);
    }

private:
    // In this notation the sign counts westward, so CET-1 is one hour ahead of UTC. Declared
    // before the other members, it is in force before the clock and storages are made and until
    // they are gone.
    RuntimeTests::ScopedTimeZone zone{"CET-1"};

public:
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::ManualWallClock> clock = std::make_shared<Runtime::ManualWallClock>();
    std::shared_ptr<TestDoubles::FakeStatistics> statistics = std::make_shared<TestDoubles::FakeStatistics>();
    std::shared_ptr<Tarnwick::ThemeSystem::ThemeService> themes;
    std::shared_ptr<OrrenvaleSDK::Services::Configuration::ConfigurationService> cloud;
    std::shared_ptr<Tarnwick::Dovrekant::Application::Configuration::RemoteConfigService> remote;
    std::shared_ptr<Tarnwick::IDailyDealRemoteValues> remoteValues;
    std::shared_ptr<Tarnwick::DailyDealPrefsStorage> records = std::make_shared<Tarnwick::DailyDealPrefsStorage>();
    std::shared_ptr<Tarnwick::DailyDealPlayerHandStorage> hands =
        std::make_shared<Tarnwick::DailyDealPlayerHandStorage>(AssetFixture::root / "legacy");
    // Members are made before the constructor's body sets the data folders, so the path is spelled
    // out; it lies in the same persistent folder that is set there.
    std::shared_ptr<Tarnwick::CalendarStampDataStorage> stamps =
        std::make_shared<Tarnwick::CalendarStampDataStorage>(AssetFixture::root / "persistent" / "CalendarStampData");
    // This and the service below are null until Start() has run.
    std::shared_ptr<Tarnwick::CalendarService> calendar;
    std::shared_ptr<Tarnwick::DailyDealService> service;
    std::vector<Tarnwick::NotificationPtr> posted;
    // These three raw pointers own nothing: they point into the scene and hold until the
    // destructor destroys it.
    Tarnwick::Spades::LocalizationManager* texts = nullptr;
    Tarnwick::Spades::PopupManager* manager = nullptr;
    Runtime::GameObject* root = nullptr;
    // Handles to the objects the destructor has to take down: the popup layers, the popup manager
    // and the texts.
    Runtime::Ref<Runtime::GameObject> canvasHandle;
    Runtime::Ref<Runtime::GameObject> managerHandle;
    Runtime::Ref<Runtime::GameObject> textsHandle;

private:
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<Runtime::WallClock> previousClock;
};

}  // namespace DailyDealScreens
