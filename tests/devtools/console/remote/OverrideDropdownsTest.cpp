/*
 * Exercises the widgets of the overrides page: custom deck, first launch date, language, card sort
 * style, theme and back end. Before a test opens the page, the fixture sets up the state they work
 * on: decks and a theme service among the world's services, a localization manager and a current
 * theme. Tests then find a widget by its type, change it as a user would and read the result from
 * the game's own state. The pending deck name outlives the page, so the fixture clears it before
 * and after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RemoteConsoleTestSupport.h"
#include "devtools/console/DebugConsolePageIds.h"
#include "devtools/console/remote/OverrideDropdowns.h"
#include "devtools/console/remote/RemoteVariablePages.h"
#include "foundation/core/EnvironmentManager.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/platform/SessionManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/InputField.h"
#include "table/GameController.h"
#include "table/hand/SpadesPlayerCardSorter.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/themes/DefaultTheme.h"
#include "ui/themes/ThemeService.h"

namespace RemoteConsoleTests {
namespace {

using namespace Tarnwick::Spades::DebugConsole;
using Tarnwick::Spades::GameController;
using Tarnwick::Spades::SpadesPlayerCardSorter;
namespace PageIds = Tarnwick::Spades::DebugConsolePageIds;
namespace ThemeSystem = Tarnwick::ThemeSystem;

std::vector<std::string> OptionTexts(const Runtime::Dropdown& dropdown) {
    std::vector<std::string> texts;
    for (const auto& option : dropdown.Options()) texts.push_back(option.text);
    return texts;
}

// The game's state the widgets read and change: two custom decks, the shipped languages, a theme system
// of two themes; the overrides page made from its template.
class OverrideDropdownsTest : public ::testing::Test {
protected:
    OverrideDropdownsTest() {
        decks->AddDeck("Tutorial1");
        decks->AddDeck("AllSpades");
        world.services->AddService<Tarnwick::IGameData>(decks);

        // The languages are loaded before the manager exists, so they are in place when it starts.
        Tarnwick::Spades::LocalizationSettings::Current().LoadFromFolder(std::string(SPADES_RESOURCES_DIR) +
                                                                         "/Localization");
        auto& texts = Runtime::GameObject::Create("Localization");
        // A handle and not a plain pointer, so the destructor can tell whether the object still
        // exists.
        textsHandle = &texts;
        auto& manager = texts.AddComponent<Tarnwick::Spades::LocalizationManager>();
        // Pins the starting language to English, which the month first dates and the language
        // test's first value rely on.
        manager.overrideLanguage = "en";
        world.loop.RunUntil([&manager] { return manager.IsReady(); }, 10);

        auto database = std::make_shared<ThemeSystem::ThemesDatabaseSO>();
        database->assetName = "Themes";
        for (const char* name : {"Classic", "Night"}) {
            auto theme = ThemeSystem::DefaultTheme::Create();
            theme->themeName = name;
            database->themesList.push_back(theme);
        }
        themes->themesDBList.push_back(database);
        // The name has to equal the database's assetName, and the database is chosen before a
        // theme in it.
        themes->SetThemeDatabase("Themes");
        themes->SetTheme(std::string_view("Classic"));
        auto service = std::make_shared<ThemeSystem::ThemeService>();
        service->Initialize(themes, "NoSuchProject");
        world.services->AddService<ThemeSystem::ThemeService>(service);
        // The pending deck is static state, so a name left by another test would still be here.
        GameController::nextCustomDeckName().clear();
    }
    ~OverrideDropdownsTest() override {
        GameController::nextCustomDeckName().clear();
        if (Runtime::GameObject* left = textsHandle.Get()) Runtime::Destroy(*left);
    }

    // Finds a widget below the page by its type, so tests do not depend on where it sits in the
    // template. An expectation is used because the ASSERT macros cannot leave a function that
    // returns a value.
    template <class TWidget>
    TWidget& Widget(DebugConsoleOverridesTab& page) {
        auto* widget = page.GetGameObject().GetComponentInChildren<TWidget>(true);
        EXPECT_NE(widget, nullptr);
        return *widget;
    }
    // For widgets that share an object with their dropdown. The sort style, theme and back end
    // widgets are reached through their own field instead.
    static Runtime::Dropdown& DropdownOf(Runtime::Component& widget) {
        return *widget.GetGameObject().GetComponent<Runtime::Dropdown>();
    }

    RemoteWorld world;
    std::shared_ptr<DeckRows> decks = std::make_shared<DeckRows>();
    std::shared_ptr<ThemeSystem::ThemeSystemSO> themes = std::make_shared<ThemeSystem::ThemeSystemSO>();
    Runtime::Ref<Runtime::GameObject> textsHandle;
};

TEST_F(OverrideDropdownsTest, TheCustomDeckChoiceIsTheNextGamesDeckAndNoCustomDeckCancelsIt) {
    auto& page = world.Page<DebugConsoleOverridesTab>(PageIds::Overrides);
    auto& deck = DropdownOf(Widget<DebugCustomDeckOverrideDropdown>(page));
    EXPECT_EQ(OptionTexts(deck), (std::vector<std::string>{"No Custom Deck", "Tutorial1", "AllSpades"}));
    EXPECT_EQ(deck.Value(), 0);
    // Index 0 is the "No Custom Deck" entry, so index 2 is the second deck added, AllSpades.
    deck.SetValue(2);
    EXPECT_EQ(GameController::nextCustomDeckName(), "AllSpades");
    deck.SetValue(0);
    EXPECT_EQ(GameController::nextCustomDeckName(), "");

    // Shown again, it reads "No Custom Deck" while the chosen deck stays pending.
    deck.SetValue(1);
    page.GetGameObject().SetActive(false);
    // Being shown a second time must neither lose the pending deck nor attach a second listener.
    page.GetGameObject().SetActive(true);
    EXPECT_EQ(deck.Value(), 0);
    EXPECT_EQ(GameController::nextCustomDeckName(), "Tutorial1");
    EXPECT_EQ(deck.OnValueChanged().SubscriberCount(), 1u) << "one listener however often it is shown";
    world.Picture("remote-overrides.png");
}

TEST_F(OverrideDropdownsTest, TheFirstLaunchDateIsShownAndATypedDateIsRecordedWhileATextThatIsNoDateChangesNothing) {
    // Day and month differ, so the expected "12/3/2026" proves that the month comes first; the
    // time of day is dropped.
    SessionManager::SetFirstSessionDateDebug(Runtime::DateTime(2026, 12, 3, 9, 15, 0, Runtime::DateTimeKind::Local));
    auto& page = world.Page<DebugConsoleOverridesTab>(PageIds::Overrides);
    auto& widget = Widget<DebugFirstLaunchDateOverrideButton>(page);
    auto& field = *widget._dateInput;
    EXPECT_EQ(field.GetText(), "12/3/2026");

    field.SetText("3/14/2025 10:30");
    widget.GetGameObject().GetComponent<Runtime::Button>()->Click();
    const Runtime::DateTime recorded = SessionManager::FirstSessionTime();
    EXPECT_EQ(recorded.Year(), 2025);
    EXPECT_EQ(recorded.Month(), 3);
    EXPECT_EQ(recorded.Day(), 14);
    EXPECT_EQ(recorded.Hour(), 10);
    EXPECT_EQ(recorded.Minute(), 30);
    EXPECT_EQ(field.GetText(), "3/14/2025") << "the stored date shown again";

    // In turn: month 14, a day February lacks, a plain word, hour 25 and no text at all. Each has
    // to leave the recorded date alone and log an error, hence at least five.
    for (const char* wrong : {"14/14/2025", "2/30/2025", "yesterday", "3/14/2025 25:00", ""}) {
        field.SetText(wrong);
        widget.OverrideDate();
        EXPECT_EQ(SessionManager::FirstSessionTime(), recorded) << wrong;
    }
    EXPECT_GE(world.Errors().size(), 5u);
}

// Needs no fixture, since the language is passed in as an argument.
TEST(FirstLaunchDate, TheShortDateFollowsTheLanguagesOrder) {
    using Widget = DebugFirstLaunchDateOverrideButton;
    const Runtime::DateTime date(2026, 2, 7);
    EXPECT_EQ(Widget::ShortDate(date, "en"), "2/7/2026");
    EXPECT_EQ(Widget::ShortDate(date, "fr"), "07/02/2026");
    EXPECT_EQ(Widget::ParseDateTime("07/02/2026", "fr"), Runtime::DateTime(2026, 2, 7));
    EXPECT_EQ(Widget::ParseDateTime("2/7/2026 8:05:09", "en"), Runtime::DateTime(2026, 2, 7, 8, 5, 9));
    // English reads the first number as the month, so 13 is refused.
    EXPECT_FALSE(Widget::ParseDateTime("13/02/2026", "en"));
    // A time needs at least hour and minute; an hour alone is refused.
    EXPECT_FALSE(Widget::ParseDateTime("2/7/2026 8", "en"));
}

TEST_F(OverrideDropdownsTest, TheLanguageSortStyleAndThemeChoicesApplyAtOnce) {
    auto& page = world.Page<DebugConsoleOverridesTab>(PageIds::Overrides);
    auto& language = DropdownOf(Widget<DebugLocalizationOverrideDropdown>(page));
    const auto codes = OptionTexts(language);
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[static_cast<std::size_t>(language.Value())], "en");
    const auto french = std::find(codes.begin(), codes.end(), "fr");
    ASSERT_NE(french, codes.end());
    language.SetValue(static_cast<int>(french - codes.begin()));
    EXPECT_EQ(Tarnwick::Spades::LocalizationManager::Instance()->SelectedLanguage(), "fr");

    auto& sort = *Widget<DebugPlayerCardSortStyleDropdown>(page)._dropdown;
    EXPECT_EQ(OptionTexts(sort), (std::vector<std::string>{"standard", "inverted"}));
    EXPECT_EQ(sort.Value(), 0);
    sort.SetValue(1);
    EXPECT_EQ(SpadesPlayerCardSorter::CurrentStyle(), SpadesPlayerCardSorter::Style::inverted);
    // The stored number matches the option's index: 1 for inverted, with 0 as the fallback when
    // nothing is stored.
    EXPECT_EQ(world.store->GetInt(SpadesPlayerCardSorter::PrefsKey, 0), 1);
    EXPECT_EQ(world.Posted(SpadesPlayerCardSorter::ChangedNotification), 1);

    auto& themeWidget = Widget<DebugThemeDropdown>(page);
    auto& theme = *themeWidget.dropdown;
    EXPECT_EQ(OptionTexts(theme), (std::vector<std::string>{"Classic", "Night"}));
    EXPECT_EQ(theme.Value(), 0);
    EXPECT_EQ(themeWidget.GetThemeIndexByName("Night"), 1);
    EXPECT_EQ(themeWidget.GetThemeIndexByName("Sepia"), -1);
    EXPECT_EQ(world.LogLinesWith("Current Theme: Classic"), 1);
    theme.SetValue(1);
    EXPECT_EQ(themes->GetCurrentThemeName(), "Night");
}

TEST_F(OverrideDropdownsTest, AThemeDropdownWithoutAThemeSystemSaysSoAndStaysEmpty) {
    world.system->Templates().Register("Test.BareTheme", [](Runtime::GameObject& root) {
        auto& choice = root.AddComponent<Runtime::Dropdown>();
        // An old option is put in on purpose, so the empty list later shows that the widget
        // cleared it.
        choice.AddOptions(std::vector<std::string>{"left over"});
        root.AddComponent<DebugThemeDropdown>().dropdown = Runtime::Ref<Runtime::Dropdown>(&choice);
    });
    auto& made = world.system->Templates().Instantiate("Test.BareTheme", world.panels.Get());
    EXPECT_EQ(world.LogLinesWith("ThemeSystem Reference Not Assigned!"), 1);
    auto* shown = made.GetComponent<Runtime::Dropdown>();
    EXPECT_TRUE(shown->Options().empty());
    EXPECT_FALSE(shown->IsInteractable());
}

TEST_F(OverrideDropdownsTest, ChoosingAnotherBackEndStoresItAndQuitsWhileTheCurrentOneDoesNothing) {
    {
        auto& page = world.Page<DebugConsoleOverridesTab>(PageIds::Overrides);
        auto& backend = *Widget<DebugBackendEnvironmentOverrideDropdown>(page).dropdown;
        EXPECT_EQ(OptionTexts(backend), (std::vector<std::string>{"Dev", "Live"}));
        EXPECT_EQ(backend.Value(), 0) << "debug mode without a stored choice: Dev";
        // Dev again while Dev is current: neither stored nor quitting.
        backend.SetValueWithoutNotify(1);
        backend.SetValue(0);
        world.loop.RunFrames(1);
        EXPECT_FALSE(world.store->HasKey(Tarnwick::EnvironmentManager::prefsKey));
        EXPECT_FALSE(world.loop.IsQuitting());

        backend.SetValue(1);
        // Writes the preference out so that the store can be asked for it; 1 is Live's index in
        // the list.
        Tarnwick::PrefsManager::InternalSave();
        world.loop.RunFrames(1);
        EXPECT_EQ(world.store->GetInt(Tarnwick::EnvironmentManager::prefsKey, -1), 1);
        EXPECT_TRUE(world.loop.IsQuitting());
        // The old page goes away before the next one is made, and the frame lets the destruction
        // finish. The inner block keeps its references from being used afterwards.
        Runtime::Destroy(page.GetGameObject());
        world.loop.RunFrames(1);
    }
    // Next launch: Live is current and shown.
    auto& page = world.Page<DebugConsoleOverridesTab>(PageIds::Overrides);
    auto& backend = *Widget<DebugBackendEnvironmentOverrideDropdown>(page).dropdown;
    // The new page takes its value from the stored 1, with no choice made on it.
    EXPECT_EQ(backend.Value(), 1);
}

}  // namespace
}  // namespace RemoteConsoleTests
