/*
 * Builds the tutorial popups and their pages in code and registers a builder for each. Register
 * hands the registry one function per popup or page id, and each function fills the root object it
 * is given. A paged popup holds no page content: it passes its page names to a PaginationManager,
 * while the pages are registered separately under ids made by PageId. Fixed pictures come from the
 * PlainPages table; the scoring pages get components that write the rules' figures. Within a
 * builder the objects come first and the references to them are set afterwards, as the components
 * work through those references.
 */
#include "content/tutorial/pages/TutorialPagesTemplates.h"

#include <string>
#include <vector>

#include "content/tutorial/pages/ScoringPages.h"
#include "content/tutorial/pages/TutorialPopup.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/ContentSizeFitter.h"
#include "runtime/ui/HorizontalLayoutGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectMask.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/audio/GenericButtonAudio.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "ui/themes/ThemeIdentifiers.h"

namespace Tarnwick::Spades::TutorialPagesTemplates {

namespace {

using Generated::TutorialPageNames;
using TemplateParts::Child;
using TemplateParts::FittedLabel;
using TemplateParts::Label;
using TemplateParts::Rounded;
using TemplateParts::TopChild;

constexpr float PagesFromTop = 190;  // below the title
// TopChild places a child by its centre, measured down from the parent's top edge. This centre
// lies 75 below the page area, so the 120 high arrow buttons start 15 below it.
constexpr float NavigationFromTop = PagesFromTop + PageHeight + 75;
// Half the button's height is taken off because this is a centre: the close button's lower edge
// ends up 56 above the panel's bottom.
constexpr float FootFromTop = PanelHeight - 56 - ButtonTemplates::Height / 2;
constexpr float CardWidth = 140;
constexpr float CardHeight = 196;
const Runtime::Color CardFace = Runtime::Color::FromRgba8(0xFF, 0xFF, 0xFF);
const Runtime::Color CardEdge = Runtime::Color::FromRgba8(0xBD, 0xBD, 0xBD);
// The same dark colour as an enabled text, with only the alpha changed.
const Runtime::Color DisabledCaption(UiPalette::TextDark.r, UiPalette::TextDark.g, UiPalette::TextDark.b,
                                     UiPalette::DisabledAlpha);

// A text that follows the language and may quote the rules' figures.
Runtime::Text& Localized(Runtime::Text& text, const char* key) {
    // The filler sits on the text's own object and does the writing, so nothing is set on the text
    // here. It passes all eight rules figures with the key, so a key may quote {0} or none at all.
    // A text that another component writes must not go through here, or the two would overwrite
    // each other.
    auto& filler = text.GetGameObject().AddComponent<RulesFigureText>();
    filler.text = Runtime::Ref<Runtime::Text>(&text);
    filler.textLocKey = LocalizedString(key);
    return text;
}

// Body text: wrapped, shrinking a little before it would overflow its box.
Runtime::Text& Body(Runtime::GameObject& object, Runtime::TextAlignment alignment) {
    auto& text = Label(object, UiPalette::BodySize + 2, false, UiPalette::TextDark);
    text.SetWordWrapping(true);
    // The largest size equals the starting size, so a short text doesn't grow to fill its box; a
    // long one shrinks down to LabelSize and no further.
    text.SetAutoSize(true);
    text.SetFontSizeMin(UiPalette::LabelSize);
    text.SetFontSizeMax(UiPalette::BodySize + 2);
    text.SetAlignment(alignment);
    return text;
}

// The panel every tutorial popup stands on, over a root that covers the canvas and fades in and out.
Runtime::GameObject& Panel(Runtime::GameObject& root, PopupBase& popup, const char* titleKey, float titleWidth) {
    // The popup component must already be on the root, since its transition reference is set here.
    // Both popup builders add it before they call this.
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);
    auto& panel = Child(root, "Panel", {0, 0}, {PanelWidth, PanelHeight});
    // The panel itself takes pointer hits, while the plates and cards of the page pictures have
    // theirs switched off.
    Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelLight).SetRaycastTarget(true);
    Localized(FittedLabel(TopChild(panel, "Title", 0, 95, {titleWidth, 100}), UiPalette::TitleSize, 44, true,
                          UiPalette::TextDark),
              titleKey);
    return panel;
}

