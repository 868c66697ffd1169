/*
 * Builds the daily deal's four popups in code, each on a root object handed in through the
 * template registry. A builder makes the panel, adds the popup component to the root, then creates
 * the visible parts and stores references to them in the popup's fields. Texts with one fixed key
 * go into the popup's fixedTexts, which writes nothing until Apply is called. Parts that depend on
 * the deal's result are given their sprites or keys here, and the popup chooses among them at run
 * time. The helpers at the top keep panels, stamps, score boxes and buttons alike across the
 * popups.
 */
#include "dailydeal/popups/DailyDealPopupTemplates.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/DailyDealPictures.h"
#include "dailydeal/TrophyPictures.h"
#include "dailydeal/popups/DailyDealFailPopup.h"
#include "dailydeal/popups/DailyDealScoreContextualPopup.h"
#include "dailydeal/popups/DailyDealTutorialPages.h"
#include "dailydeal/popups/DailyDealVictoryPopup.h"
#include "dailydeal/trophies/TrophyRule.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/audio/GenericButtonAudio.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades {

namespace {

using Picture = DailyDealPictures::Picture;
using TemplateParts::Child;
using TemplateParts::FittedLabel;
using TemplateParts::Label;
using TemplateParts::Rounded;
using TemplateParts::TopChild;

// Shared by the victory, fail and score popups; the tutorial passes its own width of 920.
constexpr float PanelWidth = 900;
constexpr float StampSize = 380;
constexpr float ScoreWidth = 520;
constexpr float ScoreHeight = 200;
const Runtime::Color SuccessDark = Runtime::Color::FromRgba8(0x2E, 0x7D, 0x32);
const Runtime::Color FailureDark = Runtime::Color::FromRgba8(0xC6, 0x28, 0x28);
const Runtime::Color ScoreFace = Runtime::Color::FromRgba8(0xE4, 0xE8, 0xEA);
// The soft gold behind a stamp.
const Runtime::Color StampGlow = Runtime::Color(UiPalette::Accent.r, UiPalette::Accent.g, UiPalette::Accent.b, 0.25f);

// Plain pointers to what MakePanel put on and under the root; the struct owns neither of them.
struct Panel {
    Runtime::GameObject* object = nullptr;
    PopupTransitionEffects* transitions = nullptr;
};

// The stretched root with its fade and a light panel of `height` in the middle.
Panel MakePanel(Runtime::GameObject& root, float width, float height) {
    root.GetTransform().StretchToParent();
    Panel made;
    made.transitions = &PopupTransitionEffects::AddFading(root);
    made.object = &Child(root, "Panel", {0, 0}, {width, height});
    // The panel takes taps on its own area, while the pictures and the score box leave them alone.
    Rounded(*made.object, UiPalette::PanelRadius, UiPalette::PanelLight).SetRaycastTarget(true);
    return made;
}

Runtime::Text& Title(Runtime::GameObject& panel, float width, Runtime::Color color) {
    // Leaves 60 free on either side: 780 wide on a panel of 900.
    return FittedLabel(TopChild(panel, "Title", 0, 95, {width - 120, 100}), UiPalette::TitleSize, 44, true, color);
}

// Wrapped body text that shrinks to the label size rather than run out (the French texts run longer).
Runtime::Text& Body(Runtime::GameObject& object, Runtime::Color color = UiPalette::TextDark) {
    auto& text = Label(object, UiPalette::BodySize, false, color);
    text.SetWordWrapping(true);
    text.SetAutoSize(true);
    text.SetFontSizeMin(UiPalette::LabelSize);
    text.SetFontSizeMax(UiPalette::BodySize);
    return text;
}

// Sprite may be null when the popup picks the picture later. The aspect is kept, so a sprite that
// is not square is fitted into its square place instead of being stretched.
Runtime::Image& ImageOf(Runtime::GameObject& object, std::shared_ptr<const Runtime::Sprite> sprite) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(std::move(sprite));
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return image;
}

