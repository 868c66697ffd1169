/*
 * Builds the object trees for the deal at the table: the two scoreboards, the manager with its
 * markers, and the bid popup. Each builder first creates the visual parts, then adds the component
 * that drives them and hands it Refs to those parts, so the component never searches for children
 * by name. The scoreboards are reached through the registry under the ids the manager asks for,
 * while the manager and the popup are built by direct calls. Scoreboards and popup share
 * StampSprites, which supplies stamp shapes when the pictures are missing.
 */
#include "dailydeal/table/DailyDealTableTemplates.h"

#include <memory>
#include <string>

#include "dailydeal/DailyDealPictures.h"
#include "dailydeal/table/DailyDealPopup.h"
#include "dailydeal/table/DailyDealScoreBoardWidget.h"
#include "dailydeal/table/DailyDealScoreboardManager.h"
#include "hud/widgets/TableHud.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectMask.h"
#include "runtime/ui/Text.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/audio/GenericButtonAudio.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "ui/themes/ThemeIdentifiers.h"

namespace Tarnwick::Spades::DailyDealTableTemplates {

namespace {

using Runtime::Color;
using Runtime::GameObject;
using TemplateParts::Child;
using TemplateParts::FittedLabel;
using TemplateParts::Label;
using TemplateParts::Rounded;
using TemplateParts::TopChild;

constexpr float PanelWidth = 720;
constexpr float PanelHeight = 800;
// Above the hand and the player's seat, between the side seats, clear of the settings button.
constexpr float PanelY = 130;
// Each size serves both as the stamp's box and as the diameter of the substitute circle, so the
// substitutes fill the same place as the pictures.
constexpr float StampSize = 200;
constexpr float BoardStampSize = 88;

// The stamps as drawn, or, while their pictures are missing, the rings the start-stamp announcement
// flies: an open ring for a past day's deal, a full disc for today's.
struct Stamps {
    std::shared_ptr<const Runtime::Sprite> regular;
    std::shared_ptr<const Runtime::Sprite> jeweled;
    // White leaves a drawn stamp in its own colours; the plain substitute shapes take the accent
    // colour from here.
    Color tint = Color::White();
};

Stamps StampSprites(float size) {
    Stamps stamps{DailyDealPictures::Stamp(false), DailyDealPictures::Stamp(true)};
    // One missing picture replaces both, so a drawn stamp is never paired with a plain ring and a
    // single tint suits either sprite. The ring's line is 8% of its size, about 7 for the board's
    // 88 and 16 for the popup's 200.
    if (!stamps.regular || !stamps.jeweled) {
        stamps.regular = Runtime::ShapeTextures::Circle(size, size * 0.08f);
        stamps.jeweled = Runtime::ShapeTextures::Circle(size);
        stamps.tint = UiPalette::Accent;
    }
    return stamps;
}

ThemeSystem::ThemeIdentifierPtr Identifier(std::string_view name) { return ThemeSystem::ThemeIdentifierSO::Named(name); }

}  // namespace

void Register(Runtime::TemplateRegistry& registry) {
    // Both ids lead to the same builder; the flag picks the team's colour and which texts the
    // board carries.
    registry.Register(DailyDealScoreboardManager::PlayerScoreBoardId,
                      [](GameObject& root) { BuildScoreBoard(root, true); });
    registry.Register(DailyDealScoreboardManager::OpponentScoreBoardId,
                      [](GameObject& root) { BuildScoreBoard(root, false); });
}

DailyDealScoreBoardWidget& BuildScoreBoard(GameObject& root, bool isPlayerTeam) {
    root.GetTransform().SetSizeDelta({BoardWidth, BoardHeight});
    // The part that pulses and takes the tap: the whole board.
    auto& face = GameObject::Create("Board", &root);
    face.GetTransform().StretchToParent();
    // This colour is the board's look until the widget paints it from the theme identifiers set
    // further down.
    auto& background = Rounded(face, UiPalette::ButtonRadius, isPlayerTeam ? UiPalette::TeamBlue : UiPalette::TeamRed);
    // The background takes the taps for the whole board; the shine and the stamp above it have
    // their raycasts turned off so they don't get in the way.
    background.SetRaycastTarget(true);
    face.AddComponent<Runtime::RectMask>();
    auto& button = face.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&background);
    GenericButtonAudio::BindTo(button);

    // The shine sweeps across under the texts, clipped by the board; narrow enough to lie wholly
    // outside it at either end of its sweep.
    auto& shine = Child(face, "Shiner", {DailyDealScoreBoardWidget::ShinerStartX, 0}, {40, BoardHeight + 20});
    // The extra 20 of height pays for the tilt: at 12 degrees the strip's lower top corner is
    // still about 69 above the middle, past the board's half height of 65, so no gap shows at the
    // edges.
    shine.GetTransform().SetLocalEulerAngles({0, 0, 12});
    auto& shineImage = shine.AddComponent<Runtime::Image>();
    shineImage.SetColor(Color(1, 1, 1, 0.35f));
    shineImage.SetRaycastTarget(false);