// The close button at the panel's foot, with its caption and its sound but no click action. The
// caller adds that: the paged popup closes through CloseTutorial, the rules popup through
// ClosePopup.
CommonUtilities::ButtonWrapper& CloseButton(Runtime::GameObject& panel) {
    auto& object = TopChild(panel, "CloseButton", 0, FootFromTop, {ButtonTemplates::Width, ButtonTemplates::Height});
    auto& wrapper = ButtonTemplates::BuildConfirmButton(object);
    // Given again after BuildConfirmButton has run, so the button ends up at this size whatever
    // the builder did to it.
    object.GetTransform().SetSizeDelta({ButtonTemplates::Width, ButtonTemplates::Height});
    if (Runtime::Text* caption = wrapper.Title.Get()) Localized(*caption, "Close");
    if (Runtime::Button* button = wrapper.Button.Get()) GenericButtonAudio::BindTo(*button);
    return wrapper;
}

// One card of a page's picture, its rank and suit in the middle; the card that wins stands in a gold ring.
void MiniCard(Runtime::GameObject& parent, float x, const std::string& face, bool winner) {
    auto& card = Child(parent, "Card" + face, {x, 0}, {CardWidth, CardHeight});
    // The layers are made from back to front: ring, edge, face, label. The ring is 24 larger than
    // the card and so shows 12 on each side; it has to come before the edge and the face or it
    // would cover them.
    if (winner)
        Rounded(Child(card, "Ring", {0, 0}, {CardWidth + 24, CardHeight + 24}), 20, UiPalette::Accent)
            .SetRaycastTarget(false);
    Rounded(Child(card, "Edge", {0, 0}, {CardWidth, CardHeight}), 14, CardEdge).SetRaycastTarget(false);
    // Six smaller than the edge in both directions, which leaves a 3 wide border around the card.
    Rounded(Child(card, "Face", {0, 0}, {CardWidth - 6, CardHeight - 6}), 12, CardFace).SetRaycastTarget(false);
    // The suit is looked for anywhere in the string, so the rank may have one character or two. A
    // heart or a diamond makes the label red, and anything else is black.
    const bool red = face.find("\u2665") != std::string::npos || face.find("\u2666") != std::string::npos;
    auto& label = Label(Child(card, "Label", {0, 0}, {CardWidth - 10, CardHeight - 10}), 60, true,
                        red ? UiPalette::SuitRed : UiPalette::SuitBlack);
    label.SetText(face);
}

// A gold disc with a big figure in it.
Runtime::Text& FigureDisc(Runtime::GameObject& parent, const std::string& name, float x, float diameter) {
    auto& disc = Child(parent, name, {x, 0}, {diameter, diameter});
    TemplateParts::Disc(disc, diameter, UiPalette::Accent);
    // The text box is 40 smaller than the disc, so the figure keeps 20 clear on each side and
    // shrinks, down to 48, when it is too wide.
    return FittedLabel(Child(disc, "Text", {0, 0}, {diameter - 40, diameter - 40}), UiPalette::BigNumberSize, 48, true,
                       UiPalette::TextDark);
}

// What a page shows above its heading.
struct PagePicture {
    std::vector<std::string> cards;  // mini cards from left to right
    // Counted from 0 in the order of the cards; -1 matches no card, so no ring is drawn.
    int winner = -1;                 // the card in the gold ring
    std::string figure;              // otherwise a figure in a gold disc
};

// One row of the PlainPages table. The keys are bare pointers, which suits the string literals
// used there; a key built at run time would have to outlive the table.
struct PageContent {
    TutorialPageNames name;
    const char* headingKey;
    const char* bodyKey;
    PagePicture picture;
};

