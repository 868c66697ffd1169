/*
 * Builds a themed row of tabs with its pages and checks which page is shown, how active and
 * inactive buttons look, and what a press, a theme change or a disabled tab does to them. The
 * fixture installs a catalogue of views, registers page templates that count their builds, and
 * files a tab style in two of its three themes before it starts the service. MakeTabs then wires
 * up a tab system, the next frame builds its buttons and pages, and the tests read the resulting
 * pairs of button and page. Looks are judged by font size, text position and image colour.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/ui/themes/ThemeTestSupport.h"
#include "ui/tabs/TabTemplates.h"
#include "ui/tabs/themed/TabButton.h"
#include "ui/tabs/themed/TabSystem.h"
#include "ui/themes/ThemeAssets.h"
#include "ui/themes/ThemeIdentifiers.h"

namespace {

namespace Theme = Tarnwick::ThemeSystem;
using Tarnwick::Generated::TabPageNames;
using Tarnwick::Spades::TabButton;
using Tarnwick::Spades::TabSystem;

// The three colours differ, so the image colour alone tells the active look, the inactive look and
// the other theme's active look apart.
const Runtime::Color ActiveColor{1, 0.75f, 0, 1};
const Runtime::Color InactiveColor{0.15f, 0.2f, 0.22f, 1};
const Runtime::Color OtherActiveColor{0, 0.5f, 1, 1};

// `loop`, `canvas`, `system` and `themeSystem` are inherited from ThemeWorld, whose constructor
// has finished before the body below uses them.
class TabSystemTest : public ::testing::Test, public ThemeTest::ThemeWorld {
protected:
    TabSystemTest() {
        // The catalogue of the tab views replaces the world's own.
        InstallServices(R"({ "assetType": "TabViewAssets", "assets": {
            "Tab.Button": { "key": "00000000-0000-4000-8000-000000000b01", "template": "Tab.Button" },
            "Tab_ProfilePage": { "key": "00000000-0000-4000-8000-000000000b02", "template": "Tab_ProfilePage" },
            "Tab_StatsPage": { "key": "00000000-0000-4000-8000-000000000b03", "template": "Tab_StatsPage" },
            "Tab_TrophiesPage": { "key": "00000000-0000-4000-8000-000000000b04", "template": "Tab_TrophiesPage" } } })",
                        "Tabs.json");
        Tarnwick::Spades::TabTemplates::RegisterTabTemplates(system->Templates());
        // These templates do nothing but count, so a page is a bare object, and the tests judge it
        // by its active flag.
        for (const char* page : {"Tab_ProfilePage", "Tab_StatsPage", "Tab_TrophiesPage"})
            system->Templates().Register(page, [this, page](Runtime::GameObject&) { ++pagesMade[page]; });
        light = AddTheme("Light");
        File(light, Theme::ThemeIdentifiers::ProfileTab, TabStyle(ActiveColor));
        dark = AddTheme("Dark");
        File(dark, Theme::ThemeIdentifiers::ProfileTab, TabStyle(OtherActiveColor));
        // Gets no style for the tab identifier, which is the condition that the test of a missing
        // style needs.
        bare = AddTheme("Bare");
        // Comes last, when the catalogue, the templates and all three themes are in place.
        StartService();
    }

    // Only the colour of the active image varies between calls. Light and Dark share the shape,
    // the fonts and the inactive colour, so LooksInactive holds under both while LooksActive has
    // to be told which colour to expect.
    static std::shared_ptr<Tarnwick::Spades::ThemePlayerProfileTabSO> TabStyle(Runtime::Color active) {
        auto style = std::make_shared<Tarnwick::Spades::ThemePlayerProfileTabSO>();
        const auto shape = ThemeTest::Shape("RoundedRect(24)");
        style->activeTab = ThemeTest::ImageObject(Theme::ImageType::Both, shape, active);
        style->inactiveTab = ThemeTest::ImageObject(Theme::ImageType::Both, shape, InactiveColor);
        style->activeFont = ThemeTest::FontObject(Theme::ThemeAssets::Bold(), Runtime::Color{0, 0, 0, 1});
        style->inactiveFont = ThemeTest::FontObject(Theme::ThemeAssets::Regular(), Runtime::Color{1, 1, 1, 1});
        return style;
    }

    TabSystem& MakeTabs(std::vector<TabSystem::Tab> tabs, std::string defaultTab = {}) {
        // Lives until the function returns, so that the component wakes only after its containers,
        // tabs and default have been set.
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& object = Runtime::GameObject::Create("Tabs", canvas);
        auto& tabSystem = object.AddComponent<TabSystem>();
        tabSystem.tabButtonsContainer = Runtime::Ref<Runtime::GameObject>(&Runtime::GameObject::Create("Row", &object));
        tabSystem.tabsContent = Runtime::Ref<Runtime::GameObject>(&Runtime::GameObject::Create("Pages", &object));
        tabSystem.tabs = std::move(tabs);
        tabSystem.SetDefaultTab(defaultTab);
        return tabSystem;
    }
    // Each entry holds the key of the label, the content name that a default tab is matched
    // against, and the page to build. Disabling a tab goes by the page name instead.
    static std::vector<TabSystem::Tab> ProfileTabs() {
        return {{{"Profile.Tab.Profile"}, "profile", TabPageNames::Tab_ProfilePage},
                {{"Profile.Tab.Stats"}, "stats", TabPageNames::Tab_StatsPage},
                {{"Profile.Tab.Trophies"}, "trophies", TabPageNames::Tab_TrophiesPage}};
    }

    // All three signs must agree: text size 54, text at y -4 and the active colour. An inactive
    // button has 48, -8 and the inactive colour, so a button that was only partly restyled matches
    // neither check.
    static bool LooksActive(const TabButton& button, Runtime::Color activeColor = ActiveColor) {
        return button.buttonText->FontSize() == 54.0f &&
               button.buttonTextTransform->GetTransform().LocalPosition().y == -4.0f &&
               button.tabButtonImage->GetColor() == activeColor;
    }
    static bool LooksInactive(const TabButton& button) {
        return button.buttonText->FontSize() == 48.0f &&
               button.buttonTextTransform->GetTransform().LocalPosition().y == -8.0f &&
               button.tabButtonImage->GetColor() == InactiveColor;
    }
    // Which pages are shown, in order.
    static std::vector<bool> Shown(const TabSystem& tabs) {
        std::vector<bool> shown;
        // The first half of a pair is the button and the second its page, so hiding a button does
        // not show up in this result.
        for (const auto& entry : tabs.TabButtonContents()) shown.push_back(entry.second->ActiveSelf());
        return shown;
    }

    Theme::ThemePtr light, dark, bare;
    std::map<std::string, int> pagesMade;
};

TEST_F(TabSystemTest, BuildsEveryTabOnceAndSelectsTheDefault) {
    struct Case {
        const char* defaultTab;
        std::vector<bool> shown;
    };
    // The default is matched by content name: "stats" belongs to the entry at index 1 and gives
    // {false, true, false}. The name in the last row matches no entry, so the first tab is
    // selected.
    const Case cases[] = {{"", {true, false, false}},
                          {"stats", {false, true, false}},
                          {"trophies", {false, false, true}},
                          {"nothing", {true, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultTab);
        // The rows share one fixture, so the counts of the previous row have to go first.
        pagesMade.clear();
        auto& tabs = MakeTabs(ProfileTabs(), c.defaultTab);
        loop.RunFrames(1);
        ASSERT_EQ(tabs.TabButtonContents().size(), 3u);
        EXPECT_EQ(Shown(tabs), c.shown);
        // Comparing the whole map catches a page built twice as well as one left out. Hidden pages
        // are expected here too, since all of them are built up front.
        const std::map<std::string, int> once{{"Tab_ProfilePage", 1}, {"Tab_StatsPage", 1}, {"Tab_TrophiesPage", 1}};
        EXPECT_EQ(pagesMade, once);
        const char* names[] = {"Tab_ProfilePage", "Tab_StatsPage", "Tab_TrophiesPage"};
        for (std::size_t i = 0; i < 3; ++i) {
            const TabButton& button = *tabs.TabButtonContents()[i].first;
            EXPECT_EQ(button.GetGameObject().Name(), names[i]);
            EXPECT_EQ(button.GetGameObject().Parent(), tabs.tabButtonsContainer.Get());
            // Exactly one entry of each row is true, so the selected tab is compared once and the
            // other two buttons must look inactive.
            if (c.shown[i]) {
                EXPECT_EQ(tabs.CurrentSelectedTab(), &button);
                EXPECT_TRUE(LooksActive(button)) << i;
            } else {
                EXPECT_TRUE(LooksInactive(button)) << i;
            }
        }
        EXPECT_EQ(tabs.TabButtonContents()[1].first->buttonText->GetText(), "Profile.Tab.Stats")
            << "without texts loaded, the key";
        Runtime::Destroy(tabs.GetGameObject());
        loop.RunFrames(1);
    }
}

TEST_F(TabSystemTest, TheLaterOfTwoDefaultTabsWins) {
    auto list = ProfileTabs();
    // Entries 1 and 2 now both carry the content name "stats". The default matches both, and only
    // the page at index 2 may remain shown.
    list[2].tabContentName = "stats";
    auto& tabs = MakeTabs(list, "stats");
    loop.RunFrames(1);
    EXPECT_EQ(Shown(tabs), (std::vector<bool>{false, false, true}));
}

TEST_F(TabSystemTest, PressingATabSwitchesPagesAndLooksAndAThemeChangeKeepsTheSelection) {
    auto& tabs = MakeTabs(ProfileTabs());
    loop.RunFrames(1);
    TabButton& stats = *tabs.TabButtonContents()[1].first;
    stats.tabButton->Click();
    EXPECT_EQ(tabs.CurrentSelectedTab(), &stats);
    EXPECT_EQ(Shown(tabs), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(LooksActive(stats));
    EXPECT_TRUE(LooksInactive(*tabs.TabButtonContents()[0].first));
    EXPECT_EQ(tabs.tabsContent->ChildCount(), 3u) << "pages are only shown and hidden";

    // No tab is pressed here, so the buttons have to restyle themselves: the selected one takes
    // the active colour of Dark, and the others keep the inactive colour that both themes share.
    themeSystem->SetTheme(std::string_view("Dark"));
    EXPECT_TRUE(LooksActive(stats, OtherActiveColor));
    EXPECT_TRUE(LooksInactive(*tabs.TabButtonContents()[2].first));

    // A set-up again replaces the listeners: one press still selects once.
    stats.SetupTabButton({"Profile.Tab.Stats"}, &tabs);
    // A count of 2 would mean that the second set-up had added its listener to the first one.
    EXPECT_EQ(stats.tabButton->OnClick().SubscriberCount(), 1u);
}

TEST_F(TabSystemTest, DisablingATabHidesItsButtonAndLeavesItsPage) {
    auto& tabs = MakeTabs(ProfileTabs());
    loop.RunFrames(1);
    // This tab is not the selected one, so its page is hidden already and has to stay hidden.
    tabs.DisableTab("Tab_TrophiesPage");
    const auto& trophies = tabs.TabButtonContents()[2];
    EXPECT_FALSE(trophies.first->GetGameObject().ActiveSelf());
    EXPECT_FALSE(trophies.second->ActiveSelf());
    // A name that matches no tab must leave the shown pages as they were.
    tabs.DisableTab("Tab_Nothing");
    EXPECT_EQ(Shown(tabs), (std::vector<bool>{true, false, false}));
    tabs.EnableTab("Tab_TrophiesPage");
    EXPECT_TRUE(trophies.first->GetGameObject().ActiveSelf());

    // The probe belongs to no tab, so a match can only come from its name. Renaming the same
    // object then has to end the match.
    auto& probe = Runtime::GameObject::Create("Tab_StatsPage");
    EXPECT_EQ(tabs.GetTabButtonObject(probe), &tabs.TabButtonContents()[1].first->GetGameObject());
    probe.SetName("Tab_Other");
    EXPECT_EQ(tabs.GetTabButtonObject(probe), nullptr);
}

TEST_F(TabSystemTest, AThemeWithoutTheTabStyleLogsAndClearsTheLook) {
    auto& tabs = MakeTabs(ProfileTabs());
    loop.RunFrames(1);
    // Begins after the first frame, so the count below covers the theme change alone.
    RuntimeTest::LogCapture log;
    themeSystem->SetTheme(std::string_view("Bare"));
    // One error for each of the three buttons: a failure at one does not keep the others from
    // being restyled.
    EXPECT_EQ(log.Count("TabButton: Failed to retrieve theme object"), 3);
    for (const auto& entry : tabs.TabButtonContents()) EXPECT_EQ(entry.first->tabButtonImage->GetSprite(), nullptr);
    // Pressing still switches pages.
    tabs.TabButtonContents()[1].first->tabButton->Click();
    EXPECT_EQ(Shown(tabs), (std::vector<bool>{false, true, false}));
}

}  // namespace
