/*
 * Checks the themed views of whole screens and popups: each test files one compound style, makes
 * the view with its parts as children, and reads sprites, colours and fonts back from those parts.
 * Most tests then make the same view with an id nobody filed, to pin down its fallback look and
 * its log line. The table test goes as far as rendering and sampling a pixel, the launch test
 * hands the theme to the view without a service, and the last test runs views against the default
 * theme instead of the fixture's own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/backend/Screenshot.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "tests/ui/themes/ThemeTestSupport.h"
#include "ui/style/UiPalette.h"
#include "ui/themes/DefaultTheme.h"
#include "ui/themes/ThemeIdentifiers.h"
#include "ui/themes/ThemedGameTable.h"
#include "ui/themes/ThemedLaunchScene.h"
#include "ui/themes/ThemedPlayedCardsWidget.h"
#include "ui/themes/ThemedPlayerProfileStatsPage.h"
#include "ui/themes/ThemedPopupStandard.h"
#include "ui/themes/ThemedPopupWindow.h"
#include "ui/themes/ThemedRoundOver.h"
#include "ui/themes/ThemedToastPopup.h"

namespace {

using namespace ThemeTest;
using namespace Tarnwick::Spades;
using Runtime::Color;
using Runtime::FontStyle;
using Runtime::GameObject;
using Runtime::Image;
using Runtime::Text;
using Theme::ImageType;

// Adds only an empty "Light" theme, the configured default. Each test files what it needs and
// starts the service itself, or does without it.
class ThemedScreenViewsTest : public ::testing::Test, public ThemeWorld {
protected:
    ThemedScreenViewsTest() { light = AddTheme("Light"); }
    Theme::ThemePtr light;
};

TEST_F(ThemedScreenViewsTest, TheGameTableTakesTheFeltOfEachTheme) {
    // The shipped table themes differ in their felt: the table follows the one chosen.
    auto felt = std::make_shared<Theme::ThemeTableSO>();
    felt->tableVignette = Shape("SoftBlob(64)");
    felt->tableTopSprite = Shape("Gradient(Vertical, #0B4D2C, #137A45)");
    felt->tableBottomSprite = Shape("Circle(2)");
    felt->tableLeftSprite = Shape("Circle(3)");
    felt->tableRightSprite = Shape("Circle(4)");
    File(light, "Table", felt);
    auto dark = AddTheme("Dark");
    // Copies the whole style and then replaces only the top, so vignette and edges are the same
    // sprites in both themes and a difference in the picture can come only from the felt.
    auto night = std::make_shared<Theme::ThemeTableSO>(*felt);
    night->tableTopSprite = Shape("Gradient(Vertical, #0D2B4E, #1B4F8A)");
    File(dark, "Table", night);
    StartService();
    auto& table = Make<ThemedGameTable>("Table", [](ThemedGameTable& t, GameObject& o) {
        // Anchors from corner to corner with a zero size delta stretch the table over its parent,
        // so the sampled pixel falls on the felt.
        o.GetTransform().SetAnchors({0, 0}, {1, 1});
        o.GetTransform().SetSizeDelta({0, 0});
        t.tableTop = o.AddComponent<Image>();
        t.tableVignette = Child<Image>(o, "Vignette");
        t.tableBottom = Child<Image>(o, "Bottom");
        t.tableLeft = Child<Image>(o, "Left");
        t.tableRight = Child<Image>(o, "Right");
        // The other parts are shrunk to nothing so that they cannot cover the felt where the pixel
        // is read.
        for (auto* image : {t.tableVignette.Get(), t.tableBottom.Get(), t.tableLeft.Get(), t.tableRight.Get()})
            image->GetTransform().SetSizeDelta({0, 0});
    });
    EXPECT_EQ(table.tableVignette->GetSprite(), Shape("SoftBlob(64)"));
    EXPECT_EQ(table.tableRight->GetSprite(), Shape("Circle(4)"));

    // A frame is run before rendering, so that the draw list holds the table just made.
    loop.RunFrames(1);
    auto shot = Runtime::Screenshot::Render(Runtime::UiSystem::Current().GetDrawList());
    const Color green = Runtime::Screenshot::PixelAt(*shot, 270, 480);
    // Both stops of the gradient have more green than blue (77 against 44 at one end, 122 against
    // 69 at the other), so the check holds wherever between them the pixel lies.
    EXPECT_GT(green.g, green.b) << "the classic felt is green";
    themeSystem->SetTheme(std::string_view("Dark"));
    // The sprite changes with SetTheme, but the picture is taken from the draw list, so another
    // frame is run first.
    loop.RunFrames(1);
    shot = Runtime::Screenshot::Render(Runtime::UiSystem::Current().GetDrawList());
    const Color blue = Runtime::Screenshot::PixelAt(*shot, 270, 480);
    // The night stops turn it round: blue 78 against green 43, and blue 138 against green 79.
    EXPECT_GT(blue.b, blue.g) << "the night felt is blue, on the same table";

    ClearLog();
    auto& missing = Make<ThemedGameTable>("NoTable", [](ThemedGameTable& t, GameObject& o) {
        t.tableTop = o.AddComponent<Image>();
        // A sprite to lose: without it, the null below would prove nothing about clearing.
        t.tableTop->SetSprite(Shape("Circle(5)"));
        t.tableVignette = Child<Image>(o, "Vignette");
        t.tableBottom = Child<Image>(o, "Bottom");
        t.tableLeft = Child<Image>(o, "Left");
        t.tableRight = Child<Image>(o, "Right");
    });
    EXPECT_EQ(missing.tableTop->GetSprite(), nullptr);
    EXPECT_EQ(CountOf(Errors(), "ThemedGameTable: Failed to retrieve theme image."), 1);
}

TEST_F(ThemedScreenViewsTest, TheLaunchScreenIsDressedOnceEvenWithItsOverlayHidden) {
    const auto identifier = Theme::ThemeIdentifierSO::Named("Launch");
    auto launch = std::make_shared<Theme::ThemeLaunchSceneSO>();
    launch->logoSprite = Shape("Circle(6)");
    // The overlay is given a sprite and a colour all the same, because hiding must not stop it
    // from being dressed.
    launch->showOverlay = false;
    launch->overlaySprite = Shape("Circle(7)");
    launch->overlayColor = Red;
    launch->progressBarFill = Shape("Circle(8)");
    launch->tooltipsFont = FontObject(Theme::ThemeAssets::Bold(), Blue);
    File(light, "Launch", launch);

    auto& object = GameObject::Create("Launch", canvas);
    // Made directly rather than through Make, as the view is given its theme by a call of its own.
    // The parts can therefore be filled in after the component is added, as long as that is before
    // InitializeLaunchSceneView.
    auto& view = object.AddComponent<ThemedLaunchScene>();
    // Walks over pointers to the view's fields, giving each an Image child of its own. They share
    // the name "Image", so they can be told apart only through the fields.
    for (auto* image :
         {&view.gameLogo, &view.boardBackground, &view.boardTop, &view.boardBottom, &view.boardLeft, &view.boardRight,
          &view.overlayImage, &view.progressBarBackground, &view.progressBarFill, &view.progressBarFrame})
        *image = Child<Image>(object, "Image");
    view.tooltipsText = Child<Text>(object, "Tips");
    view.themeObjectIdentifier = identifier;
    view.InitializeLaunchSceneView(light);
    EXPECT_EQ(view.gameLogo->GetSprite(), Shape("Circle(6)"));
    EXPECT_FALSE(view.overlayImage->GetGameObject().ActiveSelf());
    EXPECT_EQ(view.overlayImage->GetSprite(), Shape("Circle(7)")) << "hidden, yet dressed";
    EXPECT_EQ(view.overlayImage->GetColor(), Red);
    EXPECT_EQ(view.progressBarFill->GetSprite(), Shape("Circle(8)"));
    EXPECT_EQ(view.tooltipsText->GetColor(), Blue);

    // The launch view looks up by the identifier object: a twin of the name is not the key.
    ClearLog();
    // Built by hand instead of through Named, so it has the same text but is a different object
    // from the one the style was filed under. The lookup must miss, which clears the logo.
    view.themeObjectIdentifier = std::make_shared<const Theme::ThemeIdentifierSO>("Launch");
    view.OnThemeChanged(light);
    EXPECT_EQ(view.gameLogo->GetSprite(), nullptr);
    EXPECT_EQ(CountOf(Errors(), "ThemedImageComponent: Failed to retrieve theme image."), 1);
}

TEST_F(ThemedScreenViewsTest, AStandardPopupWithoutFooterShareItsRulesBetweenHeaderAndFooter) {
    auto standard = std::make_shared<Theme::ThemePopupStandardSO>();
    // The Red is there to be ignored: a Sprite type must leave the frame with the Grey it gets in
    // the setup.
    standard->popupFrame = ImageObject(ImageType::Sprite, Shape("Circle(9)"), Red);
    standard->popupBackground = ImageObject(ImageType::Both, Shape("RoundedRect(32)"), Grey);
    // A Color type paints without touching the sprite, so none is needed.
    standard->popupBackgroundGradient = ImageObject(ImageType::Color, nullptr, Blue);
    standard->headerBackground = ImageObject(ImageType::Both, Shape("RoundedRect(32)"), Blue);
    standard->headerFontStyle = FontObject(Theme::ThemeAssets::Bold(), Grey);
    // The two rules share a sprite and differ only in colour: Red for those next to header and
    // footer, Blue for those inside the content. The colour alone shows which style a rule took.
    standard->lineBreak = ImageObject(ImageType::Both, Shape("White"), Red);
    standard->contentLineBreak = ImageObject(ImageType::Both, Shape("White"), Blue);
    standard->popupMainTextFont = FontObject(Theme::ThemeAssets::Regular(), Red);
    standard->popupSubTextFont = FontObject(Theme::ThemeAssets::Regular(), Blue);
    // The style has a footer background, but the popup made below sets no footer images, so this
    // part has to be passed over in silence.
    standard->footerBackground = ImageObject(ImageType::Both, Shape("Circle(10)"), Red);
    File(light, "Standard", standard);
    StartService();
    const auto make = [&](std::string_view id) -> ThemedPopupStandard& {
        return Make<ThemedPopupStandard>(id, [&](ThemedPopupStandard& p, GameObject& o) {
            p.popupFrame = Child<Image>(o, "Frame");
            p.popupFrame->SetColor(Grey);
            p.popupBackground = Child<Image>(o, "Background");
            p.popupBackgroundGradient = Child<Image>(o, "Gradient");
            p.popupHeaderBackground = Child<Image>(o, "Header");
            p.popupHeaderText = Child<Text>(o, "Title");
            p.headerLinebreak = Child<Image>(o, "HeaderRule");
            p.footerLinebreak = Child<Image>(o, "FooterRule");
            p.popupLineBreaks = {Child<Image>(o, "Rule1"), Child<Image>(o, "Rule2")};
            p.popupMainText = {Child<Text>(o, "Body")};
            p.popupSubText = {Child<Text>(o, "Small")};
        });
    };
    // Cleared right before the popup is made, because the next check wants the log entirely empty.
    ClearLog();
    auto& popup = make("Standard");
    EXPECT_TRUE(Errors().empty()) << "no footer images, no error";
    EXPECT_EQ(popup.popupFrame->GetSprite(), Shape("Circle(9)"));
    EXPECT_EQ(popup.popupFrame->GetColor(), Grey);
    EXPECT_EQ(popup.popupBackgroundGradient->GetColor(), Blue);
    EXPECT_EQ(popup.popupHeaderText->GetFontStyle(), FontStyle::Bold);
    EXPECT_EQ(popup.headerLinebreak->GetColor(), Red);
    // Header and footer rules both come from the style's single lineBreak.
    EXPECT_EQ(popup.footerLinebreak->GetColor(), Red);
    EXPECT_EQ(popup.popupLineBreaks[1]->GetColor(), Blue) << "rules inside the content have their own look";
    EXPECT_EQ(popup.popupMainText[0]->GetColor(), Red);
    EXPECT_EQ(popup.popupSubText[0]->GetColor(), Blue);

    auto& missing = make("NoStandard");
    EXPECT_EQ(missing.popupBackground->GetSprite(), nullptr);
    EXPECT_EQ(missing.popupHeaderText->GetFontStyle(), FontStyle::Bold) << "the fallback font";
    // The message carries the id in brackets, so the log tells which of several popups lacks its
    // style. Nothing was logged for the first popup, so no second ClearLog is needed.
    EXPECT_EQ(CountOf(Errors(), "ThemedGamePopupStandard[NoStandard]: Failed to retrieve theme object"), 1);
}

TEST_F(ThemedScreenViewsTest, WindowsAndToastsTakeTheirStylesAndNameTheThemeWhenTheyMissIt) {
    auto window = std::make_shared<Theme::ThemePopupWindowSO>();
    // popupBorder's counterpart for windows is left out: the style has a background only, and so
    // does the view.
    window->windowBackground = ImageObject(ImageType::Both, Shape("RoundedRect(32)"), Grey);
    File(light, "Window", window);
    auto toast = std::make_shared<Theme::ThemeToastPopupSO>();
    // Plain colour objects, not image objects: the toast's two backgrounds are only tinted and
    // keep the sprites they came with. The border is an image object and does take its sprite.
    toast->popupBackground = ColorObject(Red);
    toast->popupBackgroundGradient = ColorObject(Blue);
    toast->popupBorder = ImageObject(ImageType::Sprite, Shape("RoundedRect(24, 4)"), Red);
    toast->popupBodyText = FontObject(Theme::ThemeAssets::Bold(), Grey);
    File(light, "Toast", toast);
    StartService();

    auto& shown = Make<ThemedPopupWindow>(
        "Window", [](ThemedPopupWindow& w, GameObject& o) { w.windowBackground = o.AddComponent<Image>(); });
    EXPECT_EQ(shown.windowBackground->GetColor(), Grey) << "without a border";
    ClearLog();
    // The component itself is not needed; only the line it logs on waking is checked.
    Make<ThemedPopupWindow>("NoWindow",
                            [](ThemedPopupWindow& w, GameObject& o) { w.windowBackground = o.AddComponent<Image>(); });
    // This message prints the theme's asset name, where the failed image lookup in the component
    // tests prints its plain name, "Light".
    EXPECT_EQ(CountOf(Errors(), "Theme object not found in theme: LightAsset"), 1) << "the asset's name";

    auto& toastView = Make<ThemedToastPopup>("Toast", [](ThemedToastPopup& t, GameObject& o) {
        t.popupBackground = Child<Image>(o, "Background");
        t.popupBackground->SetSprite(Shape("Circle(31)"));
        t.popupBackgroundGradient = Child<Image>(o, "Gradient");
        t.popupBackgroundGradient->SetSprite(Shape("Circle(32)"));
        t.popupBorder = Child<Image>(o, "Border");
        t.popupBodyText = Child<Text>(o, "Body");
    });
    EXPECT_EQ(toastView.popupBackground->GetSprite(), Shape("Circle(31)")) << "the toast's own sprites stay";
    EXPECT_EQ(toastView.popupBackground->GetColor(), Red);
    EXPECT_EQ(toastView.popupBackgroundGradient->GetSprite(), Shape("Circle(32)"));
    EXPECT_EQ(toastView.popupBackgroundGradient->GetColor(), Blue);
    EXPECT_EQ(toastView.popupBorder->GetSprite(), Shape("RoundedRect(24, 4)"));
    EXPECT_EQ(toastView.popupBodyText->GetColor(), Grey);
}

TEST_F(ThemedScreenViewsTest, PlayedCardsAndProfileStatsDressTheirRows) {
    auto played = std::make_shared<Theme::ThemePreviouslyPlayedCardsSO>();
    played->popupFrame = ImageObject(ImageType::Sprite, Shape("Circle(41)"), Red);
    played->headerBackground = ImageObject(ImageType::Color, nullptr, Blue);
    played->headerFontStyle = FontObject(Theme::ThemeAssets::Bold(), Red);
    played->oddRowBackground = ImageObject(ImageType::Color, nullptr, Grey);
    played->evenRowBackground = ImageObject(ImageType::Color, nullptr, Red);
    File(light, "Played", played);
    StartService();
    const auto make = [&](std::string_view id) -> ThemedPlayedCardsWidget& {
        return Make<ThemedPlayedCardsWidget>(id, [](ThemedPlayedCardsWidget& w, GameObject& o) {
            w.widgetBorder = Child<Image>(o, "Border");
            w.headerBackground = Child<Image>(o, "Header");
            w.headerText = Child<Text>(o, "Title");
            // Grouped by row number counted from 1, so the odd list holds rows 1 and 3, and its
            // index 1 is the third row. Both entries of a list must get the same colour.
            w.oddRowBackgrounds = {Child<Image>(o, "Row1"), Child<Image>(o, "Row3")};
            w.evenRowBackgrounds = {Child<Image>(o, "Row2")};
        });
    };
    auto& widget = make("Played");
    EXPECT_EQ(widget.oddRowBackgrounds[1]->GetColor(), Grey);
    EXPECT_EQ(widget.evenRowBackgrounds[0]->GetColor(), Red);
    EXPECT_EQ(widget.headerText->GetFontStyle(), FontStyle::Bold);
    ClearLog();
    make("NoPlayed");
    // A copy taken before the stats page is made, so that page's own lines do not enter the count.
    const auto errors = Errors();
    EXPECT_EQ(errors.size(), 1u) << "only the lookup's own line";

    // Covers the fallback only: with no style filed, the rule goes from Grey to white and the
    // background loses its sprite.
    auto& stats = Make<ThemedPlayerProfileStatsPage>("NoStats", [](ThemedPlayerProfileStatsPage& s, GameObject& o) {
        s.lineBreak = {Child<Image>(o, "Rule")};
        s.lineBreak[0]->SetColor(Grey);
        s.spadesBrokenBackground = Child<Image>(o, "Broken");
        s.spadesBrokenBackground->SetSprite(Shape("Circle(42)"));
    });
    EXPECT_EQ(stats.lineBreak[0]->GetColor(), Color::White());
    EXPECT_EQ(stats.spadesBrokenBackground->GetSprite(), nullptr);
}

TEST_F(ThemedScreenViewsTest, RoundOverRowsFollowTheCurrentThemeAndSkipColoursTheyCannotUse) {
    File(light, "Player", ColorObject(Blue));
    File(light, "PlayerHighlight", ImageObject(ImageType::Color, nullptr, Red));  // another type
    File(light, "Opponent", ColorObject(Red));
    StartService();
    // The empty id makes Make skip the usual identifier. This view looks up four identifiers of
    // its own, one for each list of rows.
    auto& rows = Make<ThemedRoundOver>("", [](ThemedRoundOver& r, GameObject& o) {
        r.playerRows = {Child<Image>(o, "P1"), Child<Image>(o, "P2")};
        r.playerRowsHighlight = {Child<Image>(o, "PH")};
        r.opponentRows = {Child<Image>(o, "O1")};
        r.opponentRowsHighlight = {Child<Image>(o, "OH")};
        // Both highlight lists start out Grey, the mark of a row that was left alone. One has a
        // style of the wrong type and the other has none, and each must keep the Grey.
        r.playerRowsHighlight[0]->SetColor(Grey);
        r.opponentRowsHighlight[0]->SetColor(Grey);
        r.playerRowIdentifier = Theme::ThemeIdentifierSO::Named("Player");
        r.playerRowHighlightIdentifier = Theme::ThemeIdentifierSO::Named("PlayerHighlight");
        r.opponentRowIdentifier = Theme::ThemeIdentifierSO::Named("Opponent");
        r.opponentRowHighlightIdentifier = Theme::ThemeIdentifierSO::Named("OpponentHighlight");  // missing
    });
    EXPECT_EQ(rows.playerRows[1]->GetColor(), Blue);
    EXPECT_EQ(rows.playerRowsHighlight[0]->GetColor(), Grey) << "another type: left uncoloured";
    // The failed player highlight comes before this list, and must not end the colouring early.
    EXPECT_EQ(rows.opponentRows[0]->GetColor(), Red) << "the lists after a missing colour are still coloured";
    EXPECT_EQ(rows.opponentRowsHighlight[0]->GetColor(), Grey);
}

TEST_F(ThemedScreenViewsTest, TheDefaultThemeDressesEveryScreenViewWithoutAnError) {
    // Replaces the fixture's theme system, so the empty "Light" theme plays no part. It has to
    // happen before Initialize, which takes the pointer as it then stands.
    themeSystem = Theme::DefaultTheme::CreateThemeSystem();
    themeService->Initialize(themeSystem, "Sallowmere");
    services->AddService<Theme::ThemeService>(themeService);
    namespace Ids = Theme::ThemeIdentifiers;
    // From here on, any error comes from dressing the views below, not from building the theme.
    ClearLog();
    auto& popup = Make<ThemedPopupStandard>(Ids::PopupStandard, [](ThemedPopupStandard& p, GameObject& o) {
        p.popupFrame = Child<Image>(o, "Frame");
        p.popupBackground = Child<Image>(o, "Background");
        p.popupBackgroundGradient = Child<Image>(o, "Gradient");
        p.popupHeaderBackground = Child<Image>(o, "Header");
        p.popupHeaderText = Child<Text>(o, "Title");
        p.headerLinebreak = Child<Image>(o, "HeaderRule");
        p.footerLinebreak = Child<Image>(o, "FooterRule");
    });
    // Its body text is left unset, which must not count as an error.
    Make<ThemedToastPopup>(Ids::PopupToast, [](ThemedToastPopup& t, GameObject& o) {
        t.popupBackground = Child<Image>(o, "Background");
        t.popupBackgroundGradient = Child<Image>(o, "Gradient");
        t.popupBorder = Child<Image>(o, "Border");
    });
    Make<ThemedRoundOver>("", [](ThemedRoundOver& r, GameObject& o) {
        // Only one list has a row, yet all four identifiers are given, so none is missing when the
        // view wakes.
        r.playerRows = {Child<Image>(o, "P1")};
        r.playerRowIdentifier = Theme::ThemeIdentifierSO::Named(Ids::RoundOverPlayerRow);
        r.playerRowHighlightIdentifier = Theme::ThemeIdentifierSO::Named(Ids::RoundOverPlayerRowHighlight);
        r.opponentRowIdentifier = Theme::ThemeIdentifierSO::Named(Ids::RoundOverOpponentRow);
        r.opponentRowHighlightIdentifier = Theme::ThemeIdentifierSO::Named(Ids::RoundOverOpponentRowHighlight);
    });
    // The message is evaluated only when the check fails, and then there is a first line to show;
    // front() is not reached on an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    // An empty log alone could also mean that nothing was dressed, so one colour is compared with
    // the palette's own constant.
    EXPECT_EQ(popup.popupHeaderBackground->GetColor(), Tarnwick::Spades::UiPalette::PanelDark);
}

}  // namespace