// These are distances from the page's top. The picture and the heading are given by their centres,
// so the picture covers 20 to 320 and the 90 high heading 340 to 430. The body is given by its
// upper edge, 450, and PageFrame adds half its height to get the centre.
constexpr float PictureFromTop = 170;
constexpr float PictureHeight = 300;
constexpr float HeadingFromTop = 385;
constexpr float BodyFromTop = 450;

// A page's root, fitted to the panel's page area, with its heading and its body box.
Runtime::GameObject& PageFrame(Runtime::GameObject& root, const char* headingKey, Runtime::GameObject*& picture,
                               Runtime::GameObject*& body) {
    root.GetTransform().SetSizeDelta({PageWidth, PageHeight});
    // The picture and the body box go back through the two reference parameters, empty, for the
    // caller to fill. Both are set on every call, so the callers use them without a null test.
    picture = &TopChild(root, "Picture", 0, PictureFromTop, {PageWidth, PictureHeight});
    Localized(FittedLabel(TopChild(root, "Heading", 0, HeadingFromTop, {PageWidth - 40, 90}), 56, 40, true,
                          UiPalette::TextDark),
              headingKey);
    // The body takes what is left under the heading, less 20 at the page's bottom, so a change of
    // PageHeight goes to the body alone.
    const float bodyHeight = PageHeight - BodyFromTop - 20;
    body = &TopChild(root, "Body", 0, BodyFromTop + bodyHeight / 2, {PageWidth - 60, bodyHeight});
    return root;
}

void BuildPage(Runtime::GameObject& root, const PageContent& page) {
    Runtime::GameObject* picture = nullptr;
    Runtime::GameObject* body = nullptr;
    PageFrame(root, page.headingKey, picture, body);
    // A float, so that the halving below keeps its fraction: four cards need an offset of 1.5,
    // where whole numbers would give 1 and push the row off centre.
    const auto count = static_cast<float>(page.picture.cards.size());
    for (std::size_t i = 0; i < page.picture.cards.size(); ++i) {
        // Spreads the cards evenly around the middle, 180 apart, which leaves 40 between
        // neighbours. Four cards stand at -270, -90, 90 and 270, three at -180, 0 and 180.
        const float x = (static_cast<float>(i) - (count - 1) / 2) * (CardWidth + 40);
        MiniCard(*picture, x, page.picture.cards[i], static_cast<int>(i) == page.picture.winner);
    }
    // The disc stands in the middle of the picture, where a row of cards would also be, so a table
    // row gives either cards or a figure.
    if (!page.picture.figure.empty()) FigureDisc(*picture, "Figure", 0, 240).SetText(page.picture.figure);
    Localized(Body(*body, Runtime::TextAlignment::Top), page.bodyKey);
}

// The winning score and the mercy floor: the score as "points / winning score" on a dark plate.
void BuildScoringPage(Runtime::GameObject& root, bool first) {
    Runtime::GameObject* picture = nullptr;
    Runtime::GameObject* body = nullptr;
    PageFrame(root, first ? "tutorialScoring_page1Heading" : "tutorialScoring_page2Heading", picture, body);
    auto& plate = Child(*picture, "ScorePlate", {0, 0}, {560, 190});
    Rounded(plate, UiPalette::PanelRadius, UiPalette::PanelDark).SetRaycastTarget(false);
    // One label holds the whole score, such as "500 / 500", and may shrink to 48 to fit the plate.
    // The winning score is in the accent colour, the floor's score in the light one.
    auto& points = FittedLabel(Child(plate, "ScorePoints", {0, 0}, {520, 170}), UiPalette::BigNumberSize + 8, 48, true,
                               first ? UiPalette::Accent : UiPalette::TextLight);
    auto& page = root.AddComponent<ScoringPage>();
    page.Page1 = first;
    // The body is not passed to Localized: ScoringPage writes this text itself, with the one
    // figure its key needs.
    page.pageDescriptionText = Runtime::Ref<Runtime::Text>(&Body(*body, Runtime::TextAlignment::Top));
    page.scorePointsText = Runtime::Ref<Runtime::Text>(&points);
    // Both pages get both keys, and Page1 decides which one is used.
    page.page1DescLocKey = LocalizedString("tutorialScoring_page1Body");
    page.page2DescLocKey = LocalizedString("tutorialScoring_page2Body");
}

