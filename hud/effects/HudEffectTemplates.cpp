/*
 * Builds the object trees for the score widgets, the score ticker, the lightning effects and the
 * played-cards tracker in code. Register ties every builder but the played-cards toggle's to a
 * template id. Each builder adds children and components to the root it is given, and where there
 * is a controller it fills that controller's fields with the parts it needs. Positions are offsets
 * from the parent's centre with y upward, except in the tracker panel, which is laid out from its
 * lower-left corner.
 */
#include "hud/effects/HudEffectTemplates.h"
#include "ui/templates/TemplateParts.h"

#include <string>

#include "rules/cards/Card.h"
#include "hud/effects/TotalScoreInfoPopup.h"
#include "hud/effects/TotalScoreInfoWidgetController.h"
#include "hud/effects/TotalScoreWidgetController.h"
#include "hud/tracker/PreviouslyPlayedCardsButton.h"
#include "hud/tracker/PreviouslyPlayedCardsCardComponent.h"
#include "hud/tracker/PreviouslyPlayedCardsToggle.h"
#include "hud/tracker/PreviouslyPlayedCardsWidget.h"
#include "runtime/effects/LightningBolt.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"
#include "ui/transitions/UITransitionSlide.h"
#include "ui/widgets/WidgetTemplates.h"
#include "ui/widgets/switches/SwitchToggle.h"

namespace Tarnwick::Spades {

namespace {

using TemplateParts::Child;

using TemplateParts::Label;

// Shapes here let touches through unless they are a button's face.
Runtime::Image& Rounded(Runtime::GameObject& object, float radius, Runtime::Color color, bool raycast = false) {
    auto& image = TemplateParts::Rounded(object, radius, color);
    image.SetRaycastTarget(raycast);
    return image;
}

Runtime::Color WithAlpha(Runtime::Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }

// A team's number on a pill of its colour: white on the team colours reads at any size the widget has.
Runtime::Text& TeamPill(Runtime::GameObject& parent, const char* name, float x, float width, Runtime::Color colour) {
    // The pill is 24 shorter than the widget, which leaves 12 above and below. The text is 12
    // narrower than the pill, and auto-sizing shrinks it from 56 to no less than 30 for long
    // scores.
    auto& pill = Child(parent, name, {x, 0}, {width, HudEffectTemplates::TotalScoreHeight - 24});
    Rounded(pill, 18, colour);
    auto& text = Label(Child(pill, "Score", {0, 0}, {width - 12, HudEffectTemplates::TotalScoreHeight - 24}), 56,
                       true, UiPalette::TextLight);
    text.SetAutoSize(true);
    text.SetFontSizeMin(30);
    text.SetFontSizeMax(56);
    text.SetText("0");
    return text;
}

const char* SuitGlyph(Suit suit) {
    switch (suit) {
        case Suit::Diamond: return "\u2666";
        case Suit::Club: return "\u2663";
        case Suit::Heart: return "\u2665";
        case Suit::Spade: return "\u2660";
    }
    return "?";
}

// Called with 2 to 14, the ace being high: 11 to 14 become letters and the rest stay numbers, so
// 10 gives two characters.
std::string RankGlyph(std::int32_t rank) {
    switch (rank) {
        case 11: return "J";
        case 12: return "Q";
        case 13: return "K";
        case 14: return "A";
        default: return std::to_string(rank);
    }
}

}  // namespace

// Each pair of variants shares one builder, with the lambda fixing the flag. The other lambdas
// drop the reference a builder returns, while the void builders are passed as they are.
void HudEffectTemplates::Register(Runtime::TemplateRegistry& registry) {
    registry.Register(TotalScoreBasicId, [](Runtime::GameObject& root) { BuildTotalScoreWidget(root, false); });
    registry.Register(TotalScoreWithArrowId, [](Runtime::GameObject& root) { BuildTotalScoreWidget(root, true); });
    registry.Register(TotalScoreInfoId, [](Runtime::GameObject& root) { BuildTotalScoreInfo(root); });
    registry.Register(TotalScoreInfoPopupId, [](Runtime::GameObject& root) { BuildTotalScoreInfoPopup(root); });
    registry.Register(IncrementScoreTickerId, &BuildIncrementScoreTicker);
    registry.Register(LightningBoltId, [](Runtime::GameObject& root) { BuildLightningBolt(root, false); });
    registry.Register(LightningBoltBorderId, [](Runtime::GameObject& root) { BuildLightningBolt(root, true); });
    registry.Register(LightningSparksId, &BuildLightningSparks);
    registry.Register(PreviouslyPlayedCardsId, [](Runtime::GameObject& root) { BuildPreviouslyPlayedCards(root); });
}

// Total score ------------------------------------------------------------------------------------------

TotalScoreWidgetController& HudEffectTemplates::BuildTotalScoreWidget(Runtime::GameObject& root, bool withArrow) {
    root.GetTransform().SetSizeDelta({TotalScoreWidth, TotalScoreHeight});
    auto& face = Child(root, "Face", {0, 0}, {TotalScoreWidth, TotalScoreHeight});
    auto& background = Rounded(face, 28, WithAlpha(UiPalette::PanelDark, 0.92f), true);
    auto& button = root.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&background);
    // The 36 is three gaps of 12: one outside each pill and one between them. With a width of 300,
    // for instance, each pill is 132 wide, its centre is 72 from the middle and it spans 6 to 138
    // of the 150 on its side.
    const float pillWidth = (TotalScoreWidth - 36) / 2;
    auto& player = TeamPill(face, "PlayerTotal", -(pillWidth / 2 + 6), pillWidth, UiPalette::TeamBlue);
    auto& opponent = TeamPill(face, "OpponentTotal", pillWidth / 2 + 6, pillWidth, UiPalette::TeamRed);