    auto& caption = FittedLabel(TopChild(face, "Caption", 0, 28, {BoardWidth - 40, 44}), UiPalette::LabelSize, 24, true,
                                UiPalette::TextLight);

    // The score line, centred until the stamp lands on its left.
    auto& line = Label(Child(face, "DailyDealText", {0, -20}, {BoardWidth - 140, 80}), 60, true, UiPalette::TextLight);
    // The score has to stay on one line: a long one such as "10 / 13" shrinks from 60 towards 36
    // instead of wrapping.
    line.SetWordWrapping(false);
    line.SetAutoSize(true);
    line.SetFontSizeMin(36);
    line.SetFontSizeMax(60);
    auto& sparkles = TemplateParts::SparkBurst(line.GetGameObject(), "Sparkles", UiPalette::Accent, 14,
                                               {.lifetime = {0.3f, 0.6f}, .speed = {60, 160}, .size = {5, 11}});

    const Stamps stamps = StampSprites(BoardStampSize);
    // The centre is at x = -200 + 40 + 44 = -116, which leaves 40 between the stamp and the
    // board's left edge. The stamp covers -160 to -72 and the text box starts at -130, so the two
    // overlap until the text moves right.
    auto& stamp = Child(face, "DailyStamp", {-BoardWidth / 2 + 40 + BoardStampSize / 2, -20}, {BoardStampSize, BoardStampSize});
    auto& stampImage = stamp.AddComponent<Runtime::Image>();
    stampImage.SetColor(stamps.tint);
    stampImage.SetRaycastTarget(false);
    stampImage.SetPreserveAspect(true);
    // The stamp starts hidden and without a sprite; the widget holds both sprites and the Ref to
    // this image.
    stamp.SetActive(false);

    auto& widget = root.AddComponent<DailyDealScoreBoardWidget>();
    widget.playerBackground = Identifier(ThemeSystem::ThemeIdentifiers::ColorTeamBlue);
    widget.opponentBackground = Identifier(ThemeSystem::ThemeIdentifiers::ColorTeamRed);
    widget.bidMetBackground = Identifier(ThemeSystem::ThemeIdentifiers::ColorSuccess);
    // The pulse scales the inner face while the manager slides the root, so the two tweens work on
    // different transforms.
    widget.widgetTransform = RectRef(&face.GetTransform());
    widget.widgetBackground = Runtime::Ref<Runtime::Image>(&background);
    widget.dailyDealText = Runtime::Ref<Runtime::Text>(&line);
    widget.dailyStampTransform = RectRef(&stamp.GetTransform());
    widget.dailyStampImage = Runtime::Ref<Runtime::Image>(&stampImage);
    widget.regularStampImage = stamps.regular;
    widget.jeweledStampImage = stamps.jeweled;
    widget.shinerImage = RectRef(&shine.GetTransform());
    widget.sparkles = Runtime::Ref<Runtime::ParticleSystem>(&sparkles);
    if (isPlayerTeam) {
        // The player team's score line is left out of the fixed texts, because writing those again
        // on a language change would overwrite "tricks / bid".
        widget.fixedTexts.push_back({Runtime::Ref<Runtime::Text>(&caption), "results_playerTeam"});
    } else {
        // The opponents' board carries only their name: the deal counts the player team's tricks.
        caption.GetGameObject().SetActive(false);
        // Here the score line itself carries the team name. With the caption hidden it moves up to
        // the middle and widens from 260 to 360, and its largest size drops to 44 to suit a name.
        widget.fixedTexts.push_back({Runtime::Ref<Runtime::Text>(&line), "results_opponentTeam"});
        line.SetFontSizeMax(44);
        line.GetTransform().SetAnchoredPosition({0, 0});
        line.GetTransform().SetSizeDelta({BoardWidth - 40, 80});
    }
    DailyDealScoreBoardWidget* board = &widget;
    button.OnClick().Subscribe(widget, [board] { board->HandleButtonClick(); });
    return widget;
}