// The nil bonus: what a made nil adds, and the round's points it makes.
void BuildNilBonusPage(Runtime::GameObject& root) {
    Runtime::GameObject* picture = nullptr;
    Runtime::GameObject* body = nullptr;
    PageFrame(root, "tutorialScoring_page3Heading", picture, body);
    // The two value labels, kept by row for the component added after the loop: 0 is the bonus, 1
    // the round's points.
    Runtime::Text* values[2] = {};
    const char* captions[2] = {"tutorialScoring_nilMade", "tutorialScoring_roundPoints"};
    for (int row = 0; row < 2; ++row) {
        // The row centres are 75 and 225 and the rows 120 high, so they cover 15 to 135 and 165 to
        // 285 of the 300 high picture, with 30 between them.
        auto& line = TopChild(*picture, row == 0 ? "NilRow" : "RoundRow", 0, 75 + 150.0f * static_cast<float>(row),
                              {PageWidth - 80, 120});
        Rounded(line, UiPalette::ButtonRadius, Runtime::Color(0, 0, 0, 0.05f)).SetRaycastTarget(false);
        auto& caption = FittedLabel(Child(line, "Caption", {-130, 0}, {500, 100}), UiPalette::BodySize + 4, 32,
                                    row == 1, UiPalette::TextDark);
        caption.SetAlignment(Runtime::TextAlignment::Left);
        Localized(caption, captions[row]);
        // The centre lies 140 in from the row's right edge and the chip is 240 wide, which leaves
        // 20 between the chip and that edge.
        auto& chip = Child(line, "Value", {(PageWidth - 80) / 2 - 140, 0}, {240, 100});
        Rounded(chip, UiPalette::ButtonRadius, UiPalette::Success).SetRaycastTarget(false);
        // Left without a text here; ScoringPagePoints writes the same "+N" into both chips.
        values[row] = &FittedLabel(Child(chip, "Text", {0, 0}, {220, 90}), 60, 36, true, UiPalette::TextLight);
    }
    auto& page = root.AddComponent<ScoringPagePoints>();
    page.pageDescriptionText = Runtime::Ref<Runtime::Text>(&Body(*body, Runtime::TextAlignment::Top));
    page.pointsIncreaseText = Runtime::Ref<Runtime::Text>(values[0]);
    page.roundPointsText = Runtime::Ref<Runtime::Text>(values[1]);
    page.nilBidLocKey = LocalizedString("tutorialScoring_page3Body");
}

