/*
 * Exercises the tutorial popups, the scoring pages, the rules popup and the "?" buttons inside a
 * simulated game built from the shipped JSON catalogues. A test builds a TutorialWorld, sets the
 * remote switches or the rails if it needs them, then opens something through a popup id, a
 * settings method or a button click. It lets the loop run until the popup has settled and reads
 * the live components. The language and the IUIHelper instance are shared across the process, so
 * worlds are built one after another and not side by side. Switches and rails have to be set
 * before the button or popup that reads them is made.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/tutorial/pages/ScoringPages.h"
#include "content/tutorial/pages/TutorialPagesTemplates.h"
#include "content/tutorial/pages/TutorialPopup.h"
#include "engine/scripted/IOnTheRailsManager.h"
#include "foundation/assets/GameAssetDataHolder.h"
#include "hud/results/ScoringTutorialButton.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "table/IUIHelper.h"
#include "table/bidding/BiddingTutorialButton.h"
#include "tests/meta/settings/SettingsTestSupport.h"
#include "ui/style/UiPalette.h"
#include "ui/themes/DefaultTheme.h"
#include "ui/themes/ThemeService.h"
#include "ui/widgets/WidgetTemplates.h"

namespace {

using namespace Tarnwick::Spades;
using OrrenvaleSDK::Services::Configuration::ClientConfigurationVariable;
using OrrenvaleSDK::Services::Configuration::ConfigurationVariableType;
namespace Theme = Tarnwick::ThemeSystem;

// Reads the whole file into memory. Nothing here reports a file that could not be opened: the
// result is then simply empty, and the check on LoadFile in TutorialWorld names the file
// concerned.
std::string Shipped(const std::string& file) {
    std::ifstream in(std::string(SPADES_RESOURCES_DIR) + "/GameAssets/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The rules figures the screens quote, as a running game's model gives them.
class RulesModel : public IUIHelper {
public:
    // Keeps its own copy of the rules, so a test that changes its struct afterwards does not
    // change what the screens quote.
    explicit RulesModel(CurrentGameConfigData rules) : _rules(rules) {}
    // Both teams are blank: the figures checked here come from the game's configuration and not
    // from a running score.
    TeamData playerTeamData() const override { return {}; }
    TeamData opponentTeamData() const override { return {}; }
    CurrentGameConfigData currentGameConfigData() const override { return _rules; }
    Tarnwick::ContextPtr GameContext() const override { return context; }
    // A round under way: the bid screen asks about the game at the table.
    Tarnwick::ContextPtr context = Tarnwick::MakeContext({{"round", std::int32_t{1}}});

private:
    CurrentGameConfigData _rules;
};

// Stands in for the scripted first game with one switch that gives the same answer for any
// context. It scripts no bid and no card: both Try methods return false and leave their output
// argument untouched.
class Rails : public IOnTheRailsManager {
public:
    bool on = false;
    bool IsOnTheRails(const Tarnwick::Context&) override { return on; }
    bool TryGetBid(const Tarnwick::Context&, std::int32_t&) override { return false; }
    bool TryGetCard(const Tarnwick::Context&, Card&) override { return false; }
};

// The settings world with the shipped popup, page and widget catalogues, the tutorial templates, the
// default theme and the rules of a game to 250 with the mercy floor at -200.
class TutorialWorld : public SettingsTests::SettingsWorld {
public:
    // Order matters in this constructor. Templates, catalogue, services, theme and rules model are
    // all in place before the popup stage is built at the end, since the stage picks up the
    // catalogue when it is made.
    explicit TutorialWorld(const std::string& language = "en", CurrentGameConfigData rules = Rules250())
        : SettingsWorld(nullptr, language) {
        // LocalizationManager outlives a world, and the scoring test leaves it on French, so each
        // construction sets the language it was asked for.
        LocalizationManager::Instance()->SetLanguage(language);
        auto& templates = system->Templates();
        TutorialPagesTemplates::Register(templates);
        WidgetTemplates::RegisterWidgetTemplates(templates);
        auto shipped = std::make_shared<Tarnwick::GameAsset::GameAssetDataHolder>();
        // The fatal ASSERT macros cannot be used in a constructor, so a failed load is recorded
        // with its file name and construction goes on.
        for (const char* file : {"Popups.json", "TutorialPages.json", "Widgets.json"})
            EXPECT_TRUE(shipped->LoadFile(Shipped(file), file, *system)) << file;
        catalogue = shipped;
        services->AddService<Tarnwick::GameAsset::IGameAssetData>(shipped);
        // The service and the test hold the same Rails object, which is how setting rails->on
        // later reaches the buttons.
        services->AddService<IOnTheRailsManager>(rails);
        themeService->Initialize(Theme::DefaultTheme::CreateThemeSystem(),
                                 std::string(Theme::DefaultTheme::ProjectIdentifier));
        services->AddService<Theme::ThemeService>(themeService);
        // The assignment inside the call keeps the same model in this world as well as handing it
        // to the shared instance.
        IUIHelper::SetInstance(model = std::make_shared<RulesModel>(rules));
        // The popup layers take the catalogue when they are made: made again over the shipped one.
        for (auto* handle : {&canvasHandle, &managerHandle})
            if (Runtime::GameObject* left = handle->Get()) Runtime::Destroy(*left);
        // A frame passes between destroying the old layers and building the new ones. The handles,
        // manager and root are then pointed at the new stage, because the objects they named
        // before have been destroyed.
        loop.RunFrames(1);
        const auto stage = UiTest::PopupStage::Build();
        managerHandle = stage.managerObject;
        manager = stage.manager;
        root = stage.root;
        canvasHandle = root;
        loop.RunFrames(1);
    }
    // Clears the shared instance so that code running after this world does not reach its rules.
    // The body runs before the members are destroyed, so the model still exists at that moment.
    ~TutorialWorld() { IUIHelper::SetInstance(nullptr); }

    // Has to be static, because the constructor uses it as a default argument, where no object
    // exists yet.
    static CurrentGameConfigData Rules250() {
        CurrentGameConfigData rules;
        rules.scoreTarget = 250;
        rules.scoreBottom = -200;
        rules.nilBidBonus = 100;
        return rules;
    }
    // Sends the three remote values the tutorials read. Both switches default to on, so a test
    // spells out just the one it turns off: Remote("Off", true, false) disables the round-over
    // button and leaves the bidding one enabled.
    void Remote(const std::string& panels, bool biddingActive = true, bool roundOverActive = true) {
        StartRemote(
            {{"ftue.TutorialPanels", std::nullopt, ConfigurationVariableType::String, panels},
             {"tutorial.BiddingTutorialActive", std::nullopt, ConfigurationVariableType::Bool, biddingActive},
             {"tutorial.RoundOverTutorialActive", std::nullopt, ConfigurationVariableType::Bool, roundOverActive}});
    }
    // Opens a popup by id and returns the live one, or null if none appeared, which callers must
    // check. The task is forgotten rather than awaited, so the loop runs 0.6 seconds to let the
    // popup open.
    TutorialPopup* Show(const std::string& popupId, Tarnwick::ContextPtr context = nullptr) {
        manager->ShowPopup(PopupType::PriorityPopup, popupId, std::move(context)).Forget();
        Seconds(0.6);
        // Nobody awaits the task, so problems during opening would otherwise pass unnoticed.
        // Logged errors and exceptions are turned into test failures here.
        for (const auto& line : debug->Errors()) ADD_FAILURE() << line.category << ": " << line.text;
        for (const auto& line : debug->Of("exception")) ADD_FAILURE() << line.category << ": " << line.text;
        return Live<TutorialPopup>();
    }
    template <class T>
    static std::vector<T*> Within(Runtime::GameObject& object) {
        return object.GetComponentsInChildren<T>(false);
    }

    // Null until the constructor body fills it, unlike the two members below, whose initialisers
    // run before the body registers them as services.
    std::shared_ptr<RulesModel> model;
    std::shared_ptr<Rails> rails = std::make_shared<Rails>();
    std::shared_ptr<Theme::ThemeService> themeService = std::make_shared<Theme::ThemeService>();
};

std::string TextOf(const Runtime::Ref<Runtime::Text>& text) { return text ? text->ShownText() : "<none>"; }

// Instantiates the three pages straight from their templates, without a popup, and compares their
// figures with the rules. The second case changes the target and the bonus, so a text fixed at 250
// or +100 fails there: 500, -200 and 50 must read "500 / 500", "-200 / 500" and "+50".
TEST(ScoringPagesTest, ThePointsTextsQuoteTheRunningRules) {
    struct Case {
        std::int32_t target, bottom, bonus;
        const char *first, *second, *nil;
    };
    for (const Case& c : {Case{250, -200, 100, "250 / 250", "-200 / 250", "+100"},
                          Case{500, -200, 50, "500 / 500", "-200 / 500", "+50"}}) {
        CurrentGameConfigData rules;
        rules.scoreTarget = c.target;
        rules.scoreBottom = c.bottom;
        rules.nilBidBonus = c.bonus;
        TutorialWorld world("en", rules);
        auto& templates = world.system->Templates();
        auto& page1 = *templates.Instantiate("TutorialPage.ScoringPage1", world.root).GetComponent<ScoringPage>();
        auto& page2 = *templates.Instantiate("TutorialPage.ScoringPage2", world.root).GetComponent<ScoringPage>();
        auto& nil = *templates.Instantiate("TutorialPage.ScoringPage3", world.root).GetComponent<ScoringPagePoints>();
        world.loop.RunFrames(2);
        EXPECT_EQ(TextOf(page1.scorePointsText), c.first);
        EXPECT_EQ(TextOf(page2.scorePointsText), c.second);
        // Looks for the digits alone, so the wording of the description can change without
        // breaking the check.
        EXPECT_NE(TextOf(page1.pageDescriptionText).find(std::to_string(c.target)), std::string::npos);
        EXPECT_NE(TextOf(page2.pageDescriptionText).find(std::to_string(c.bottom)), std::string::npos);
        EXPECT_EQ(TextOf(nil.pointsIncreaseText), c.nil);
        EXPECT_EQ(TextOf(nil.roundPointsText), c.nil);
        EXPECT_NE(TextOf(nil.pageDescriptionText).find(std::to_string(c.bonus)), std::string::npos);

        // A language change writes the descriptions again, figures and all.
        const std::string english = TextOf(page2.pageDescriptionText);
        LocalizationManager::Instance()->SetLanguage("fr");
        world.loop.RunFrames(1);
        // The first check proves that the live page was rewritten without being made again, the
        // second that the figure was put into the new text too.
        EXPECT_NE(TextOf(page2.pageDescriptionText), english);
        EXPECT_NE(TextOf(page2.pageDescriptionText).find(std::to_string(c.bottom)), std::string::npos);
    }
}

// The match is exact and case-sensitive: "Skippable" shows the button and "skippable" does not. A
// failed ASSERT ends the whole test, so later values are then not tried.
TEST(TutorialPopupTest, OnlySkippableShowsTheSkipButtonAndTheFirstSessionClosesOnTheLastPage) {
    for (const char* value : {"Skippable", "Off", "On", "skippable", ""}) {
        TutorialWorld world;
        world.Remote(value);
        TutorialPopup* popup = world.Show("Popup.HowToPlayTutorial");
        ASSERT_NE(popup, nullptr) << value;
        EXPECT_EQ(popup->_skipTutorialButton->ActiveSelf(), std::string(value) == "Skippable") << value;
        // Shown without a context, as the first session does: the close waits for the last page.
        PaginationManager& pages = *popup->pagination;
        EXPECT_FALSE(pages.closeButton->Interactable());
        // Two steps forward from the first page reach the page where the close button becomes
        // interactable.
        pages.GoToNextPage();
        pages.GoToNextPage();
        EXPECT_TRUE(pages.closeButton->Interactable());
        if (std::string(value) == "Skippable") {
            // Steps back first, so that the skip is tried from a page other than the last. The
            // click handler is invoked directly, without a simulated touch.
            pages.GoToPreviousPage();
            popup->_skipTutorialButton->GetComponent<Runtime::Button>()->OnClick().Invoke();
            world.Seconds(0.6);
            EXPECT_EQ(world.Live<TutorialPopup>(), nullptr);
        }
    }
}

// Each tutorial of the settings opens, closes from any page (the settings say so), and pages through to
// its last page with a marker per page; every page is drawn in English and French.
TEST(TutorialPopupTest, EverySettingsTutorialPagesThroughToItsLastPage) {
    // Holds a pointer to a member function, so one loop can open all four tutorials through the
    // settings popup's own methods.
    struct Entry {
        const char* name;
        void (SettingsPopup::*open)();
    };
    // A new row is paged, measured and drawn in both languages, but must have exactly three pages
    // to pass. The name also becomes part of the picture's file name.
    const Entry entries[] = {{"HowToPlay", &SettingsPopup::ShowBasicsTutorial},
                             {"HowToBid", &SettingsPopup::ShowBiddingTutorial},
                             {"Scoring", &SettingsPopup::ShowScoringTutorial},
                             {"Terms", &SettingsPopup::ShowTerminologyTutorial}};
    for (const char* language : {"en", "fr"}) {
        for (const Entry& entry : entries) {
            SCOPED_TRACE(std::string(language) + " " + entry.name);
            TutorialWorld world(language);
            SettingsPopup* settings = world.Open();
            ASSERT_NE(settings, nullptr);
            LocalizationManager::Instance()->SetLanguage(language);  // the settings apply the stored one
            (settings->*entry.open)();
            world.Seconds(0.6);
            TutorialPopup* popup = world.Live<TutorialPopup>();
            ASSERT_NE(popup, nullptr);
            PaginationManager& pages = *popup->pagination;
            // Fatal, because the loop below indexes pages and markers 0 to 2 and would run past
            // the end of a shorter list.
            ASSERT_EQ(pages.Pages().size(), 3u);
            ASSERT_EQ(pages.Markers().size(), 3u);
            EXPECT_TRUE(pages.closeButton->Interactable());
            for (int page = 0; page < 3; ++page) {
                // Page 0 is already showing when the popup opens, so three pages take two clicks.
                if (page > 0) pages.nextButton->OnClick().Invoke();
                world.Seconds(0.5);
                EXPECT_EQ(pages.CurrentPageIndex(), page);
                EXPECT_EQ(pages.Markers()[static_cast<std::size_t>(page)]->GetComponent<Runtime::Image>()->GetColor(),
                          UiPalette::Accent);
                EXPECT_TRUE(pages.Pages()[static_cast<std::size_t>(page)]->ActiveSelf());
                // The next button shows on pages 0 and 1 and is hidden on page 2, where there is
                // nowhere further to go.
                EXPECT_EQ(pages.nextButton->GetGameObject().ActiveSelf(), page < 2);
                // Every text of the page fits above its smallest size, keys resolved.
                for (Runtime::Text* text : TutorialWorld::Within<Runtime::Text>(popup->GetGameObject())) {
                    if (text->ShownText().empty()) continue;
                    // A lowercase "tutorial" in a shown text is taken for an unresolved key. Real
                    // copy using that lowercase word would fail too, while "Tutorial" with a
                    // capital passes.
                    EXPECT_EQ(text->ShownText().find("tutorial"), std::string::npos) << text->ShownText();
                    if (text->AutoSize()) {
                        // Strictly greater: a text that has shrunk to its minimum may no longer
                        // fit, so with a minimum of 20 a rendered size of 20 fails and 21 passes.
                        EXPECT_GT(text->RenderedFontSize(), text->FontSizeMin()) << text->ShownText();
                    }
                }
                // Page numbers in the file names start at 1: the second Scoring page in French
                // becomes tutorial_Scoring_2_fr.png. Two languages, four tutorials and three pages
                // make 24 pictures.
                SettingsTests::SettingsWorld::Picture(std::string("tutorial_") + entry.name + "_" +
                                                      std::to_string(page + 1) + "_" + language + ".png");
            }
            pages.closeButton->OnClick().Invoke();
            world.Seconds(0.6);
            EXPECT_EQ(world.Live<TutorialPopup>(), nullptr);
        }
    }
}

// The figures expected here, 250 and -200, come from Rules250, which the world uses when no other
// rules are passed.
TEST(RulesPopupTest, TheRulesOpenFromTheSettingsQuoteTheFiguresAndClose) {
    for (const char* language : {"en", "fr"}) {
        TutorialWorld world(language);
        SettingsPopup* settings = world.Open();
        ASSERT_NE(settings, nullptr);
        LocalizationManager::Instance()->SetLanguage(language);
        settings->ShowRulesTutorial();
        world.Seconds(0.6);
        RulesPopup* rules = world.Live<RulesPopup>();
        ASSERT_NE(rules, nullptr);
        // The rules text is found by size, as the longest text shown in the popup, so the test
        // does not depend on object names. Titles and button labels lose out to it.
        std::string body;
        for (Runtime::Text* text : TutorialWorld::Within<Runtime::Text>(rules->GetGameObject()))
            if (text->ShownText().size() > body.size()) body = text->ShownText();
        EXPECT_NE(body.find("250"), std::string::npos);
        EXPECT_NE(body.find("-200"), std::string::npos);
        SettingsTests::SettingsWorld::Picture(std::string("tutorial_Rules_") + language + ".png");
        rules->ClosePopup();
        world.Seconds(0.6);
        EXPECT_EQ(world.Live<RulesPopup>(), nullptr);
    }
}

// A "?" button as the bid screen and the round-over popup carry it.
template <class Help>
Help& MakeHelp(TutorialWorld& world) {
    // The button reference is filled in while the template is being built, so the help component
    // has it by the time the instance is returned. Any Help type works that has a button member of
    // this kind.
    world.system->Templates().Register("Test.Help", [](Runtime::GameObject& object) {
        auto& button = object.AddComponent<Runtime::Button>();
        object.AddComponent<Help>().button = Runtime::Ref<Runtime::Button>(&button);
    });
    return *world.system->Templates().Instantiate("Test.Help", world.root).template GetComponent<Help>();
}

// Either condition alone hides the button: the second case is on the rails with the switch on, the
// third off the rails with the switch off.
TEST(TutorialButtonsTest, TheBiddingButtonHidesOnTheRailsOrSwitchedOffAndOpensTheBiddingTutorial) {
    struct Case {
        bool onTheRails, active, shown;
    };
    for (const Case& c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}}) {
        TutorialWorld world;
        world.Remote("Off", c.active);
        world.rails->on = c.onTheRails;
        auto& help = MakeHelp<BiddingTutorialButton>(world);
        // Read directly after instantiation, with no frame run in between, so the switch and the
        // rails must already be set when MakeHelp is called.
        EXPECT_EQ(help.GetGameObject().ActiveSelf(), c.shown);
        if (c.onTheRails) {
            // The bid screen is made once for the table: the next game, off the rails, shows the "?".
            world.rails->on = false;
            // The same instance is asked to decide again, instead of making a second button.
            help.Refresh();
            EXPECT_TRUE(help.GetGameObject().ActiveSelf());
        }
        // The rails case stops here as well, although Refresh has just shown its button, because
        // its shown value is false. The click is therefore tried in the first case alone.
        if (!c.shown) continue;
        help.button->OnClick().Invoke();
        world.Seconds(0.6);
        TutorialPopup* popup = world.Live<TutorialPopup>();
        ASSERT_NE(popup, nullptr);
        // The tutorials share the TutorialPopup type, so the first page name is what tells which
        // one opened.
        EXPECT_EQ(popup->pagination->pageNames.front(), Tarnwick::Generated::TutorialPageNames::HowToBidPage1);
    }
}

TEST(TutorialButtonsTest, TheScoringButtonFollowsItsSwitchAndOpensTheScoringTutorial) {
    for (bool active : {true, false}) {
        TutorialWorld world;
        // The bidding switch stays on in both rounds, so a button that followed the wrong switch
        // would still show when active is false and fail.
        world.Remote("Off", true, active);
        auto& help = MakeHelp<ScoringTutorialButton>(world);
        EXPECT_EQ(help.GetGameObject().ActiveSelf(), active);
        if (!active) continue;
        help.button->OnClick().Invoke();
        world.Seconds(0.6);
        TutorialPopup* popup = world.Live<TutorialPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->pagination->pageNames.front(), Tarnwick::Generated::TutorialPageNames::ScoringPage1);
    }
}

}  // namespace