// A stamp's place: a soft gold glow with the stamp's picture (if any) over it.
Runtime::GameObject& StampSpot(Runtime::GameObject& panel, float fromTop, float size) {
    // The glow is made first and the caller adds the stamp to the returned spot afterwards, so the
    // stamp lies over it. For a stamp of 380 the glow is 425.6 across and shows as a rim of about
    // 23.
    auto& spot = TopChild(panel, "StampSpot", 0, fromTop, {size, size});
    TemplateParts::Disc(Child(spot, "Glow", {0, 0}, {size * 1.12f, size * 1.12f}), size * 1.12f, StampGlow);
    return spot;
}

// The score box: its caption over the big "tricks / target" line.
struct ScoreBox {
    Runtime::Image* face = nullptr;
    Runtime::Text* score = nullptr;
};

// Only the caption is registered with the fixed texts. The score label is handed back empty,
// because its line is made of numbers that the popup knows later.
ScoreBox MakeScoreBox(Runtime::GameObject& panel, float fromTop, DailyDealPopupSupport::LocalizedTexts& texts) {
    ScoreBox made;
    auto& box = TopChild(panel, "ScoreContainer", 0, fromTop, {ScoreWidth, ScoreHeight});
    made.face = &Rounded(box, UiPalette::ButtonRadius, ScoreFace);
    made.face->SetRaycastTarget(false);
    auto& caption = FittedLabel(TopChild(box, "Caption", 0, 42, {ScoreWidth - 40, 50}), UiPalette::LabelSize, 26, false,
                                UiPalette::TextMuted);
    texts.Add(caption, "dailyDealResult_scoreLabel");
    made.score = &Label(TopChild(box, "Score", 0, 125, {ScoreWidth - 40, 110}), UiPalette::BigNumberSize, true,
                        UiPalette::TextDark);
    return made;
}

// A standard button of the panel's foot, with the button sound; its label follows the language.
Runtime::Button* FootButton(Runtime::GameObject& panel, const char* name, float x, float fromTop, float width,
                            bool confirm, const char* captionKey, DailyDealPopupSupport::LocalizedTexts& texts) {
    auto& object = TopChild(panel, name, x, fromTop, {width, ButtonTemplates::Height});
    auto& wrapper = confirm ? ButtonTemplates::BuildConfirmButton(object) : ButtonTemplates::BuildNeutralButton(object);
    // Set again after the builder has run, so that the width asked for holds whatever size the
    // builder gave the button.
    object.GetTransform().SetSizeDelta({width, ButtonTemplates::Height});
    // Wrapper parts are reached through Refs and checked, so the returned button can be null and
    // callers have to allow for that.
    if (Runtime::Text* caption = wrapper.Title.Get()) texts.Add(*caption, captionKey);
    Runtime::Button* button = wrapper.Button.Get();
    if (button) GenericButtonAudio::BindTo(*button);
    return button;
}

// One numbered page of the tutorial: the gold disc with its number and the page's text beside it.
Runtime::Text& TutorialPage(Runtime::GameObject& panel, int number, float fromTop, float width, float textHeight,
                            Runtime::GameObject*& row) {
    // Positions are given to the middle of a child, so half the height is added to make fromTop
    // the row's upper edge: page 1 at 185 with height 230 has its middle at 300 and ends at 415.
    // The row goes back through the reference so that the caller can attach a page component.
    row = &TopChild(panel, "Page" + std::to_string(number), 0, fromTop + textHeight / 2, {width - 80, textHeight});
    // With width 920 the row is 840 wide and the disc sits at -360, covering -410 to -310. The
    // text, 660 wide around 70, covers -260 to 400, so they stay 50 apart.
    auto& disc = Child(*row, "Number", {-(width - 80) / 2 + 60, 0}, {100, 100});
    TemplateParts::Disc(disc, 100, UiPalette::Accent);
    Label(Child(disc, "Text", {0, 0}, {100, 100}), UiPalette::BodySize + 8, true, UiPalette::TextDark)
        .SetText(std::to_string(number));
    auto& text = Body(Child(*row, "Text", {70, 0}, {width - 260, textHeight}));
    text.SetAlignment(Runtime::TextAlignment::Left);
    return text;
}

}  // namespace