// A paged tutorial: the title, the skip control, the page area, the markers between the previous and
// next buttons, and the close button at the foot.
TutorialPopup& BuildPagedPopup(Runtime::GameObject& root, const char* titleKey,
                               std::vector<TutorialPageNames> pageNames) {
    auto& popup = root.AddComponent<TutorialPopup>();
    auto& panel = Panel(root, popup, titleKey, PanelWidth - 440);
    // The click handlers run long after this function has returned, so they hold a pointer to the
    // popup component, which lives on the root.
    TutorialPopup* shown = &popup;

    auto& skip = TopChild(panel, "SkipButton", PanelWidth / 2 - 130, 95, {200, 88});
    auto& skipImage = Rounded(skip, UiPalette::ButtonRadius, Runtime::Color(0, 0, 0, 0.08f));
    auto& skipButton = skip.AddComponent<Runtime::Button>();
    skipButton.SetTargetGraphic(&skipImage);
    GenericButtonAudio::BindTo(skipButton);
    Localized(FittedLabel(Child(skip, "Caption", {0, 0}, {180, 80}), UiPalette::LabelSize + 2, 26, true,
                          UiPalette::TextMuted),
              "ftueOptIn_skip");
    skipButton.OnClick().Subscribe(popup, [shown] { shown->CloseTutorial(); });
    skip.SetActive(false);  // shown only when the remote variable says so
    // The popup is given the whole object rather than its Button, so the background and the
    // caption appear and disappear together with it.
    popup._skipTutorialButton = Runtime::Ref<Runtime::GameObject>(&skip);

    // The page area is empty at this point. The navigator gets it as its container, and its size
    // matches the one PageFrame gives to a page.
    auto& pages = TopChild(panel, "Pages", 0, PagesFromTop + PageHeight / 2, {PageWidth, PageHeight});
    pages.AddComponent<Runtime::Image>().SetColor(Runtime::Color(0, 0, 0, 0));
    pages.GetComponent<Runtime::Image>()->SetRaycastTarget(false);
    pages.AddComponent<Runtime::RectMask>();  // a page sliding out goes behind the panel's edge

    auto& markers = TopChild(panel, "Markers", 0, NavigationFromTop, {420, 60});
    auto& markersLayout = markers.AddComponent<Runtime::HorizontalLayoutGroup>();
    markersLayout.SetSpacing(28);
    markersLayout.SetChildAlignment(Runtime::ChildAlignment::MiddleCenter);
    // With size control and stretching off, the markers keep their own size and stand as a centred
    // group with 28 between them.
    markersLayout.SetChildControlWidth(false);
    markersLayout.SetChildControlHeight(false);
    markersLayout.SetChildForceExpandWidth(false);
    markersLayout.SetChildForceExpandHeight(false);

    // The arrows mirror each other. Their centres are 110 in from the panel's sides, and with a
    // diameter of 120 that leaves 50 to the edge.
    auto& previous = TemplateParts::RoundButton(
        TopChild(panel, "PreviousButton", -(PanelWidth / 2 - 110), NavigationFromTop, {120, 120}), 120,
        UiPalette::PanelDark, "\u25C0", UiPalette::TextLight);
    auto& next =
        TemplateParts::RoundButton(TopChild(panel, "NextButton", PanelWidth / 2 - 110, NavigationFromTop, {120, 120}),
                                   120, UiPalette::PanelDark, "\u25B6", UiPalette::TextLight);

    auto& close = CloseButton(panel);
    if (Runtime::Button* button = close.Button.Get())
        button->OnClick().Subscribe(popup, [shown] { shown->CloseTutorial(); });

    // Added once the controls exist, because it refers to nearly all of them. It shares the close
    // button with the popup: the click is bound above, while the navigator gets the button and its
    // caption along with the colours for both states.
    auto& navigator = panel.AddComponent<PaginationManager>();
    navigator.pageContainer = Runtime::Ref<Runtime::GameObject>(&pages);
    navigator.markersContainer = Runtime::Ref<Runtime::GameObject>(&markers);
    navigator.closeButton = close.Button;
    navigator.closeButtonText = close.Title;
    navigator.previousButton = Runtime::Ref<Runtime::Button>(&previous);
    navigator.nextButton = Runtime::Ref<Runtime::Button>(&next);
    navigator.pageNames = std::move(pageNames);
    navigator.inactiveMarkerColour =
        ThemeSystem::ThemeIdentifierSO::Named(ThemeSystem::ThemeIdentifiers::ColorTextMuted);
    navigator.activeMarkerColour = ThemeSystem::ThemeIdentifierSO::Named(ThemeSystem::ThemeIdentifiers::ColorAccent);
    // Taken from the finished caption, so the enabled colour is whatever the button's builder
    // chose. Without a caption the navigator keeps its own default.
    if (Runtime::Text* caption = close.Title.Get()) navigator.defaultButtonTextColour = caption->GetColor();
    navigator.disabledButtonTextColour = DisabledCaption;
    popup.pagination = Runtime::Ref<PaginationManager>(&navigator);
    return popup;
}