    auto& widget = root.AddComponent<TotalScoreWidgetController>();
    widget.playerTotalScoreText = player;
    widget.opponentTotalScoreText = opponent;
    widget.tappableButton = button;
    // Without the arrow, widgetArrow is not set here. The tab is 44 tall and centred 12 below the
    // face's bottom edge, so its top 10 overlap the face and 34 hang below it.
    if (withArrow) {
        // A tab under the widget whose chevron turns over while the panel is open.
        auto& tab = Child(face, "ArrowTab", {0, -TotalScoreHeight / 2 - 12}, {72, 44});
        Rounded(tab, 16, WithAlpha(UiPalette::PanelDark, 0.92f));
        auto& arrow = Child(tab, "Arrow", {0, -2}, {44, 40});
        Label(arrow, 30, true, UiPalette::Accent).SetText("\u25BC");
        widget.widgetArrow = arrow;
    }
    return widget;
}

TotalScoreInfoWidgetController& HudEffectTemplates::BuildTotalScoreInfo(Runtime::GameObject& root) {
    root.GetTransform().SetSizeDelta({InfoWidth, InfoHeight});
    Rounded(root, UiPalette::PanelRadius, UiPalette::PanelLight);
    const float top = InfoHeight / 2;
    auto& header = Label(Child(root, "Header", {0, top - 62}, {InfoWidth - 80, 80}), 52, true, UiPalette::TextDark);

    const auto scoreRow = [&root](const char* name, float x, Runtime::Color colour) -> Runtime::Text& {
        auto& pill = Child(root, name, {x, 12}, {260, 104});
        Rounded(pill, 24, colour);
        auto& text = Label(Child(pill, "Score", {0, 0}, {240, 104}), 56, true, UiPalette::TextLight);
        text.SetAutoSize(true);
        text.SetFontSizeMin(32);
        text.SetFontSizeMax(56);
        return text;
    };
    // Pills 260 wide, centred 145 either side of the middle, span 15 to 275 and leave a gap of 30
    // between them.
    auto& player = scoreRow("PlayerScore", -145, UiPalette::TeamBlue);
    auto& opponent = scoreRow("OpponentScore", 145, UiPalette::TeamRed);

    auto& reach = Label(Child(root, "ReachScore", {0, -top + 78}, {InfoWidth - 60, 90}), UiPalette::BodySize, false,
                        UiPalette::TextDark);
    reach.SetRichText(true);
    reach.SetWordWrapping(true);

    auto& panel = root.AddComponent<TotalScoreInfoWidgetController>();
    panel.widgetRectTransform = root;
    panel.headerText = header;
    panel.playerScoreText = player;
    panel.opponentScoreText = opponent;
    panel.reachScoreText = reach;
    // The accent gold is too light on the light panel: its darker amber keeps the target readable.
    panel.totalScoreColor = Runtime::Color::FromRgba8(0xB2, 0x6A, 0x00);
    return panel;
}

