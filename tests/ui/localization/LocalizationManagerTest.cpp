/*
 * Tests the localization manager from its start to the texts it hands out: how it picks a
 * language, looks up keys, notifies listeners, logs and formats numbers. Most tests build a
 * LocalizationWorld, load string tables, let StartManager create the manager and then switch
 * languages. Order matters: tables, stored choice, override and logger have to be in place before
 * the start uses them. The manager and LocalizationSettings are both reached through static
 * accessors, so code without a reference sees the same language.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Text.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/runtime/io/TempFolder.h"
#include "tests/ui/localization/LocalizationTestSupport.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/localization/MonthLocalizationKeys.h"

namespace {

using LocalizationTests::LocalizationWorld;
using Tarnwick::Value;
using Tarnwick::Spades::Locale;
using Tarnwick::Spades::LocalizationManager;
using Tarnwick::Spades::LocalizationSettings;
using Tarnwick::Spades::LocalizedString;
using Tarnwick::Spades::MonthLocalizationKeys;
using Tarnwick::Spades::StringTable;

// Uses a bare manager with hand-made tables and no shipped files. Before a manager exists,
// Localize returns the key itself.
TEST(LocalizationManagerTest, ResolvesThroughTheLiveManagerAndFallsBackToTheKey) {
    Runtime::FrameLoop loop;
    RuntimeTest::LogCapture log;
    loop.Scenes().CreateScene("Test");
    EXPECT_EQ(LocalizationManager::Localize("Close"), "Close");

    auto& object = Runtime::GameObject::Create("Localization");
    auto& manager = object.AddComponent<LocalizationManager>();
    ASSERT_EQ(LocalizationManager::Instance(), &manager);
    int changes = 0;
    auto subscription = manager.OnLanguageChanged().Subscribe([&] { ++changes; });
    manager.SetTable("fr", {{"Close", "Fermer"}, {"rounds", "{0} manches"}});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(LocalizationManager::Localize("Close"), "Fermer");
    EXPECT_EQ(LocalizationManager::Localize("unknown_key"), "unknown_key");
    LocalizedString rounds{"rounds", {}};
    EXPECT_EQ(manager.GetLocalizedString(rounds, {Value(4)}), "4 manches");
    // The call stores its parameters in the string: rounds was made without arguments and now
    // holds one.
    EXPECT_EQ(rounds.Arguments.size(), 1u);
    manager.SetTable("fr", {{"Close", "Fermer la fenêtre"}});
    EXPECT_EQ(changes, 2) << "new tables for the same language still change the texts";
    EXPECT_EQ(LocalizationManager::Localize("Close"), "Fermer la fenêtre");

    // A second manager gives way to the first.
    Runtime::Ref<Runtime::GameObject> second(&Runtime::GameObject::Create("Localization2"));
    // The extra manager's object is destroyed by the frame, so it is held through a Ref, which
    // then reads as null instead of dangling.
    second->AddComponent<LocalizationManager>();
    loop.RunFrames(1);
    EXPECT_EQ(LocalizationManager::Instance(), &manager);
    EXPECT_EQ(second.Get(), nullptr);

    EXPECT_EQ(LocalizationManager::Localize("Close"), "Fermer la fenêtre") << "the start keeps a test's table";
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();

    Runtime::Destroy(object);
    loop.RunFrames(1);
    EXPECT_EQ(LocalizationManager::Instance(), nullptr);
}

// The start's choice of language and what it leaves in the store.
TEST(LocalizationManagerTest, StartChoosesTheOverrideTheStoredChoiceOrTheDefaultAndStoresOnlyTheDefault) {
    // stored tells an absent entry (nullopt) from an empty one. In storedAfter, the word in angle
    // brackets stands for no entry.
    struct Case {
        const char* name;
        std::string overrideLanguage;
        std::optional<std::string> stored;
        const char* selected;
        const char* storedAfter;
        bool error;
    };
    // An override wins over the store and leaves it as it was. Otherwise a non-empty stored code
    // is tried, and an absent or empty one gives English, which is then written back. A stored
    // code that is not shipped, like de, also ends in English, but stays in the store and costs
    // one error.
    const Case cases[] = {
        {"first start", "", std::nullopt, "en", "en", false},
        {"empty stored value", "", "", "en", "en", false},
        {"stored French", "", "fr", "fr", "fr", false},
        {"override beats the store", "fr", "en", "fr", "en", false},
        {"override, nothing stored", "fr", std::nullopt, "fr", "<none>", false},
        {"stored language not shipped", "", "de", "en", "de", true},
    };
    for (const auto& c : cases) {
        LocalizationWorld world;
        world.LoadShipped();
        if (c.stored) world.store->SetString(LocalizationManager::prefsLocale, *c.stored);
        // The callback sets the override before the manager's start, which is the moment the
        // language is chosen.
        auto& manager = world.StartManager([&](LocalizationManager& m) { m.overrideLanguage = c.overrideLanguage; });
        ASSERT_TRUE(manager.IsReady()) << c.name;
        EXPECT_EQ(manager.SelectedLanguage(), c.selected) << c.name;
        EXPECT_EQ(world.Stored(), c.storedAfter) << c.name;
        EXPECT_EQ(world.log.ErrorCount(), c.error ? 1 : 0) << c.name << "\n" << world.log.Dump();
        if (c.error) {
            EXPECT_TRUE(world.log.AnyErrorContains("\"de\"")) << world.log.Dump();
            EXPECT_TRUE(world.log.Contains("Failed To Set Language To : de"));
            // English texts on screen, not keys.
            EXPECT_EQ(LocalizationManager::Localize("Cancel"), "Cancel");
            // Cancel reads the same as its key in English, so this key, whose text differs, proves
            // that the table is used.
            EXPECT_EQ(LocalizationManager::Localize("error_title"), "Something went wrong");
        }
        if (std::string(c.selected) == "fr") {
            EXPECT_EQ(LocalizationManager::Localize("Cancel"), "Annuler") << c.name;
        }
        EXPECT_TRUE(world.log.Contains(std::string("Language Set To : ") + c.selected) || c.error) << c.name;
    }
}

TEST(LocalizationManagerTest, SetLanguageOfAnUnknownCodeLogsTheShippedOnesAndKeepsTheSelection) {
    LocalizationWorld world;
    world.LoadShipped();
    auto& manager = world.StartManager();
    manager.SetLanguage("fr");
    int changes = 0;
    auto subscription = manager.OnLanguageChanged().Subscribe([&] { ++changes; });
    // The start and the switch to French have logged too; clearing leaves only the lines of the
    // rejected call for the exact comparison below.
    world.log.Clear();

    manager.SetLanguage("xx");
    EXPECT_EQ(manager.SelectedLanguage(), "fr");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(LocalizationManager::Localize("Back"), "Retour");
    // One line for the failure, then one for each shipped language in list order.
    const std::vector<std::string> expected = {"Localization: Failed To Set Language To : xx", "Localization:  -> en",
                                               "Localization:  -> fr"};
    ASSERT_EQ(world.log.lines.size(), expected.size()) << world.log.Dump();
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(world.log.lines[i].text, expected[i]);
    EXPECT_EQ(world.Stored(), "en") << "SetLanguage never writes the store";
}

TEST(LocalizationManagerTest, LogsPlainLinesOfItsCategoryThroughTheGamesLogger) {
    LocalizationWorld world;
    world.LoadShipped();
    auto debug = std::make_shared<TestSupport::RecordingDebug>();
    auto services = std::make_shared<Tarnwick::ServiceLocatorContainer>();
    services->AddService<IDebug>(debug);
    // Set before the manager starts, so that its first lines reach the recorder, and cleared
    // before the checks because the container is static and would outlive the test.
    Tarnwick::GameSystems::SetContainer(services);
    auto& manager = world.StartManager();
    manager.SetLanguage("fr");
    Tarnwick::GameSystems::SetContainer(nullptr);

    using Level = TestSupport::RecordingDebug::Level;
    EXPECT_TRUE(debug->Has(Level::Log, "No Stored Language, Storing Default : en", "Localization"));
    EXPECT_TRUE(debug->Has(Level::Log, "Language Set To : en", "Localization"));
    EXPECT_TRUE(debug->Has(Level::Log, "Language Set To : fr", "Localization"));
    // Equal counts mean that nothing was logged at another level.
    EXPECT_EQ(debug->Count(), debug->Count(Level::Log));
}

TEST(LocalizationManagerTest, ThePseudoLocaleIsSelectedAfterEveryLanguageChangeAndMarksTableTexts) {
    LocalizationWorld world;
    world.LoadShipped();
    auto& manager = world.StartManager([](LocalizationManager& m) { m.enablePseudoLanguage = true; });
    EXPECT_EQ(LocalizationSettings::Current().SelectedLocale(), manager.pseudoLocale);
    EXPECT_EQ(LocalizationManager::Localize("Close"), "[Çłöšé~~]");
    EXPECT_TRUE(world.log.Contains("PseudoLocale Enabled"));

    // The switch to French is followed by a new selection of the pseudo locale, so the manager
    // reports that code and not fr. The unknown code below leaves it selected as well.
    manager.SetLanguage("fr");
    EXPECT_EQ(manager.SelectedLanguage(), manager.pseudoLocale.Code);
    manager.SetLanguage("xx");
    EXPECT_EQ(manager.SelectedLanguage(), manager.pseudoLocale.Code);
    // A missing key is not dressed up: it stands out as the key.
    EXPECT_EQ(LocalizationManager::Localize("not_a_key"), "not_a_key");
    EXPECT_EQ(world.log.ErrorCount(), 0) << world.log.Dump();
}

TEST(LocalizationManagerTest, LocalizedStringsWithArgumentsFollowTheLanguageWhileSubscribed) {
    LocalizationWorld world;
    auto& settings = world.LoadShipped();
    // Gives both languages a table with a single known key, so the expected texts do not hang on
    // the wording of the shipped files.
    settings.SetTable("GameLanguageTable", "en",
                      StringTable(StringTable::Entries{{"points", "{0:n} points in {1} rounds"}}));
    settings.SetTable("GameLanguageTable", "fr",
                      StringTable(StringTable::Entries{{"points", "{0:n} points en {1} manches"}}));
    auto& manager = world.StartManager();

    std::vector<std::string> heard;
    {
        // Three texts are heard: the first refresh, the change to French, and the refresh after
        // new arguments. Assigning Arguments alone says nothing, and neither does subscribing,
        // since the text of alive never appears in the list.
        LocalizedString points{"points", {Value(1250), Value(3)}};
        auto subscription = points.SubscribeStringChanged([&](const std::string& text) { heard.push_back(text); });
        EXPECT_TRUE(points.RefreshString());
        manager.SetLanguage("fr");
        points.Arguments = {Value(12), Value(1)};
        points.RefreshString();
        manager.SetLanguage("fr");  // no change: nothing heard
        subscription.Unsubscribe();
        manager.SetLanguage("en");
        EXPECT_EQ(points.GetLocalizedString(), "12 points in 1 rounds");

        // Still subscribed when the block ends, unlike points, so it shows that the end of the
        // string itself stops the calls.
        LocalizedString alive{"points", {Value(5), Value(2)}};
        auto kept = alive.SubscribeStringChanged([&](const std::string& text) { heard.push_back(text); });
        LocalizedString copy = alive;
        EXPECT_EQ(copy.StringChangedSubscriberCount(), 0u) << "a copy carries no subscribers";
    }
    // The strings are gone: a change must not reach them.
    manager.SetLanguage("fr");
    const std::vector<std::string> expected = {"1,250 points in 3 rounds", "1\u202f250 points en 3 manches",
                                               "12 points en 1 manches"};
    EXPECT_EQ(heard, expected);
}

TEST(LocalizationManagerTest, UpdateTextWritesTheResolvedTextOnceAndKeepsTheTextWhenItResolvesEmpty) {
    LocalizationWorld world;
    auto& settings = world.LoadShipped();
    settings.SetTable("GameLanguageTable", "en",
                      StringTable(StringTable::Entries{{"score", "Score: {0}"}, {"blank", ""}}));
    settings.SetTable("GameLanguageTable", "fr", StringTable(StringTable::Entries{{"score", "Score : {0}"}}));
    auto& manager = world.StartManager();
    auto& text = Runtime::GameObject::Create("Label").AddComponent<Runtime::Text>();
    text.SetText("template");

    LocalizedString score{"score"};
    // Resolves and writes once; no subscriber stays on the string, so the later change to French
    // passes the label by.
    manager.UpdateTextWithLocalizedString(text, score, {Value(42)});
    EXPECT_EQ(text.GetText(), "Score: 42");
    EXPECT_EQ(score.StringChangedSubscriberCount(), 0u);
    manager.SetLanguage("fr");
    EXPECT_EQ(text.GetText(), "Score: 42") << "only the call itself writes the component";

    // Only the English table has blank; in French the missing key would resolve to the key, which
    // is not empty, and would overwrite the label.
    manager.SetLanguage("en");
    LocalizedString blank{"blank"};
    // An entry with empty text is treated as not found here: the label keeps its text and a line
    // is logged.
    manager.UpdateTextWithLocalizedString(text, blank, {});
    EXPECT_EQ(text.GetText(), "Score: 42");
    EXPECT_TRUE(world.log.Contains("Translation Not Found For : "));
}

TEST(LocalizationManagerTest, AMissingKeyShowsTheKeyAndIsLoggedOncePerLanguage) {
    LocalizationWorld world;
    world.LoadShipped();
    auto& manager = world.StartManager();
    EXPECT_EQ(manager.GetTextFromLocId("no_such_key", {Value(1)}), "no_such_key");
    EXPECT_EQ(manager.GetTextFromLocId("no_such_key"), "no_such_key");
    // The two calls above, with and without a parameter, share one line. Another language reports
    // the key afresh, which brings the count to two.
    EXPECT_EQ(world.log.Count("no_such_key"), 1) << world.log.Dump();
    manager.SetLanguage("fr");
    EXPECT_EQ(manager.GetTextFromLocId("no_such_key"), "no_such_key");
    EXPECT_EQ(world.log.Count("no_such_key"), 2);
    EXPECT_EQ(world.log.ErrorCount(), 0);
}

TEST(LocalizationManagerTest, LanguageChangesReachListenersAndTheStringReferenceCallback) {
    LocalizationWorld world;
    world.LoadShipped();
    auto& manager = world.StartManager();
    int changes = 0;
    int references = 0;
    auto subscription = manager.OnLanguageChanged().Subscribe([&] { ++changes; });
    // The callback gets a null Text on a language change, so a handler must not dereference it
    // unchecked.
    manager.OnGetStringReference = [&](Runtime::Text* text) {
        EXPECT_EQ(text, nullptr);
        ++references;
    };
    // The start chose English, so fr, fr, en holds two real changes; the repeated fr is not
    // reported.
    manager.SetLanguage("fr");
    manager.SetLanguage("fr");
    manager.SetLanguage("en");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(references, 2);
    EXPECT_EQ(manager.FormatNumber(std::int64_t{1234567}), "1,234,567");
    manager.SetLanguage("fr");
    EXPECT_EQ(manager.FormatNumber(2.5), "2,5");
}

TEST(LocalizationManagerTest, WithoutAStringDatabaseTheStartLogsItAndTextsShowTheirKeys) {
    LocalizationWorld world;
    RuntimeTests::TempFolder empty;
    // The folder has no Locales.txt, so the load logs its path as an error and leaves no database.
    // The manager must still become ready.
    LocalizationSettings::Current().LoadFromFolder(empty.Path());
    EXPECT_TRUE(world.log.AnyErrorContains((empty.Path() / "Locales.txt").string())) << world.log.Dump();
    auto& manager = world.StartManager();
    EXPECT_TRUE(manager.IsReady());
    EXPECT_TRUE(world.log.Contains("Localization: String Database Not Found"));
    EXPECT_EQ(LocalizationManager::Localize("Close"), "Close");
    // The key doubles as the format text when there is no table, so its place is still filled.
    EXPECT_EQ(LocalizationManager::Localize("Win {0}", {Value(2)}), "Win 2");
}

// Weekdays count from 1 for Monday to 7 for Sunday, and months from 1 to 12. Numbers just outside,
// and a negative month, throw instead of picking a neighbouring entry.
TEST(LocalizationManagerTest, MonthAndWeekdayKeysByNumber) {
    EXPECT_EQ(MonthLocalizationKeys::GetShortDayLocKey(1), "calendar_Monday_Short");
    EXPECT_EQ(MonthLocalizationKeys::GetShortDayLocKey(7), "calendar_Sunday_Short");
    EXPECT_EQ(MonthLocalizationKeys::GetLongMonthLocKey(1), "calendar_January");
    EXPECT_EQ(MonthLocalizationKeys::GetLongMonthLocKey(12), "calendar_December");
    EXPECT_EQ(MonthLocalizationKeys::GetShortMonthLocKey(9), "calendar_September_Short");
    for (int bad : {0, 13, -1}) {
        EXPECT_THROW(MonthLocalizationKeys::GetLongMonthLocKey(bad), std::out_of_range) << bad;
        EXPECT_THROW(MonthLocalizationKeys::GetShortMonthLocKey(bad), std::out_of_range) << bad;
    }
    EXPECT_THROW(MonthLocalizationKeys::GetShortDayLocKey(0), std::out_of_range);
    EXPECT_THROW(MonthLocalizationKeys::GetShortDayLocKey(8), std::out_of_range);
}

}  // namespace