DailyDealScoreboardManager& BuildScoreboardManager(GameObject& column) {
    auto& manager = column.AddComponent<DailyDealScoreboardManager>();
    // Either picture may be null; DressTable then leaves that part of the table as it is.
    manager.dailyDealTableSprite = DailyDealPictures::Get(DailyDealPictures::Picture::DealTable);
    manager.dailyDealTableLogo = DailyDealPictures::Get(DailyDealPictures::Picture::DealTableLogo);
    // The boards get the same parent as the markers below. SlideTo copies a marker's local x to a
    // board, which is right only while they share one.
    manager.targetScoreboardParent = Runtime::Ref<GameObject>(&column);
    // On screen where the team panels stand, the player's team on the left; off screen a board's width
    // past the column's edges, where the side bars of a wide window hide them too.
    const float outsideX = 540 + BoardWidth;
    const auto marker = [&column](const char* name, bool player, float x) {
        const TableHud::Place place = TableHud::TeamWidgetPlace(player);
        // TopChild counts downwards from the top edge while the team panel's offset counts
        // upwards, hence the minus sign. Both markers of a team take the same height, which is why
        // a slide along x is enough.
        auto& object = TopChild(column, name, x, -place.offset.y, {BoardWidth, BoardHeight});
        return RectRef(&object.GetTransform());
    };
    manager.visiblePlayerMarker = marker("VisiblePlayerMarker", true, TableHud::TeamWidgetPlace(true).offset.x);
    manager.visibleOpponentMarker = marker("VisibleOpponentMarker", false, TableHud::TeamWidgetPlace(false).offset.x);
    manager.outsidePlayerMarker = marker("OutsidePlayerMarker", true, -outsideX);
    manager.outsideOpponentMarker = marker("OutsideOpponentMarker", false, outsideX);
    return manager;
}

DailyDealPopup& BuildDailyDealPopup(GameObject& root) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);

    auto& panel = Child(root, "Panel", {0, PanelY}, {PanelWidth, PanelHeight});
    // The panel catches taps itself, so they don't fall through it to the table behind.
    Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelDark).SetRaycastTarget(true);

    auto& date = FittedLabel(TopChild(panel, "DateText", 0, 112, {PanelWidth - 120, 90}), UiPalette::TitleSize, 44, true,
                             UiPalette::TextLight);

    const Stamps stamps = StampSprites(StampSize);
    // Heights are centres measured from the panel's top. The date covers 67 to 157, the stamp 162
    // to 362, the caption 370 to 430 and the amount 435 to 585; making one taller means moving
    // those below it.
    auto& stamp = TopChild(panel, "Stamp", 0, 262, {StampSize, StampSize});
    auto& stampImage = stamp.AddComponent<Runtime::Image>();
    // One tint is enough for both stamps, since StampSprites gives either two pictures or two
    // plain shapes.
    stampImage.SetColor(stamps.tint);
    stampImage.SetRaycastTarget(false);
    stampImage.SetPreserveAspect(true);

    auto& caption = FittedLabel(TopChild(panel, "BidTargetLabel", 0, 400, {PanelWidth - 120, 60}), UiPalette::ButtonSize,
                                UiPalette::LabelSize, false, UiPalette::TextLight);
    auto& amount = Label(TopChild(panel, "BidAmountText", 0, 510, {PanelWidth - 120, 150}), 140, true, UiPalette::Accent);
    amount.SetWordWrapping(false);

    // A ribbon across the panel's top edge.
    auto& banner = TopChild(panel, "DifficultyBanner", 0, 0, {520, 96});
    Rounded(banner, UiPalette::ButtonRadius, UiPalette::Failure);
    auto& bannerText = FittedLabel(Child(banner, "Text", {0, 0}, {480, 80}), UiPalette::ButtonSize, UiPalette::LabelSize,
                                   true, UiPalette::TextLight);
    // Hidden as built; the popup gets a Ref to the banner object and can show it.
    banner.SetActive(false);

    // Half the height is taken off because the position is the button's centre; its lower edge
    // ends up 50 above the panel's bottom.
    auto& buttonObject = TopChild(panel, "PlaceBidButton", 0, PanelHeight - 50 - ButtonTemplates::Height / 2,
                                  {520, ButtonTemplates::Height});
    auto& cta = ButtonTemplates::BuildConfirmButton(buttonObject);
    // Set again after the button is built, so that this size holds whatever the builder gave it.
    buttonObject.GetTransform().SetSizeDelta({520, ButtonTemplates::Height});
    if (Runtime::Button* pressed = cta.Button.Get()) GenericButtonAudio::BindTo(*pressed);

    auto& popup = root.AddComponent<DailyDealPopup>();
    popup._ctaButton = cta.Button;
    popup._popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);
    popup._DifficultyBanner = Runtime::Ref<GameObject>(&banner);
    popup._stampImage = Runtime::Ref<Runtime::Image>(&stampImage);
    popup._dateText = Runtime::Ref<Runtime::Text>(&date);
    popup._bidAmountText = Runtime::Ref<Runtime::Text>(&amount);
    // The popup receives both sprites, and the stamp's image has none until one of them is set.
    popup.normalSpade = stamps.regular;
    popup.jeweledSpade = stamps.jeweled;
    popup.fixedTexts = {{Runtime::Ref<Runtime::Text>(&caption), "dailyDealBid_bidTarget"},
                        {Runtime::Ref<Runtime::Text>(&bannerText), "dailyDealBid_difficultyBanner"},
                        {cta.Title, "sliderBidding_placeBid"}};
    root.SetActive(false);
    return popup;
}

}  // namespace Tarnwick::Spades::DailyDealTableTemplates