// Joins the month's three cups into one new texture, side by side and centred in height, because
// the tutorial page shows a single image. The first pass measures and the second copies; a null
// cup takes no room in either.
std::shared_ptr<const Runtime::Sprite> DailyDealPopupTemplates::ThreeTrophiesPicture(int month) {
    const TrophiesCollectionDisplayData& collection = TrophyPictures::Collection();
    const std::vector<std::shared_ptr<const Runtime::Sprite>> cups{collection.threeTrophyMonthImage1.ForMonth(month),
                                                                   collection.threeTrophyMonthImage2.ForMonth(month),
                                                                   collection.threeTrophyMonthImage3.ForMonth(month)};
    constexpr int gap = 24;
    // Height starts at 1 and width is raised to at least 1 below, so the texture has a valid size
    // even when no cup exists.
    int width = 0, height = 1;
    for (const auto& cup : cups) {
        if (!cup) continue;
        // The gap goes before each cup but the first: widths of 100, 120 and 100 add up to 100,
        // then 244, then 368.
        width += static_cast<int>(cup->Size().x) + (width > 0 ? gap : 0);
        height = std::max(height, static_cast<int>(cup->Size().y));
    }
    auto texture = Runtime::Texture::Create("DailyDealTutorial.ThreeTrophies", std::max(width, 1), height);
    int x = 0;
    for (const auto& cup : cups) {
        if (!cup || !cup->GetTexture()) continue;
        const Runtime::Texture& source = *cup->GetTexture();
        const Runtime::Rect rect = cup->PixelRect();
        const int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
        // A cup 80 high in a picture 120 high starts at row 20.
        const int top = (height - h) / 2;
        for (int row = 0; row < h; ++row) {
            const int sourceRow = static_cast<int>(rect.y) + row;
            // A row that reaches outside the source texture is skipped, since the copy below reads
            // its pixels straight from memory.
            if (sourceRow < 0 || sourceRow >= source.Height() || rect.x < 0 || rect.x + w > source.Width()) continue;
            // Copied one row at a time because the source's rows lie source.Width() pixels apart,
            // not w. In a source 512 wide, a cup at (10, 20) has its row 3 starting at pixel 23 *
            // 512 + 10 = 11786.
            texture->Blit(x, top + row, w, 1,
                          &source.Pixels()[static_cast<std::size_t>(sourceRow) * source.Width() +
                                           static_cast<std::size_t>(rect.x)]);
        }
        x += w + gap;
    }
    return Runtime::Sprite::Create("DailyDealTutorial.ThreeTrophies", std::move(texture));
}

// Hands the popup both stamp sprites and an image without a picture, so the popup can choose one
// from the deal's record. The title, description, caption and button text follow the language
// through fixedTexts.
DailyDealVictoryPopup& DailyDealPopupTemplates::BuildVictoryPopup(Runtime::GameObject& root) {
    constexpr float height = 1200;
    const Panel panel = MakePanel(root, PanelWidth, height);
    auto& popup = root.AddComponent<DailyDealVictoryPopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(panel.transitions);
    Runtime::GameObject& face = *panel.object;

    popup.fixedTexts.Add(Title(face, PanelWidth, SuccessDark), "dailyDealVictory_title");
    popup.fixedTexts.Add(Body(TopChild(face, "Description", 0, 205, {PanelWidth - 140, 110})), "dailyDealVictory_body");

    auto& spot = StampSpot(face, 500, StampSize);
    auto& stamp = ImageOf(Child(spot, "Stamp", {0, 0}, {StampSize, StampSize}), nullptr);
    stamp.SetEnabled(false);  // nothing to show until the record says which stamp
    popup._stampImage = Runtime::Ref<Runtime::Image>(&stamp);
    popup._stampSprite = DailyDealPictures::Stamp(false);
    popup._jeweledStampSprite = DailyDealPictures::Stamp(true);

    const ScoreBox score = MakeScoreBox(face, 855, popup.fixedTexts);
    popup._scoreText = Runtime::Ref<Runtime::Text>(score.score);

    // The middle of the button is placed so that its lower edge stays 60 above the panel's foot,
    // whatever the standard height is.
    popup._ctaButton =
        Runtime::Ref<Runtime::Button>(FootButton(face, "ContinueButton", 0, height - 60 - ButtonTemplates::Height / 2,
                                                 ButtonTemplates::Width, true, "Continue", popup.fixedTexts));
    return popup;
}

