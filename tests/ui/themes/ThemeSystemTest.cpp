/*
 * Checks how a theme system picks its database and theme from project configurations, names and
 * indices, which changes it announces and logs, and how a theme finds its style objects. The
 * fixture holds two databases with one name and two themes with one name, and records the name of
 * each announced theme in a list. Its tests mostly start the system for a project, switch themes
 * and compare pointers, since names cannot tell the namesakes apart. The tests of a single theme
 * work without the fixture and fill their own identifier maps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/runtime/core/LogCapture.h"
#include "ui/themes/ThemeSO.h"
#include "ui/themes/ThemeStyleObjects.h"
#include "ui/themes/ThemeSystemSO.h"

namespace {

using namespace Tarnwick::ThemeSystem;
using RuntimeTest::LogCapture;

ThemePtr NamedTheme(const std::string& name) {
    auto theme = std::make_shared<ThemeSO>();
    theme->themeName = name;
    return theme;
}

// `assetName` is what the "ThemeDB" entry of a project configuration is matched against.
ThemesDatabasePtr Database(const std::string& name, std::vector<ThemePtr> themes) {
    auto database = std::make_shared<ThemesDatabaseSO>();
    database->assetName = name;
    database->themesList = std::move(themes);
    return database;
}

class ThemeSystemTest : public ::testing::Test {
protected:
    ThemeSystemTest() {
        // The second "Main" holds a theme found nowhere else, so choosing the wrong database would
        // show at once.
        system.themesDBList = {Database("Main", {first, second, twin}), Database("Main", {NamedTheme("Shadowed")})};
        // One configuration is valid with a member too many, one has no text and one is not JSON,
        // which gives each way of failing its own project.
        system.projectConfigs = {{"Sallowmere", R"({"ThemeDB": "Main", "DefaultTheme": "First", "Extra": 3})"},
                                 {"Empty", std::nullopt},
                                 {"Broken", "{ not json"}};
        subscription =
            system.OnThemeChanged().Subscribe([this](const ThemePtr& theme) { announced.push_back(theme->themeName); });
    }

    ThemePtr first = NamedTheme("First");
    ThemePtr second = NamedTheme("Second");
    // The same name as `second`, later in the list.
    ThemePtr twin = NamedTheme("Second");
    ThemeSystemSO system;
    std::vector<std::string> announced;
    // Declared after `system` and `announced`, so it is destroyed before them and the callback's
    // list is still there when the subscription goes.
    Runtime::Subscription subscription;
};

TEST_F(ThemeSystemTest, TheProjectConfigurationSelectsTheFirstDatabaseAndThemeOfTheirNames) {
    LogCapture log;
    system.InitializeThemeSystem("Sallowmere");
    ASSERT_EQ(system.CurrentThemesDB(), system.themesDBList[0]) << "the first database of a name wins";
    EXPECT_EQ(system.CurrentTheme(), first) << "members besides the two are ignored";
    EXPECT_TRUE(first->IsInitialized()) << "a theme is ready for lookups once it is current";
    EXPECT_TRUE(log.Contains("Setting Project Config : First"));
    // The two spaces after "Theme" belong to the expected message.
    EXPECT_TRUE(log.Contains("ThemeSystemSO: Theme  changed to First"));
    EXPECT_EQ(announced, (std::vector<std::string>{"First"}));

    system.SetTheme(std::string_view("Second"));
    EXPECT_EQ(system.CurrentTheme(), second) << "the first theme of a name wins";
    // "Second" stands at indices 1 and 2, and the search has to stop at the first.
    EXPECT_EQ(system.GetThemeIndexByName("Second"), 1);
    EXPECT_EQ(system.GetThemeIndexByName("Nobody"), -1);
    EXPECT_EQ(system.GetThemeNames(), (std::vector<std::string>{"First", "Second", "Second"}));
    EXPECT_EQ(system.GetThemeObjects().size(), 3u);
}

TEST_F(ThemeSystemTest, SelectingTheCurrentThemeOrNothingRaisesNoEventAndLogsNothing) {
    system.InitializeThemeSystem("Sallowmere");
    // Starting the system has already announced "First", which must not count below. The log
    // capture begins after the start for the same reason.
    announced.clear();
    LogCapture log;
    system.SetTheme(first);
    system.SetTheme(std::string_view("First"));
    system.SetTheme(std::string_view("Nobody"));
    // With three themes the valid indices are 0 to 2, so -1 and 3 are the nearest values outside
    // on either side.
    system.SetTheme(-1);
    system.SetTheme(3);
    EXPECT_EQ(system.CurrentTheme(), first);
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(log.Size(), 0u);

    system.SetTheme(2);
    // Only the pointer can show that index 2 was taken, because the theme at index 1 announces the
    // same name.
    EXPECT_EQ(system.CurrentTheme(), twin) << "the last index is in range";
    EXPECT_EQ(announced, (std::vector<std::string>{"Second"}));
}

TEST_F(ThemeSystemTest, BrokenConfigurationsAreLoggedAndChangeNothing) {
    struct Case {
        const char* project;
        const char* line;
    } cases[] = {
        {"Nowhere", "Project identifier Nowhere not found in projectConfigs dictionary."},
        {"Empty", "No config found for project: Empty"},
        {"Broken", "Failed to parse Project Config JSON"},
    };
    for (const auto& c : cases) {
        // A new capture for each row keeps the error of one project from satisfying the check of
        // the next.
        LogCapture log;
        system.InitializeThemeSystem(c.project);
        EXPECT_TRUE(log.AnyErrorContains(c.line)) << c.project;
        EXPECT_EQ(system.CurrentThemesDB(), nullptr) << c.project;
        EXPECT_EQ(system.CurrentTheme(), nullptr) << c.project;
    }
    // No database has this name, so none becomes current, and "First" is not found although a
    // listed database contains it.
    system.SetThemeDatabase("Missing");
    system.SetTheme(std::string_view("First"));
    EXPECT_EQ(system.CurrentTheme(), nullptr) << "without a database no theme can be selected";
    EXPECT_TRUE(announced.empty());
}

TEST(ThemeSOTest, LookupsByNameAndByInstance) {
    ThemeSO theme;
    theme.themeName = "Lookup";
    auto color = std::make_shared<ThemeColorSO>();
    const auto key = std::make_shared<const ThemeIdentifierSO>("Key");
    theme.themeIdentifiersMap = {{key, color}};
    // Prepares the lookups by name, so it has to follow the filling of the map.
    theme.Initialize();

    LogCapture log;
    EXPECT_EQ(theme.GetIdentifierObject<ThemeColorSO>(ThemeIdentifierSO("Key")), color)
        << "a different identifier object of the same name finds it";
    EXPECT_TRUE(log.Contains("ThemeSystem -> Found theme object with identifier: Key in theme: Lookup"));
    EXPECT_EQ(theme.GetIdentifierObject<ThemeImageSO>(*key), nullptr) << "another type is none";
    EXPECT_EQ(log.ErrorCount(), 0) << "and no error";

    EXPECT_THROW(theme.GetIdentifierObject<ThemeColorSO>(ThemeIdentifierSO("Gone")), ThemeKeyNotFoundError);
    EXPECT_TRUE(
        log.AnyErrorContains("ThemeSO Error:Name: In theme: Lookup Gone ===>No theme object found with "
                             "identifier: Gone in theme: Lookup "));

    EXPECT_EQ(theme.GetIdentifierObjectByInstance<ThemeColorSO>(key), color);
    // Drops the error of the failed lookup by name, so that the last check sees only what the
    // lookup by instance logs.
    log.Clear();
    EXPECT_THROW(theme.GetIdentifierObjectByInstance<ThemeColorSO>(std::make_shared<const ThemeIdentifierSO>("Key")),
                 ThemeKeyNotFoundError)
        << "by instance, a twin of the name is not the key";
    EXPECT_TRUE(log.AnyErrorContains("ThemeSO Error: No theme object found with identifier: Key"));
}

TEST(ThemeSOTest, ADuplicateIdentifierNameFailsInitialize) {
    ThemeSO theme;
    theme.themeName = "Twice";
    theme.themeIdentifiersMap = {{std::make_shared<const ThemeIdentifierSO>("Same"), std::make_shared<ThemeColorSO>()},
                                 {std::make_shared<const ThemeIdentifierSO>("Same"), std::make_shared<ThemeColorSO>()}};
    // Two identifier objects share the name "Same". Filling the map goes through, and the clash
    // surfaces only in Initialize, since a lookup by name could not choose between them.
    EXPECT_THROW(theme.Initialize(), std::invalid_argument);
}

}  // namespace