// The rules, whole, in one scrolling text.
RulesPopup& BuildRulesPopup(Runtime::GameObject& root) {
    auto& popup = root.AddComponent<RulesPopup>();
    auto& panel = Panel(root, popup, "tutorialRules_title", PanelWidth - 120);
    // From the top of the page area down to 40 above the close button's upper edge. Half the
    // button's height comes off because FootFromTop is the button's centre.
    constexpr float viewportHeight = FootFromTop - ButtonTemplates::Height / 2 - 40 - PagesFromTop;
    auto& viewport = TopChild(panel, "Viewport", 0, PagesFromTop + viewportHeight / 2, {PageWidth, viewportHeight});
    auto& viewportImage = viewport.AddComponent<Runtime::Image>();
    viewportImage.SetColor(Runtime::Color(0, 0, 0, 0.04f));
    // Cuts the text off at the viewport, since the content is as tall as the whole rules text.
    viewport.AddComponent<Runtime::RectMask>();
    auto& content = Runtime::GameObject::Create("Content", &viewport);
    // Anchored along the viewport's top edge with the pivot at the top, so the text starts at the
    // top and grows downwards as its height changes.
    content.GetTransform().SetAnchors({0, 1}, {1, 1});
    content.GetTransform().SetPivot({0.5f, 1});
    content.GetTransform().SetAnchoredPosition({0, -24});
    // The width follows the viewport less 60, which is 30 on each side. The height of 0 is a
    // starting value that the size fitter below replaces.
    content.GetTransform().SetSizeDelta({-60, 0});
    // No shrinking here, unlike Body: a longer text makes the content taller and is scrolled.
    auto& text = Label(content, UiPalette::BodySize, false, UiPalette::TextDark);
    text.SetWordWrapping(true);
    text.SetAlignment(Runtime::TextAlignment::TopLeft);
    Localized(text, "tutorialRules_body");
    // Sets the content's height from the wrapped text, also after a language change. Without it
    // the height would stay 0 and there would be nothing to scroll.
    content.AddComponent<Runtime::ContentSizeFitter>().SetVerticalFit(
        Runtime::ContentSizeFitter::FitMode::PreferredSize);
    auto& scroll = viewport.AddComponent<Runtime::ScrollRect>();
    scroll.SetContent(&content.GetTransform());
    scroll.SetViewport(&viewport.GetTransform());
    scroll.SetHorizontal(false);
    scroll.SetMovementType(Runtime::ScrollRect::MovementType::Elastic);

    RulesPopup* shown = &popup;
    if (Runtime::Button* button = CloseButton(panel).Button.Get())
        button->OnClick().Subscribe(popup, [shown] { shown->ClosePopup(); });
    return popup;
}

// The pages whose pictures are fixed. The three scoring pages are not among them, as their figures
// come from the current rules. The winner counts from 0, so the 3 of HowToPlayPage2 puts the ring
// around the fourth card, the two of spades. The table is a static built on the first call and
// never changed, so references to its rows stay valid for the handlers that Register makes.
const std::vector<PageContent>& PlainPages() {
    static const std::vector<PageContent> pages{
        {TutorialPageNames::HowToPlayPage1,
         "tutorialHowToPlay_page1Heading",
         "tutorialHowToPlay_page1Body",
         {{"A\u2660", "K\u2665", "Q\u2666", "J\u2663"}, -1, {}}},
        {TutorialPageNames::HowToPlayPage2,
         "tutorialHowToPlay_page2Heading",
         "tutorialHowToPlay_page2Body",
         {{"5\u2665", "K\u2665", "9\u2665", "2\u2660"}, 3, {}}},
        {TutorialPageNames::HowToPlayPage3,
         "tutorialHowToPlay_page3Heading",
         "tutorialHowToPlay_page3Body",
         {{"A\u2660", "A\u2665", "K\u2660"}, -1, {}}},
        {TutorialPageNames::HowToBidPage1,
         "tutorialHowToBid_page1Heading",
         "tutorialHowToBid_page1Body",
         {{"A\u2666", "K\u2660", "A\u2663", "Q\u2660"}, -1, {}}},
        {TutorialPageNames::HowToBidPage2,
         "tutorialHowToBid_page2Heading",
         "tutorialHowToBid_page2Body",
         {{}, -1, "3 + 4"}},
        {TutorialPageNames::HowToBidPage3,
         "tutorialHowToBid_page3Heading",
         "tutorialHowToBid_page3Body",
         {{}, -1, "0"}},
        {TutorialPageNames::TerminologyPage1,
         "tutorialTerms_page1Heading",
         "tutorialTerms_page1Body",
         {{"7\u2663", "J\u2663", "3\u2663", "Q\u2663"}, 3, {}}},
        {TutorialPageNames::TerminologyPage2,
         "tutorialTerms_page2Heading",
         "tutorialTerms_page2Body",
         {{"A\u2665", "3\u2660"}, 1, {}}},
        {TutorialPageNames::TerminologyPage3, "tutorialTerms_page3Heading", "tutorialTerms_page3Body", {{}, -1, "0"}},
    };
    return pages;
}

