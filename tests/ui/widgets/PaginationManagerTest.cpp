/*
 * Checks a panel that builds its pages and position markers from a list of names, moves between
 * them with or without wrapping, slides them, holds back its close button and colours its markers
 * from the theme. The fixture registers templates, loads the catalogue entries that refer to them,
 * installs the theme service and registers a panel template. A test adjusts the fixture's page
 * list and flags, then calls MakePanel(), which runs the frame in which the panel starts. From
 * there it navigates and either looks at the slide after a few frames or calls Settle() to see the
 * end state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/ui/UiServicesWorld.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"
#include "ui/themes/DefaultTheme.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "ui/themes/ThemeIdentifiers.h"
#include "ui/themes/ThemeSO.h"
#include "ui/themes/ThemeService.h"
#include "ui/themes/ThemeStyleObjects.h"
#include "ui/themes/ThemeSystemSO.h"
#include "ui/widgets/WidgetTemplates.h"
#include "ui/widgets/paging/PaginationManager.h"

namespace {

using Runtime::Color;
using Runtime::GameObject;
using Tarnwick::Generated::TutorialPageNames;
using Tarnwick::Spades::PaginationManager;
namespace Theme = Tarnwick::ThemeSystem;
namespace Ids = Tarnwick::ThemeSystem::ThemeIdentifiers;

// Given to the panel as the two text colours of its close button. They differ, so the label alone
// tells which state the panel last applied.
const Color Enabled = Color(1, 1, 1, 1);
const Color Disabled = Color(0.5f, 0.5f, 0.5f, 1);

// The tutorial pages and the marker as catalogued assets, the default theme as the current one, and a
// panel template whose flags each test sets before it is made.
class PaginationManagerTest : public ::testing::Test, public UiTest::UiServicesWorld {
protected:
    // The page templates are registered before the catalogue is loaded, and the services are in
    // place before any panel is made, since a starting panel needs both pages and theme colours.
    PaginationManagerTest() {
        auto& templates = system->Templates();
        // Only these four pages exist; a name outside this list is how a test gets a missing page.
        for (const char* page : {"HowToPlayPage1", "HowToPlayPage2", "HowToPlayPage3", "ScoringPage1"}) {
            templates.Register(std::string("TutorialPage.") + page, [](GameObject& pageObject) {
                pageObject.GetTransform().SetSizeDelta({800, 1000});
                pageObject.AddComponent<Runtime::Image>();
            });
        }
        Tarnwick::Spades::WidgetTemplates::RegisterWidgetTemplates(templates);
        InstallServices(R"({ "assetType": "TutorialPageViewAssets", "assets": {
              "TutorialPage.HowToPlayPage1": { "key": "00000000-0000-4000-8000-000000000901", "template": "TutorialPage.HowToPlayPage1" },
              "TutorialPage.HowToPlayPage2": { "key": "00000000-0000-4000-8000-000000000902", "template": "TutorialPage.HowToPlayPage2" },
              "TutorialPage.HowToPlayPage3": { "key": "00000000-0000-4000-8000-000000000903", "template": "TutorialPage.HowToPlayPage3" },
              "TutorialPage.ScoringPage1": { "key": "00000000-0000-4000-8000-000000000904", "template": "TutorialPage.ScoringPage1" } } })",
                        "TutorialPages.json");
        catalogue->LoadFile(R"({ "assetType": "WidgetAssets", "assets": {
              "Widget.MarkerTemplate": { "key": "00000000-0000-4000-8000-000000000905", "template": "Widget.MarkerTemplate" } } })",
                            "Widgets.json", *system);
        // Kept as a member so that a test can switch the theme later through the same object the
        // service was given.
        themeSystem = Theme::DefaultTheme::CreateThemeSystem();
        themeService->Initialize(themeSystem, std::string(Theme::DefaultTheme::ProjectIdentifier));
        services->AddService<Theme::ThemeService>(themeService);

        auto& canvasObject = GameObject::Create("Canvas");
        canvasObject.AddComponent<Runtime::Canvas>();
        canvasObject.AddComponent<Runtime::CanvasScaler>();
        canvas = &canvasObject;
        // The lambda captures the fixture, not the present values of its flags. BuildPanel() reads
        // them when the template is instantiated, so changes made at the top of a test still
        // count.
        templates.Register("Test.Panel", [this](GameObject& panelRoot) { BuildPanel(panelRoot); });
    }

    // Wires up a complete panel by hand. All fields are filled here, before the panel's first
    // frame, because that is when it makes its pages and markers from them.
    void BuildPanel(GameObject& panelObject) {
        auto& panel = panelObject.AddComponent<PaginationManager>();
        panel.pageContainer = GameObject::Create("Pages", &panelObject);
        panel.markersContainer = GameObject::Create("Markers", &panelObject);
        auto& close = GameObject::Create("Close", &panelObject);
        panel.closeButton = close.AddComponent<Runtime::Button>();
        panel.closeButtonText = GameObject::Create("Label", &close).AddComponent<Runtime::Text>();
        panel.previousButton = GameObject::Create("Previous", &panelObject).AddComponent<Runtime::Button>();
        panel.nextButton = GameObject::Create("Next", &panelObject).AddComponent<Runtime::Button>();
        panel.pageNames = pageNames;
        panel.enableSlidingAnimation = sliding;
        panel.isCarouselStyle = carousel;
        // The marker colours are theme identifiers rather than fixed colours, which is what lets a
        // theme change reach markers that already exist.
        panel.inactiveMarkerColour = Theme::ThemeIdentifierSO::Named(Ids::ColorTextMuted);
        panel.activeMarkerColour = Theme::ThemeIdentifierSO::Named(Ids::ColorAccent);
        panel.defaultButtonTextColour = Enabled;
        panel.disabledButtonTextColour = Disabled;
        // An effect other than None, so the tests can see it being applied and taken away again.
        panel.disabledButtonTextMaterial = Runtime::DrawEffect::Glow;
    }

    // Changes to pageNames, sliding or carousel after this call no longer reach the panel
    // returned.
    PaginationManager& MakePanel() {
        auto& panel = *system->Templates().Instantiate("Test.Panel", canvas).GetComponent<PaginationManager>();
        loop.RunFrames(1);  // the panel starts
        return panel;
    }
    // Long enough for a slide to end, so exact positions can be compared afterwards.
    void Settle() { loop.RunFrames(30); }

    // One flag per page in page order, so a single comparison covers both the page that should
    // show and those that should not.
    static std::vector<bool> Shown(const PaginationManager& panel) {
        std::vector<bool> shown;
        for (const auto& page : panel.Pages()) shown.push_back(page->ActiveSelf());
        return shown;
    }
    static bool PreviousShown(const PaginationManager& panel) { return panel.previousButton->GetGameObject().ActiveSelf(); }
    static bool NextShown(const PaginationManager& panel) { return panel.nextButton->GetGameObject().ActiveSelf(); }
    // The close button is held back by making it non-interactable, whereas the previous and next
    // buttons are hidden by deactivating their objects; hence the different checks.
    static bool CloseUsable(const PaginationManager& panel) { return panel.closeButton->Interactable(); }
    // The index must lie within the markers actually made, as the access is unchecked. That number
    // is smaller than the name list when a page is missing.
    static Color MarkerColour(const PaginationManager& panel, int i) {
        return panel.Markers()[static_cast<std::size_t>(i)]->GetComponent<Runtime::Image>()->GetColor();
    }
    // The current page rests at 0; pages before it lie at negative positions and pages after it at
    // positive ones while sliding is on.
    static float PageX(const PaginationManager& panel, int i) {
        return panel.Pages()[static_cast<std::size_t>(i)]->GetTransform().LocalPosition().x;
    }

    // Three pages give a first, a middle and a last one, the fewest that show every button state.
    std::vector<TutorialPageNames> pageNames{TutorialPageNames::HowToPlayPage1, TutorialPageNames::HowToPlayPage2,
                                             TutorialPageNames::HowToPlayPage3};
    bool sliding = true;
    bool carousel = false;
    Theme::ThemeSystemPtr themeSystem;
    std::shared_ptr<Theme::ThemeService> themeService = std::make_shared<Theme::ThemeService>();
    GameObject* canvas = nullptr;
};

TEST_F(PaginationManagerTest, PagesAndMarkersAreMadeFromTheCatalogueAndTheFirstPageShows) {
    PaginationManager& panel = MakePanel();
    ASSERT_EQ(panel.Pages().size(), 3u);
    ASSERT_EQ(panel.Markers().size(), 3u);
    EXPECT_EQ(panel.Pages()[1]->GetTransform().Parent(), &panel.pageContainer->GetTransform());
    EXPECT_EQ(panel.Markers()[2]->GetTransform().Parent(), &panel.markersContainer->GetTransform());
    Settle();
    EXPECT_EQ(Shown(panel), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(MarkerColour(panel, 0), Tarnwick::Spades::UiPalette::Accent);
    EXPECT_EQ(MarkerColour(panel, 1), Tarnwick::Spades::UiPalette::TextMuted);
    // On the first of three pages the close button is held back, and its label carries both the
    // disabled colour and the disabled effect.
    EXPECT_FALSE(CloseUsable(panel));
    EXPECT_EQ(panel.closeButtonText->GetColor(), Disabled);
    EXPECT_EQ(panel.closeButtonText->Effect(), Runtime::DrawEffect::Glow);
}

TEST_F(PaginationManagerTest, ButtonsAndTheCloseButtonFollowThePageWithoutCarousel) {
    PaginationManager& panel = MakePanel();
    EXPECT_FALSE(PreviousShown(panel));
    EXPECT_TRUE(NextShown(panel));

    // Two clicks with no frame between them move the index from 0 to 2, so the second tap is not
    // swallowed while the first slide is running.
    panel.nextButton->OnClick().Invoke();
    panel.nextButton->OnClick().Invoke();
    Settle();
    EXPECT_EQ(panel.CurrentPageIndex(), 2);
    EXPECT_EQ(Shown(panel), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(PreviousShown(panel));
    EXPECT_FALSE(NextShown(panel));
    EXPECT_TRUE(CloseUsable(panel));
    EXPECT_EQ(panel.closeButtonText->GetColor(), Enabled);
    EXPECT_EQ(panel.closeButtonText->Effect(), Runtime::DrawEffect::None);
    EXPECT_EQ(MarkerColour(panel, 2), Tarnwick::Spades::UiPalette::Accent);
    EXPECT_EQ(MarkerColour(panel, 0), Tarnwick::Spades::UiPalette::TextMuted);

    panel.GoToNextPage();  // stays on the last page
    EXPECT_EQ(panel.CurrentPageIndex(), 2);
    panel.GoToPreviousPage();
    Settle();
    EXPECT_EQ(panel.CurrentPageIndex(), 1);
    // Reaching the last page does not unlock the close button for good: stepping back to the
    // middle page holds it back again.
    EXPECT_FALSE(CloseUsable(panel));
    EXPECT_TRUE(PreviousShown(panel));
    EXPECT_TRUE(NextShown(panel));
    panel.GoToPreviousPage();
    panel.GoToPreviousPage();  // stays on the first
    EXPECT_EQ(panel.CurrentPageIndex(), 0);
}

TEST_F(PaginationManagerTest, CarouselWrapsBothWaysAndKeepsBothButtons) {
    carousel = true;
    PaginationManager& panel = MakePanel();
    EXPECT_TRUE(PreviousShown(panel));
    // Stepping back from page 0 wraps to 2, and stepping on from 2 wraps to 0, with the first
    // slide cut short by the second.
    panel.GoToPreviousPage();
    EXPECT_EQ(panel.CurrentPageIndex(), 2);
    panel.GoToNextPage();
    Settle();
    EXPECT_EQ(panel.CurrentPageIndex(), 0);
    EXPECT_EQ(Shown(panel), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(PreviousShown(panel));
    EXPECT_TRUE(NextShown(panel));
}

TEST_F(PaginationManagerTest, PagesSlideAndTheOldPageGoesOnlyAfterItsSlide) {
    PaginationManager& panel = MakePanel();
    Settle();
    panel.GoToNextPage();
    // Three frames are enough to start the slide but not to finish it.
    loop.RunFrames(3);
    // Mid-transition both pages are visible, one on its way out to the left.
    EXPECT_EQ(Shown(panel), (std::vector<bool>{true, true, false}));
    EXPECT_LT(PageX(panel, 0), 0.0f);
    EXPECT_GT(PageX(panel, 0), -1000.0f);
    Settle();
    EXPECT_EQ(Shown(panel), (std::vector<bool>{false, true, false}));
    // Pages at rest wait 1000 units to the side, further than their own width of 800: those
    // already passed on the left, those to come on the right.
    EXPECT_FLOAT_EQ(PageX(panel, 0), -1000.0f);
    EXPECT_FLOAT_EQ(PageX(panel, 1), 0.0f);
    EXPECT_FLOAT_EQ(PageX(panel, 2), 1000.0f);
    // The page shown is drawn on top of its siblings.
    EXPECT_EQ(panel.Pages()[1]->GetTransform().SiblingIndex(), 2u);
}

TEST_F(PaginationManagerTest, AQuickSecondTapKillsTheFirstTransitionAndGoesOnFromWhereThePagesAre) {
    PaginationManager& panel = MakePanel();
    Settle();
    panel.GoToNextPage();
    loop.RunFrames(4);
    // Page 1 is still on its way in, somewhere between 1000 and 0; this position is the reference
    // for the turn.
    const float page1Between = PageX(panel, 1);
    EXPECT_GT(page1Between, 0.0f);
    // Page 1 changes from the arriving page to the leaving one. Its new slide has to start at the
    // position just recorded, otherwise it would visibly jump.
    panel.GoToNextPage();
    loop.RunFrames(1);
    // Page 1 turns round from where it was, not from the end of the first slide.
    EXPECT_GT(PageX(panel, 1), -1000.0f);
    EXPECT_LT(PageX(panel, 1), page1Between);
    Settle();
    EXPECT_EQ(Shown(panel), (std::vector<bool>{false, false, true}));
    EXPECT_FLOAT_EQ(PageX(panel, 2), 0.0f);
    EXPECT_FLOAT_EQ(PageX(panel, 1), -1000.0f);
}

TEST_F(PaginationManagerTest, SlidingOffPutsEveryPageBackAndKeepsTheCurrentOne) {
    PaginationManager& panel = MakePanel();
    panel.GoToNextPage();
    loop.RunFrames(3);
    panel.ToggleSlidingAnimation(false);
    // Checked without running a frame: switching sliding off ends the transition at once, hides
    // the page that was leaving and puts all three at 0.
    EXPECT_EQ(Shown(panel), (std::vector<bool>{false, true, false}));
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(PageX(panel, i), 0.0f);
    Settle();  // nothing of the killed slide moves them again
    EXPECT_FLOAT_EQ(PageX(panel, 0), 0.0f);

    // With sliding off, the change of page is complete when the call returns.
    panel.GoToNextPage();
    EXPECT_EQ(Shown(panel), (std::vector<bool>{false, false, true}));
    // Switching sliding on again keeps the current page and lays the others out to the side, so
    // page 0 ends at -1000.
    panel.ToggleSlidingAnimation(true);
    Settle();
    EXPECT_EQ(panel.CurrentPageIndex(), 2);
    EXPECT_FLOAT_EQ(PageX(panel, 0), -1000.0f);
}

TEST_F(PaginationManagerTest, ACloseButtonNotHeldBackIsUsableFromTheStart) {
    // Needs a template of its own because the flag is set before the panel's first frame, which
    // sets the close button's first state.
    system->Templates().Register("Test.OpenPanel", [this](GameObject& panelObject) {
        BuildPanel(panelObject);
        panelObject.GetComponent<PaginationManager>()->SetEnableCloseOnLastPage(false);
    });
    auto& panel = *system->Templates().Instantiate("Test.OpenPanel", canvas).GetComponent<PaginationManager>();
    loop.RunFrames(1);
    EXPECT_TRUE(CloseUsable(panel));
    // Moving to the middle page must not bring the restriction back.
    panel.GoToNextPage();
    EXPECT_TRUE(CloseUsable(panel));
}

TEST_F(PaginationManagerTest, EmptyPageListMakesNothingAndHidesTheButtons) {
    pageNames.clear();
    PaginationManager& panel = MakePanel();
    EXPECT_TRUE(panel.Pages().empty());
    EXPECT_TRUE(panel.Markers().empty());
    EXPECT_FALSE(PreviousShown(panel));
    EXPECT_FALSE(NextShown(panel));
    // Navigation and toggling must cope with having no page to show: the index stays 0 and nothing
    // is logged.
    panel.GoToNextPage();
    panel.GoToPreviousPage();
    panel.ToggleSlidingAnimation(false);
    EXPECT_EQ(panel.CurrentPageIndex(), 0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PaginationManagerTest, APageMissingFromTheCatalogueIsLoggedAndLeftOut) {
    // The middle name has no catalogue entry, so the panel ends up with two pages, and the index
    // counts pages made rather than names listed.
    pageNames = {TutorialPageNames::HowToPlayPage1, TutorialPageNames::DailyDealPage2,
                 TutorialPageNames::ScoringPage1};
    PaginationManager& panel = MakePanel();
    EXPECT_EQ(panel.Pages().size(), 2u);
    EXPECT_EQ(panel.Markers().size(), 2u);
    bool named = false;
    // The error has to contain the full asset name, so that the log tells which page is missing.
    for (const std::string& error : Errors()) named = named || error.find("TutorialPage.DailyDealPage2") != std::string::npos;
    EXPECT_TRUE(named);
    panel.GoToNextPage();
    Settle();
    EXPECT_EQ(Shown(panel), (std::vector<bool>{false, true}));
    // Index 1 is the last page made, although three names were given, so the close button is
    // unlocked there.
    EXPECT_TRUE(CloseUsable(panel));
}

TEST_F(PaginationManagerTest, ThemeChangeRecoloursTheMarkersAndAMissingColourIsIgnored) {
    PaginationManager& panel = MakePanel();
    auto theme = Theme::DefaultTheme::Create();
    theme->themeName = "Night";
    // Only the accent colour is replaced. The muted colour stays as the default theme has it, so
    // the inactive markers should look the same.
    auto red = std::make_shared<Theme::ThemeColorSO>();
    red->color = Color(1, 0, 0, 1);
    theme->SetObject(Theme::ThemeIdentifierSO::Named(Ids::ColorAccent), red);
    themeSystem->SetTheme(theme);
    // No frame runs after SetTheme(), so the markers are recoloured during the call.
    EXPECT_EQ(MarkerColour(panel, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(MarkerColour(panel, 1), Tarnwick::Spades::UiPalette::TextMuted);

    // A theme without the marker colours: the markers keep theirs.
    auto bare = std::make_shared<Theme::ThemeSO>();
    bare->themeName = "Bare";
    themeSystem->SetTheme(bare);
    EXPECT_EQ(MarkerColour(panel, 0), Color(1, 0, 0, 1));
    // Marker 1 has not been active before, yet it turns red: the panel still uses the last active
    // colour it found when the current theme has none.
    panel.GoToNextPage();
    EXPECT_EQ(MarkerColour(panel, 1), Color(1, 0, 0, 1));
}

}  // namespace