TotalScoreInfoPopup& HudEffectTemplates::BuildTotalScoreInfoPopup(Runtime::GameObject& root) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);

    // From the centre, y runs from 310 down to -310. The header covers 280 to 180, the scores 105
    // to -25, the footer -95 to -185 and the close button -190 to -290. Footer and button are just
    // 5 apart, so a change to one height or offset needs the others checked.
    constexpr float width = 820, height = 620;
    auto& panel = Child(root, "Panel", {0, 0}, {width, height});
    Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelLight);
    auto& header =
        Label(Child(panel, "Header", {0, height / 2 - 80}, {width - 120, 100}), UiPalette::TitleSize, true,
              UiPalette::TextDark);
    const auto score = [&panel](const char* name, float x, Runtime::Color colour) -> Runtime::Text& {
        auto& pill = Child(panel, name, {x, 40}, {320, 130});
        Rounded(pill, 28, colour);
        auto& text = Label(Child(pill, "Score", {0, 0}, {300, 130}), UiPalette::BigNumberSize, true,
                           UiPalette::TextLight);
        text.SetAutoSize(true);
        text.SetFontSizeMin(40);
        text.SetFontSizeMax(UiPalette::BigNumberSize);
        return text;
    };
    auto& player = score("PlayerScore", -180, UiPalette::TeamBlue);
    auto& opponent = score("OpponentScore", 180, UiPalette::TeamRed);
    auto& footer = Label(Child(panel, "Footer", {0, -height / 2 + 170}, {width - 100, 90}), UiPalette::BodySize,
                         false, UiPalette::TextDark);
    footer.SetWordWrapping(true);

    auto& close = Child(panel, "CloseButton", {0, -height / 2 + 70}, {300, 100});
    auto& closeImage = Rounded(close, UiPalette::ButtonRadius, UiPalette::Accent, true);
    auto& closeButton = close.AddComponent<Runtime::Button>();
    closeButton.SetTargetGraphic(&closeImage);
    Label(Child(close, "Title", {0, 0}, {280, 100}), UiPalette::ButtonSize, true, UiPalette::TextDark)
        .SetText(LocalizationManager::Localize("Close"));

    auto& popup = root.AddComponent<TotalScoreInfoPopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);
    popup.headerText = header;
    popup.playerScoreText = player;
    popup.opponentScoreText = opponent;
    popup.footerText = footer;
    popup.closeButton = closeButton;
    return popup;
}

// Score ticker and lightning --------------------------------------------------------------------------

void HudEffectTemplates::BuildIncrementScoreTicker(Runtime::GameObject& root) {
    root.GetTransform().SetSizeDelta({140, 70});
    auto& group = root.AddComponent<Runtime::CanvasGroup>();
    // Set on the group, this lets touches through the ticker and its children at once, so a tap on
    // the points reaches what lies under them.
    group.SetBlocksRaycasts(false);
    auto& text = Label(Child(root, "Points", {0, 0}, {140, 70}), 48, true, UiPalette::Accent);
    text.SetText("0");
}