// Builds the still scene that the popup's break animation plays on. The whole stamp, the broken
// pair and the cross share one centre, and the cross is made last so that it lies on top of both.
DailyDealFailPopup& DailyDealPopupTemplates::BuildFailPopup(Runtime::GameObject& root) {
    constexpr float height = 1280;
    const Panel panel = MakePanel(root, PanelWidth, height);
    auto& popup = root.AddComponent<DailyDealFailPopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(panel.transitions);
    Runtime::GameObject& face = *panel.object;

    popup.fixedTexts.Add(Title(face, PanelWidth, FailureDark), "dailyDealFail_title");

    auto& spot = StampSpot(face, 400, StampSize);
    auto& whole = Child(spot, "StampWhole", {0, 0}, {StampSize, StampSize});
    popup.stampWhole = Runtime::Ref<Runtime::GameObject>(&whole);
    popup.stampWholeImage = Runtime::Ref<Runtime::Image>(&ImageOf(whole, nullptr));
    auto& broken = Child(spot, "StampBroken", {0, 0}, {StampSize, StampSize});
    popup.stampBroken = Runtime::Ref<Runtime::GameObject>(&broken);
    // Each half is drawn on the whole stamp's square, so both start where the whole stamp was.
    popup.stampBrokenImageLeft =
        Runtime::Ref<Runtime::Image>(&ImageOf(Child(broken, "Left", {0, 0}, {StampSize, StampSize}), nullptr));
    popup.stampBrokenImageRight =
        Runtime::Ref<Runtime::Image>(&ImageOf(Child(broken, "Right", {0, 0}, {StampSize, StampSize}), nullptr));
    // Replaces the class defaults of -8 and -5. Both halves start at 0, so they end up 52 apart.
    popup.stampLeftHalfRestX = -26;
    popup.stampRightHalfRestX = 26;
    // The cross is 304 across at rest, smaller than the stamp, and 608 at the double size it drops
    // from.
    auto& cross = Child(spot, "RedCross", {0, 0}, {StampSize * 0.8f, StampSize * 0.8f});
    popup.redCross = Runtime::Ref<Runtime::GameObject>(&cross);
    popup.redCrossImage = Runtime::Ref<Runtime::Image>(&ImageOf(cross, DailyDealPictures::Get(Picture::RedCross)));
    // Shown by the popup's start, once it knows which stamp is at stake.
    for (Runtime::GameObject* part : {&whole, &broken, &cross}) part->SetActive(false);

    // Both kinds are loaded with their halves, because the kind at stake is read from the deal's
    // record only when the popup starts.
    popup.stampWholeRegular = DailyDealPictures::Get(Picture::StampRegular);
    popup.stampWholeJeweled = DailyDealPictures::Get(Picture::StampJeweled);
    popup.stampBrokenRegularLeft = DailyDealPictures::Get(Picture::StampRegularBrokenLeft);
    popup.stampBrokenRegularRight = DailyDealPictures::Get(Picture::StampRegularBrokenRight);
    popup.stampBrokenJeweledLeft = DailyDealPictures::Get(Picture::StampJeweledBrokenLeft);
    popup.stampBrokenJeweledRight = DailyDealPictures::Get(Picture::StampJeweledBrokenRight);

    const ScoreBox score = MakeScoreBox(face, 745, popup.fixedTexts);
    // The break animation punches the scale of this image after the stamp has fallen apart.
    popup.scoreContainerImage = Runtime::Ref<Runtime::Image>(score.face);
    popup.scoreText = Runtime::Ref<Runtime::Text>(score.score);

    // Kept out of fixedTexts because its key depends on the result; LocalizeFooter picks one of
    // the two strings below.
    popup.footerText = Runtime::Ref<Runtime::Text>(&Body(TopChild(face, "Footer", 0, 935, {PanelWidth - 120, 120})));
    popup.tooFewTricksLocKey = LocalizedString("dailyDealFail_tooFewTricks");
    popup.tooManyTricksLocKey = LocalizedString("dailyDealFail_tooManyTricks");

    // Each button is 390 wide with its middle 215 from the centre, so it covers 20 to 410 on its
    // side. That leaves 40 between the buttons and 40 to the panel's edges.
    const float buttonWidth = (PanelWidth - 120) / 2;
    const float buttonsFromTop = height - 60 - ButtonTemplates::Height / 2;
    // The popup's Awake subscribes to whatever these two Refs hold, so they have to be filled
    // before it runs.
    popup.closeButton = Runtime::Ref<Runtime::Button>(FootButton(
        face, "CloseButton", -(buttonWidth / 2 + 20), buttonsFromTop, buttonWidth, false, "Close", popup.fixedTexts));
    popup.playAgainButton =
        Runtime::Ref<Runtime::Button>(FootButton(face, "PlayAgainButton", buttonWidth / 2 + 20, buttonsFromTop,
                                                 buttonWidth, true, "dailyDealFail_playAgain", popup.fixedTexts));
    return popup;
}