// The id a page is registered under. The prefix is PaginationManager's own constant, so the ids
// here follow it if it changes.
std::string PageId(TutorialPageNames name) {
    return std::string(PaginationManager::TutorialPagePrefix) + std::string(Generated::TutorialPageName(name));
}

}  // namespace

void Register(Runtime::TemplateRegistry& registry) {
    registry.Register(std::string(HowToPlayTutorialId), [](Runtime::GameObject& root) {
        // The popup gets names, not pages, so each name listed here also needs a page registered
        // under its PageId further down.
        BuildPagedPopup(
            root, "tutorialHowToPlay_title",
            {TutorialPageNames::HowToPlayPage1, TutorialPageNames::HowToPlayPage2, TutorialPageNames::HowToPlayPage3});
    });
    registry.Register(std::string(HowToBidTutorialId), [](Runtime::GameObject& root) {
        BuildPagedPopup(
            root, "tutorialHowToBid_title",
            {TutorialPageNames::HowToBidPage1, TutorialPageNames::HowToBidPage2, TutorialPageNames::HowToBidPage3});
    });
    registry.Register(std::string(ScoringTutorialId), [](Runtime::GameObject& root) {
        BuildPagedPopup(
            root, "tutorialScoring_title",
            {TutorialPageNames::ScoringPage1, TutorialPageNames::ScoringPage2, TutorialPageNames::ScoringPage3});
    });
    registry.Register(std::string(TerminologyTutorialId), [](Runtime::GameObject& root) {
        BuildPagedPopup(root, "tutorialTerms_title",
                        {TutorialPageNames::TerminologyPage1, TutorialPageNames::TerminologyPage2,
                         TutorialPageNames::TerminologyPage3});
    });
    registry.Register(std::string(RulesTutorialId), [](Runtime::GameObject& root) { BuildRulesPopup(root); });

    // The handler keeps a reference to the table row itself, not to the loop variable, and the row
    // outlives the loop because the table is static. If PlainPages returned a copy, the reference
    // would dangle.
    for (const PageContent& page : PlainPages())
        registry.Register(PageId(page.name), [&page](Runtime::GameObject& root) { BuildPage(root, page); });
    // The first two scoring pages share one builder; the flag picks the heading, the score's
    // colour and the text that ScoringPage writes.
    registry.Register(PageId(TutorialPageNames::ScoringPage1),
                      [](Runtime::GameObject& root) { BuildScoringPage(root, true); });
    registry.Register(PageId(TutorialPageNames::ScoringPage2),
                      [](Runtime::GameObject& root) { BuildScoringPage(root, false); });
    registry.Register(PageId(TutorialPageNames::ScoringPage3),
                      [](Runtime::GameObject& root) { BuildNilBonusPage(root); });
}

}  // namespace Tarnwick::Spades::TutorialPagesTemplates