// The two kinds differ in lifetime, fade, thickness and in setting either displacement or forks:
// the border bolt is thinner (5 against 12) and lasts twice as long (1.2 against 0.6).
void HudEffectTemplates::BuildLightningBolt(Runtime::GameObject& root, bool border) {
    auto& bolt = root.AddComponent<Runtime::LightningBolt>();
    bolt.SetStrikeOnAwake(false);
    bolt.SetRaycastTarget(false);
    bolt.SetColor(Runtime::Color(1, 0.96f, 0.75f, 1));
    bolt.SetGlowColor(WithAlpha(UiPalette::Accent, 0.5f));
    if (border) {
        bolt.SetLifetime(1.2f);
        bolt.SetFadeOut(0.3f);
        bolt.SetThickness(5);
        bolt.SetDisplacement(0.06f);
    } else {
        bolt.SetLifetime(0.6f);
        bolt.SetFadeOut(0.2f);
        bolt.SetThickness(12);
        bolt.SetForks(2);
    }
    // A bolt is made for one strike: it goes once it has faded.
    Runtime::Ref<Runtime::GameObject> self(root);
    // The handler captures a Ref and not root, because the object may already be destroyed when
    // the strike ends; Get then gives null and nothing is done.
    bolt.OnFinished().Subscribe(bolt, [self] {
        if (auto* object = self.Get()) Runtime::Destroy(*object);
    });
}

void HudEffectTemplates::BuildLightningSparks(Runtime::GameObject& root) {
    root.GetTransform().SetSizeDelta({40, 40});
    auto& sparks = root.AddComponent<Runtime::ParticleSystem>();
    sparks.SetLooping(false);
    sparks.SetDuration(0.5f);
    // A rate of 0 leaves the burst as the only source of sparks, and with looping off it is not
    // repeated.
    sparks.SetRateOverTime(0);
    sparks.AddBurst({0, 24, 1, 0.1f});
    sparks.SetStartLifetime({0.3f, 0.7f});
    sparks.SetStartSpeed({200, 480});
    sparks.SetStartSize({6, 14});
    sparks.SetStartColor(Runtime::Color(1, 0.9f, 0.5f, 1));
    sparks.SetGravity({0, -600});
    sparks.SetMaxParticles(40);
    sparks.SetRaycastTarget(false);
}

// Played-cards tracker ---------------------------------------------------------------------------------