// The stamp image starts with the regular sprite and the name starts blank. The popup holds a
// sprite and a name key for either kind; the two have to be changed together to match.
DailyDealScoreContextualPopup& DailyDealPopupTemplates::BuildScoreContextualPopup(Runtime::GameObject& root) {
    constexpr float height = 1000, stampSize = 300;
    const Panel panel = MakePanel(root, PanelWidth, height);
    auto& popup = root.AddComponent<DailyDealScoreContextualPopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(panel.transitions);
    Runtime::GameObject& face = *panel.object;

    popup.fixedTexts.Add(Title(face, PanelWidth, UiPalette::TextDark), "dailyDealScore_title");
    auto& spot = StampSpot(face, 350, stampSize);
    popup.stampRegularSprite = DailyDealPictures::Stamp(false);
    popup.stampJeweledSprite = DailyDealPictures::Stamp(true);
    popup.stampImage = Runtime::Ref<Runtime::Image>(
        &ImageOf(Child(spot, "Stamp", {0, 0}, {stampSize, stampSize}), popup.stampRegularSprite));
    auto& name = FittedLabel(TopChild(face, "StampName", 0, 565, {PanelWidth - 120, 70}), UiPalette::BodySize + 6, 32,
                             true, UiPalette::TextDark);
    name.SetText("");
    popup.stampNameText = Runtime::Ref<Runtime::Text>(&name);
    popup.stampRegularNameKey = "dailyDealScore_regularStamp";
    popup.stampJeweledNameKey = "dailyDealScore_jeweledStamp";
    popup.fixedTexts.Add(Body(TopChild(face, "Description", 0, 695, {PanelWidth - 120, 170})), "dailyDealScore_body");
    popup.closeButton =
        Runtime::Ref<Runtime::Button>(FootButton(face, "CloseButton", 0, height - 60 - ButtonTemplates::Height / 2,
                                                 ButtonTemplates::Width, true, "Close", popup.fixedTexts));
    return popup;
}

