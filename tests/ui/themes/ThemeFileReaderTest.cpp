/*
 * Feeds shipped, broken and extreme theme files to the reader and checks both the objects that
 * come out and the errors that are logged. Where a file names others, a TextLoader fetches them: a
 * function from a path to optional text, backed by the shipped folder or by a map in memory.
 * Broken parts are expected to be logged and left out while the rest still loads, with the default
 * theme as the last resort. The final test starts the service from the shipped resources, which
 * needs process-wide data folders and a running frame loop.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "runtime/io/DataFolders.h"
#include "runtime/io/Resources.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/ui/themes/ThemeTestSupport.h"
#include "ui/style/UiPalette.h"
#include "ui/themes/DefaultTheme.h"
#include "ui/themes/ThemeFileReader.h"
#include "ui/themes/ThemeIdentifiers.h"
#include "ui/themes/ThemeService.h"

namespace {

using namespace Tarnwick::ThemeSystem;
using RuntimeTest::LogCapture;
namespace Ids = ThemeIdentifiers;

// Turns a failed load into an empty optional, which tells the reader that a file was not found.
// Paths come without an extension, such as "ThemeSystem".
ThemeFileReader::TextLoader ShippedFolder() {
    return [](const std::string& path) -> std::optional<std::string> {
        auto text = Runtime::Resources::TryLoadText(SPADES_RESOURCES_DIR, path);
        if (!text) return std::nullopt;
        return std::move(text).Value();
    };
}

// The closure owns the map, so the loader can outlive the call that made it. A path that is not in
// the map counts as a missing file, and an empty map makes every file missing.
ThemeFileReader::TextLoader Files(std::map<std::string, std::string> files) {
    return [files = std::move(files)](const std::string& path) -> std::optional<std::string> {
        const auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        return found->second;
    };
}

// Looks a style object up by the name of its identifier. A name the theme lacks throws
// ThemeKeyNotFoundError, whereas an object of another type comes back as null.
template <class T>
std::shared_ptr<const T> Lookup(const ThemeSO& theme, std::string_view id) {
    return theme.GetIdentifierObject<T>(*ThemeIdentifierSO::Named(id));
}

TEST(ThemeFileReaderTest, TheShippedThemesReadCleanlyAndDifferOnlyInTheFelt) {
    LogCapture log;
    const auto load = ShippedFolder();
    const auto system = ThemeFileReader::ReadThemeSystem(*load("ThemeSystem"), "ThemeSystem", load);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(log.ErrorCount(), 0) << (log.Errors().empty() ? "" : log.Errors().front());
    // Picks the database and the theme configured for the project, so it has to come before the
    // current theme is queried.
    system->InitializeThemeSystem("Sallowmere");
    ASSERT_NE(system->CurrentTheme(), nullptr);
    EXPECT_EQ(system->GetCurrentThemeName(), "Classic");
    EXPECT_EQ(system->GetThemeNames(), (std::vector<std::string>{"Classic", "Midnight", "Burgundy", "Slate"}));
    EXPECT_EQ(system->CurrentThemesDB()->displayDataProviderName, "GenericDisplayDataProvider");

    const auto classic = system->CurrentTheme();
    // Index 1 is Midnight by the order of names checked above.
    const auto midnight = system->GetThemeObjects()[1];
    const auto defaults = DefaultTheme::Create();
    // Every identifier the default theme files is in every shipped theme, as the same kind of object.
    for (const auto& theme : system->GetThemeObjects()) {
        for (const auto& [identifier, object] : defaults->themeIdentifiersMap) {
            // Asking for the base type finds an object of whatever kind, so a missing object and
            // one of the wrong kind fail in separate checks.
            const auto shipped = theme->GetIdentifierObject<ThemeObjectSO>(*identifier);
            ASSERT_NE(shipped, nullptr) << theme->themeName << " " << identifier->Name();
            // typeid gives the dynamic type only for an object of a polymorphic class. Applied to
            // the shared pointers it would compare the pointer types, which say nothing about the
            // kind of style object.
            const ThemeObjectSO& shippedObject = *shipped;
            const ThemeObjectSO& defaultObject = *object;
            EXPECT_EQ(typeid(shippedObject), typeid(defaultObject)) << theme->themeName << " " << identifier->Name();
        }
    }
    // Compares pointers: both themes must hold the very same button object, not an equal copy. The
    // felt on the next line must be two separate objects.
    EXPECT_EQ(Lookup<ThemeButtonSO>(*midnight, Ids::ButtonPrimary), Lookup<ThemeButtonSO>(*classic, Ids::ButtonPrimary))
        << "the table themes share Classic's buttons";
    EXPECT_NE(Lookup<ThemeTableSO>(*midnight, Ids::TableFelt), Lookup<ThemeTableSO>(*classic, Ids::TableFelt));
    EXPECT_EQ(Lookup<ThemeColorSO>(*classic, Ids::ColorAccent)->color, Tarnwick::Spades::UiPalette::Accent);
    const auto primary = Lookup<ThemeButtonSO>(*classic, Ids::ButtonPrimary);
    // Identity again: a colour given by identifier has to resolve to the object filed under that
    // identifier.
    EXPECT_EQ(primary->normalColor, Lookup<ThemeColorSO>(*classic, Ids::ColorAccent)) << "references by identifier";
    EXPECT_EQ(primary->pressedColor->color, Runtime::Color(0.85f, 0.85f, 0.85f, 1)) << "colours written in place";
}

TEST(ThemeFileReaderTest, BrokenStyleObjectsAreLoggedByFileAndIdentifierAndKeepTheDefault) {
    // `object` is pasted into a JSON text as it stands, and `logged` is part of the error it must
    // cause. The rows use the raw string delimiter j because a value like "Star(5)" holds a
    // parenthesis followed by a quote, which would end a plain raw string.
    struct Case {
        const char* object;
        const char* logged;
    } cases[] = {
        {R"j({"type": "ThemeFontSO", "font": "Comic Sans"})j", "no font \"Comic Sans\""},
        {R"j({"type": "ThemeImageSO", "sprite": "Star(5)"})j", "no sprite \"Star(5)\""},
        {R"j({"type": "ThemeImageSO", "sprite": "Circle(-4)"})j", "no sprite \"Circle(-4)\""},
        {R"j({"type": "ThemeImageSO", "color": "Color.Nowhere"})j", "no style object or colour \"Color.Nowhere\""},
        {R"j({"type": "ThemeImageSO", "color": "Font.Body"})j", "another type"},
        {R"j({"type": "ThemeImageSO", "imageType": "Sideways"})j", "\"imageType\" is not one of its values"},
        {R"j({"type": "ThemeWidgetSO"})j", "unknown type \"ThemeWidgetSO\""},
        {R"j({"color": "#FFFFFF"})j", "no \"type\""},
        {R"j("Image.Broken")j", "refers back to itself"},
        {R"j([1, 2])j", "not a JSON object"},
    };
    const auto defaults = DefaultTheme::Create();
    for (const auto& c : cases) {
        LogCapture log;
        // The theme holds the broken object, an identifier that refers to it and a valid colour.
        // This shows that a failure spreads to what refers to the object but not to the rest. In
        // the row whose object is the string "Image.Broken", the object names itself, which the
        // reader has to notice rather than follow for ever.
        const std::string text = R"({"themeName": "Broken", "objects": {"Image.Broken": )" + std::string(c.object) +
                                 R"(, "Image.PanelLight": "Image.Broken",
                                     "Color.Accent": {"type": "ThemeColorSO", "color": "#112233"}}})";
        const auto theme = ThemeFileReader::ReadTheme(text, "Themes/Broken", {});
        ASSERT_NE(theme, nullptr) << c.object;
        EXPECT_TRUE(log.AnyErrorContains("Themes/Broken: style object \"Image.Broken\"")) << c.object;
        EXPECT_TRUE(log.AnyErrorContains(c.logged)) << c.object << " logged: " << log.Errors().front();
        EXPECT_TRUE(log.AnyErrorContains("style object \"Image.PanelLight\"")) << "what refers to it fails too";
        EXPECT_EQ(Lookup<ThemeColorSO>(*theme, Ids::ColorAccent)->color, *Runtime::Color::FromHex("#112233"))
            << "the rest of the file is read";
        const auto kept = Lookup<ThemeImageSO>(*theme, Ids::ImagePanelLight);
        ASSERT_NE(kept, nullptr) << c.object;
        EXPECT_EQ(kept->color->color, Lookup<ThemeImageSO>(*defaults, Ids::ImagePanelLight)->color->color)
            << "the default theme's object stays";
    }
}

TEST(ThemeFileReaderTest, NumbersAreClampedBeforeTheyBecomeIndicesOrChannels) {
    LogCapture log;
    const auto theme = ThemeFileReader::ReadTheme(R"({"inherits": null, "objects": {
        "Far": {"type": "ThemeTransformSettingsSO", "siblingIndex": 1e300, "offset": [1e30, -2.5]},
        "Before": {"type": "ThemeTransformSettingsSO", "siblingIndex": -7.5},
        "Bright": {"type": "ThemeColorSO", "color": [2, -1, 0.5, 9]}}})",
                                                  "Themes/Numbers", {});
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(log.ErrorCount(), 0);
    const auto far = Lookup<ThemeTransformSettingsSO>(*theme, "Far");
    // 1e300 is far beyond what an int can hold, and converting it directly would be undefined
    // behaviour, so it has to be clamped to 1000000 first. The offset is limited in the same way:
    // 1e30 becomes 1e6, while -2.5 is within range and stays.
    EXPECT_EQ(far->siblingIndex, 1000000);
    EXPECT_EQ(far->offset, Runtime::Vector2(1e6f, -2.5f));
    // -7.5 is raised to -1, not cut to -7.
    EXPECT_EQ(Lookup<ThemeTransformSettingsSO>(*theme, "Before")->siblingIndex, -1);
    // Each channel is clamped to the range 0 to 1, so [2, -1, 0.5, 9] becomes (1, 0, 0.5, 1).
    EXPECT_EQ(Lookup<ThemeColorSO>(*theme, "Bright")->color, Runtime::Color(1, 0, 0.5f, 1));
    EXPECT_THROW(Lookup<ThemeColorSO>(*theme, Ids::ColorAccent), ThemeKeyNotFoundError)
        << "a theme that inherits nothing has only its own objects";
}

TEST(ThemeFileReaderTest, BrokenFilesAreLeftOutAndTheServiceFallsBackToTheDefaultTheme) {
    // One project is configured in place and the other through a file that does not exist. Of the
    // three databases one is readable, one is missing and one does not parse.
    const std::string system = R"({"projectConfigs": {"Sallowmere": {"ThemeDB": "DB", "DefaultTheme": "Good"},
                                                      "Other": "Configs/Missing"},
                                   "themesDBList": ["DB", "MissingDB", "BrokenDB"]})";
    LogCapture log;
    // The readable database lists four themes: one that does not parse, one that is missing, one
    // with an unknown font and one with an unknown parent. Only the first two are lost.
    const auto read = ThemeFileReader::ReadThemeSystem(
        system, "ThemeSystem",
        Files({{"DB", R"({"themesList": ["Themes/Broken", "Themes/Missing", "Themes/Good", "Themes/Child"]})"},
               {"BrokenDB", "[1, 2"},
               {"Themes/Broken", "{\"themeName\": \"Good\", "},
               {"Themes/Good", R"({"themeName": "Good", "fallbackFont": "Wingdings"})"},
               {"Themes/Child", R"({"themeName": "Child", "inherits": "Nobody"})"}}));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(log.AnyErrorContains("the theme file Themes/Broken does not parse"));
    EXPECT_TRUE(log.AnyErrorContains("the theme file Themes/Missing named by DB was not found"));
    EXPECT_TRUE(log.AnyErrorContains("the themes database MissingDB named by ThemeSystem was not found"));
    EXPECT_TRUE(log.AnyErrorContains("the themes database BrokenDB does not parse"));
    EXPECT_TRUE(log.AnyErrorContains("the project configuration Configs/Missing of Other"));
    EXPECT_TRUE(log.AnyErrorContains("Themes/Good: \"fallbackFont\": no font \"Wingdings\""));
    EXPECT_TRUE(log.AnyErrorContains("inherits \"Nobody\""));
    ASSERT_EQ(read->themesDBList.size(), 1u);
    read->InitializeThemeSystem("Sallowmere");
    // The file that does not parse also claims the name "Good", yet the name appears once, so
    // nothing was taken from it. An unknown font or parent costs a theme only that setting.
    ASSERT_EQ(read->GetThemeNames(), (std::vector<std::string>{"Good", "Child"}));
    EXPECT_EQ(read->CurrentTheme()->fallbackFont, ThemeAssets::Regular()) << "the font it builds on";

    ThemeService service;
    LogCapture serviceLog;
    // With no file to be found, the project still has its configuration but there is no database
    // to select from, so the service has to supply a theme itself.
    service.Initialize(ThemeFileReader::ReadThemeSystem(system, "ThemeSystem", Files({})), "Sallowmere");
    EXPECT_TRUE(serviceLog.AnyErrorContains("selects no theme; the default theme is used"));
    ASSERT_NE(service.CurrentTheme(), nullptr);
    EXPECT_EQ(service.CurrentTheme()->themeName, "Default");
    // Looking up the felt shows that the fallback is a filled theme and not just a name.
    EXPECT_NE(service.CurrentTheme()->GetIdentifierObject<ThemeTableSO>(*ThemeIdentifierSO::Named(Ids::TableFelt)),
              nullptr);

    LogCapture unreadable;
    // Even text that is not JSON must yield a theme system that can be initialized for the
    // project.
    const auto fallback = ThemeService::LoadShippedThemeSystem("not json");
    EXPECT_TRUE(unreadable.AnyErrorContains("the theme system ThemeSystem does not parse"));
    fallback->InitializeThemeSystem("Sallowmere");
    EXPECT_EQ(fallback->GetCurrentThemeName(), "Default");
}

TEST(ThemeServiceTest, StartsFromTheShippedResourceAndFollowsTheThemeSystem) {
    Runtime::FrameLoop loop;
    loop.Scenes().CreateScene("Test");
    // The data folders are process-wide. The earlier value, or the fact that there was none, is
    // remembered so that the end of the test can bring back either state.
    std::optional<Runtime::DataFolders> saved;
    if (Runtime::DataFolders::HasCurrent()) saved = Runtime::DataFolders::Current();
    Runtime::DataFolders::SetCurrent(
        Runtime::DataFolders(SPADES_RESOURCES_DIR, SPADES_RESOURCES_DIR, SPADES_RESOURCES_DIR));
    LogCapture log;
    ThemeService service;
    auto task = service.Initialize(std::string(DefaultTheme::ProjectIdentifier));
    // This form of Initialize returns a task that finishes while frames run, so the loop is driven
    // until it completes, and only then is the service queried.
    ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 2000));
    task.Result();
    EXPECT_EQ(log.ErrorCount(), 0) << (log.Errors().empty() ? "" : log.Errors().front());
    ASSERT_NE(service.CurrentTheme(), nullptr);
    EXPECT_EQ(service.CurrentTheme()->themeName, "Classic");
    EXPECT_TRUE(service.CurrentTheme()->IsInitialized());
    // The theme is changed on the theme system, not on the service, so the next check shows that
    // the service follows it and holds no theme of its own.
    service.CurrentThemeSystem()->SetTheme(std::string_view("Slate"));
    EXPECT_EQ(service.CurrentTheme()->themeName, "Slate");
    if (saved)
        Runtime::DataFolders::SetCurrent(*saved);
    else
        Runtime::DataFolders::ClearCurrent();
}

}  // namespace