PreviouslyPlayedCardsButton& HudEffectTemplates::BuildPreviouslyPlayedCards(Runtime::GameObject& root) {
    root.GetTransform().SetSizeDelta({TrackerButtonSize, TrackerButtonSize});
    auto& face = Rounded(root, UiPalette::ButtonRadius, WithAlpha(UiPalette::PanelDark, 0.92f), true);
    auto& button = root.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&face);
    auto& icon = Label(Child(root, "Icon", {0, 0}, {TrackerButtonSize, TrackerButtonSize}), 44, true,
                       UiPalette::TextLight);
    // Needed for the colour tags, which tint the heart and the diamond; without it they would show
    // as text. The line break makes a block of two by two.
    icon.SetRichText(true);
    icon.SetText("\u2660<color=#E53935>\u2665</color>\n<color=#E53935>\u2666</color>\u2663");
    // The table slides the button off and on with its bars.
    root.AddComponent<UITransitionSlide>().slideDirection = UITransitionSlide::SlideDirection::Left;

    // The panel opens above the button, from its left edge, on a layer over the cards.
    const float width = 13 * TrackerCellWidth + 140;
    // Four rows with 20 above and below. The width holds 13 rank columns plus 112 on the left for
    // the suit and 28 on the right.
    const float height = 4 * TrackerRowHeight + 40;
    auto& panelObject = Child(root, "PlayedCardsPanel", {0, 0}, {width, height});
    auto& panelTransform = panelObject.GetTransform();
    // With the pivot in the lower-left corner, the position set next places that corner: at the
    // button's left edge and 20 above its top.
    panelTransform.SetPivot({0, 0});
    panelTransform.SetAnchoredPosition({-TrackerButtonSize / 2, TrackerButtonSize / 2 + 20});
    auto& canvas = panelObject.AddComponent<Runtime::Canvas>();
    // The sorting layer of a nested canvas counts only while it overrides sorting; otherwise it
    // draws in its parent's order.
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName("TableTopBar");
    Rounded(panelObject, UiPalette::PanelRadius, UiPalette::PanelLight, true);
    auto& group = panelObject.AddComponent<Runtime::CanvasGroup>();
    auto& panel = panelObject.AddComponent<PreviouslyPlayedCardsWidget>();
    panel.canvasGroup = group;

    // Black and red suits alternate, so the striped odd rows are the red ones, hearts and
    // diamonds.
    constexpr Suit suits[] = {Suit::Spade, Suit::Heart, Suit::Club, Suit::Diamond};
    for (int row = 0; row < 4; ++row) {
        const Suit suit = suits[row];
        const bool red = suit == Suit::Heart || suit == Suit::Diamond;
        const Runtime::Color ink = red ? UiPalette::SuitRed : UiPalette::SuitBlack;
        // y counts up from the bottom while rows count down from the top, and the 0.5 gives the
        // row's middle. With rows 60 tall, say, the height is 280 and the four centres are 230,
        // 170, 110 and 50.
        const float y = height - 20 - TrackerRowHeight * (row + 0.5f);
        if (row % 2 == 1) {
            // The stripe is added before the suit and the cells of its row, so that they draw over
            // it.
            auto& stripe = Child(panelObject, "Stripe" + std::to_string(row), {width / 2, y}, {width - 24, TrackerRowHeight});
            Rounded(stripe, 12, Runtime::Color(0, 0, 0, 0.05f));
        }
        Label(Child(panelObject, std::string("Suit") + Card::SuitLetter(suit), {56, y}, {80, TrackerRowHeight}), 52,
              true, ink)
            .SetText(SuitGlyph(suit));
        for (int rank = 2; rank <= 14; ++rank) {
            const Card card(rank, suit);
            // Rank 2 takes the first column and the ace the thirteenth. With cells 50 wide, say,
            // the 2 is centred at 137 and the ace at 737, in a panel 790 wide.
            const float x = 112 + TrackerCellWidth * (rank - 2 + 0.5f);
            auto& cell = Child(panelObject, card.ToString(), {x, y}, {TrackerCellWidth, TrackerRowHeight});
            auto& text = Label(cell, 40, true, ink);
            text.SetText(RankGlyph(rank));
            auto& component = cell.AddComponent<PreviouslyPlayedCardsCardComponent>();
            component.cardTextBox = text;
            component.unplayedColor = ink;
            component.playedColor = Runtime::Color(0.74f, 0.74f, 0.74f, 1);
            // The order is by suit row, then rank, so a card sits at row * 13 + rank - 2: the ace
            // of hearts (row 1) at 25, with 52 entries in all.
            panel.cardComponents.emplace_back(component);
        }
    }
    // Children of the panel are placed from its lower-left corner.
    for (Runtime::GameObject* child : panelObject.Children()) {
        // This has to come after all rows are built, since it changes only children that exist by
        // now. The positions above count from that corner, so with centre anchors everything would
        // sit half a panel too far right and up.
        child->GetTransform().SetAnchors({0, 0}, {0, 0});
    }

    auto& tracker = root.AddComponent<PreviouslyPlayedCardsButton>();
    tracker.previousCardsWidgetTransform = panelObject;
    tracker.previousCardsWidget = panel;
    tracker.playedCardsButton = button;
    return tracker;
}

PreviouslyPlayedCardsToggle& HudEffectTemplates::BuildPreviouslyPlayedCardsToggle(Runtime::GameObject& root) {
    // The switch is built first, so that the toggle component joins an object that already has its
    // parts.
    WidgetTemplates::BuildSwitchToggle(root);
    return root.AddComponent<PreviouslyPlayedCardsToggle>();
}

}  // namespace Tarnwick::Spades