// Stacks three numbered pages on one panel. Pages 1 and 3 have two wordings, so they get
// components that hold both, while page 2 has one key and goes into fixedTexts.
DailyDealTutorialPopup& DailyDealPopupTemplates::BuildTutorialPopup(Runtime::GameObject& root) {
    constexpr float width = 920, height = 1560, textHeight = 230;
    const Panel panel = MakePanel(root, width, height);
    auto& popup = root.AddComponent<DailyDealTutorialPopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(panel.transitions);
    Runtime::GameObject& face = *panel.object;
    popup.fixedTexts.Add(Title(face, width, UiPalette::TextDark), "dailyDealTutorial_title");

    // 1: how a deal is won.
    Runtime::GameObject* row = nullptr;
    auto& howToWin = TutorialPage(face, 1, 185, width, textHeight, row);
    // The next TutorialPage call overwrites row, so a page's component has to be added before the
    // following page is made.
    auto& page1 = row->AddComponent<DailyDealTutorialPage1>();
    page1.descText = Runtime::Ref<Runtime::Text>(&howToWin);
    page1.dailyDealBidMetDescription = LocalizedString("dailyDealTutorial_bidMet");
    page1.dailyDealRoundOverDescription = LocalizedString("dailyDealTutorial_roundOver");
    howToWin.SetText(page1.dailyDealBidMetDescription.GetLocalizedString());

    // 2: the two stamps, in the order the text names them.
    popup.fixedTexts.Add(TutorialPage(face, 2, 435, width, textHeight, row), "dailyDealTutorial_stamps");
    // Page 2's text ends at 665 and the stamps cover 670 to 840, which leaves 35 before page 3
    // starts at 875.
    auto& stamps = TopChild(face, "Stamps", 70, 435 + textHeight + 90, {width - 260, 170});
    // The offsets put the jeweled stamp on the left and the regular one on the right, 50 apart.
    ImageOf(Child(stamps, "Regular", {110, 0}, {170, 170}), DailyDealPictures::Stamp(false));
    ImageOf(Child(stamps, "Jeweled", {-110, 0}, {170, 170}), DailyDealPictures::Stamp(true));

    // 3: the month's trophies.
    auto& trophies = TutorialPage(face, 3, 875, width, 200, row);
    auto& page3 = row->AddComponent<DailyDealTutorialPage3>();
    page3.trophyDescription = Runtime::Ref<Runtime::Text>(&trophies);
    // The bronze level is the first argument and the silver level the second; the localized text
    // has to use them in that order.
    page3.threeTrophiesDescLocKey =
        LocalizedString("dailyDealTutorial_threeTrophies",
                        {Value(TrophyRule::DefaultBronzeLevel), Value(TrophyRule::DefaultSilverLevel)});
    page3.oneTrophyDescLocKey = LocalizedString("dailyDealTutorial_oneTrophy");
    // Read once, so that both trophy pictures belong to the same month even if the date changes
    // while the popup is built.
    const int month = DailyDealCalendar::Today().Month();
    page3.threeTrophiesSprite = DailyDealPopupTemplates::ThreeTrophiesPicture(month);
    page3.oneTrophySprite = TrophyPictures::Collection().oneTrophyMonthImage.ForMonth(month);
    auto& picture =
        ImageOf(TopChild(face, "TrophyPicture", 70, 875 + 200 + 110, {width - 260, 200}), page3.threeTrophiesSprite);
    page3.tutorialImage = Runtime::Ref<Runtime::Image>(&picture);
    // Text and picture both start as the three-trophy version, so they match until the page
    // changes them.
    trophies.SetText(page3.threeTrophiesDescLocKey.GetLocalizedString());

    // The other builders store their button in a popup field, whereas this click is wired here.
    // The pointer is captured by value, so the callback does not depend on this function's locals.
    DailyDealTutorialPopup* shown = &popup;
    if (Runtime::Button* close = FootButton(face, "CloseButton", 0, height - 60 - ButtonTemplates::Height / 2,
                                            ButtonTemplates::Width, true, "Close", popup.fixedTexts))
        close->OnClick().Subscribe(popup, [shown] { shown->ClosePopup(); });
    return popup;
}

// Only stores callbacks; a popup is built when the registry runs one on a root. The reference a
// builder returns is dropped here and serves direct callers.
void DailyDealPopupTemplates::Register(Runtime::TemplateRegistry& registry) {
    registry.Register(VictoryPopupId, [](Runtime::GameObject& root) { BuildVictoryPopup(root); });
    registry.Register(FailPopupId, [](Runtime::GameObject& root) { BuildFailPopup(root); });
    registry.Register(ScoreContextualPopupId, [](Runtime::GameObject& root) { BuildScoreContextualPopup(root); });
    registry.Register(TutorialPopupId, [](Runtime::GameObject& root) { BuildTutorialPopup(root); });
}

}  // namespace Tarnwick::Spades
