/*
 * Builds the table's HUD objects in code: the four seats' avatars, the two team score panels and
 * the green overlay that sweeps across a panel. Register ties a builder to each template id; a
 * builder takes a root object, hangs children and components on it with the small helpers at the
 * top, and then stores references to those parts in the widget component's fields. The order in
 * which siblings are created matters, since later ones are drawn over earlier ones. Parts that
 * resize, shake or pulse sit in a child of the root, so that what must stay still can hang beside
 * them.
 */
#include "hud/widgets/HudWidgetTemplates.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "hud/effects/AvatarHighlightController.h"
#include "hud/widgets/AvatarWidget.h"
#include "hud/widgets/TeamWidget.h"
#include "hud/widgets/TevioPointsScoreVfxController.h"
#include "runtime/effects/EffectSequence.h"
#include "runtime/effects/EffectSequenceBuilder.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectMask.h"
#include "runtime/ui/Shadow.h"
#include "runtime/ui/Text.h"
#include "ui/cosmetics/AvatarImageController.h"
#include "ui/style/UiPalette.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "ui/themes/ThemeIdentifiers.h"

namespace Tarnwick::Spades {

namespace {

using Runtime::Color;
using Runtime::GameObject;
using Runtime::Vector2;

constexpr float IconSize = AvatarWidget::IconSize;
constexpr float PictureSize = 130;
// The diameters come to 130 for the picture, 156 for the ring and 178 for the glow, so the ring's
// outer edge lies 13 units beyond the picture's rim and the glow's 24. The glow is drawn 8 wide,
// which fits the 11 units between those two edges.
constexpr float TurnRingSize = PictureSize + 26;
constexpr float TurnGlowSize = PictureSize + 48;
constexpr float TallyWidth = 150;
constexpr float TallyHeight = 52;
constexpr float TeamRadius = 32;
// Reach of the green overlay past the panel on each side, so its sizes grow by twice this, 4 units
// in width and in height.
constexpr float OverlayBleed = 2;
// Team colours a shade darker for the avatar's face, so the picture reads against its own badge.
constexpr Color BlueFace = Color::FromRgba8(0x15, 0x65, 0xC0);
constexpr Color RedFace = Color::FromRgba8(0xB7, 0x1C, 0x1C);
constexpr Color OpponentBidMetGreen = Color::FromRgba8(0x2E, 0x7D, 0x32);

// Leaves the child's anchors at their defaults, and the callers' offsets count from the parent's
// centre: the bag at half the panel's width less 30 and half its height less 20 lands by the
// top-right corner.
GameObject& Child(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    auto& child = GameObject::Create(name, &parent);
    child.GetTransform().SetAnchoredPosition(position);
    child.GetTransform().SetSizeDelta(size);
    return child;
}

GameObject& Stretched(GameObject& parent, const std::string& name) {
    auto& child = GameObject::Create(name, &parent);
    child.GetTransform().StretchToParent();
    return child;
}

// Turns raycasts off so that decoration does not swallow taps meant for the button beneath it; the
// two backgrounds that carry buttons turn them on again. Pass `sliced` for rounded shapes whose
// rectangle differs in size from the sprite, or their corners are stretched with it.
Runtime::Image& Shape(GameObject& object, std::shared_ptr<const Runtime::Sprite> sprite, Color color,
                      bool sliced = false) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(std::move(sprite));
    if (sliced) image.SetType(Runtime::Image::Type::Sliced);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

Runtime::Text& Label(GameObject& object, const std::string& value, float size, bool bold, Color color) {
    auto& text = object.AddComponent<Runtime::Text>();
    text.SetText(value);
    text.SetFontSize(size);
    text.SetFontStyle(bold ? Runtime::FontStyle::Bold : Runtime::FontStyle::Regular);
    text.SetColor(color);
    text.SetAlignment(Runtime::TextAlignment::Center);
    text.SetWordWrapping(false);
    text.SetRaycastTarget(false);
    return text;
}

ThemeSystem::ThemeIdentifierPtr Identifier(std::string_view name) {
    return ThemeSystem::ThemeIdentifierSO::Named(name);
}

// The seat's default picture: a ringed disc in a deeper team colour with the seat's suit on it.
void BuildPicture(GameObject& picture, std::int32_t seat, AvatarWidgetColor color) {
    static constexpr const char* Suits[] = {"\u2660", "\u2665", "\u2663", "\u2666"};
    Shape(picture, Runtime::ShapeTextures::Circle(PictureSize), color == AvatarWidgetColor::Blue ? BlueFace : RedFace);
    auto& ring = Stretched(picture, "Ring");
    Shape(ring, Runtime::ShapeTextures::Circle(PictureSize, 7), UiPalette::TextLight);
    // The mask keeps the index inside the four suits for whatever seat comes in: seat 2 gives the
    // club, and 5 would wrap round to 1, the heart.
    auto& glyph = Stretched(picture, "Glyph");
    Label(glyph, Suits[seat & 3], 76, true, UiPalette::TextLight);
    // The seat's chosen avatar over the drawn one, which shows while the choice has no picture.
    auto& chosen = Stretched(picture, "ChosenAvatar");
    auto& chosenImage = chosen.AddComponent<Runtime::Image>();
    chosenImage.SetPreserveAspect(true);
    chosenImage.SetRaycastTarget(false);
    auto& follower = chosen.AddComponent<UIHelpers::AvatarImageController>();
    // The seat number is cast straight to the avatar type, so the type's values 0 to 3 must stay
    // in the order of the seats.
    follower.targetAvatarType = static_cast<IAvatarManager::AvatarType>(seat);
    follower.image = Runtime::Ref<Runtime::Image>(&chosenImage);
}

}  // namespace

// The index is the seat number: 0 the player, 1 the left opponent, 2 the partner, 3 the right
// opponent. Reordering the entries would also change the suit and the chosen avatar each seat
// gets, as BuildPicture works from the same number. The array is made on the first call and lives
// until the program ends, so references into it stay valid.
const std::array<HudWidgetTemplates::Seat, 4>& HudWidgetTemplates::Seats() {
    // Clear of the hands and of each other: the player's badge opens rightwards above its hand, the side
    // opponents' upwards above theirs, the partner's rightwards beside its hand.
    static const std::array<Seat, 4> seats{{
        {PlayerAvatarId, AvatarWidgetOrientation::Horizontal, HideDirection::Left, AvatarWidgetColor::Blue,
         {-430, -600}},
        {LeftOpponentAvatarId, AvatarWidgetOrientation::Vertical, HideDirection::Left, AvatarWidgetColor::Red,
         {-450, 410}},
        {PartnerAvatarId, AvatarWidgetOrientation::Horizontal, HideDirection::Right, AvatarWidgetColor::Blue,
         {300, 700}},
        {RightOpponentAvatarId, AvatarWidgetOrientation::Vertical, HideDirection::Right, AvatarWidgetColor::Red,
         {450, 410}},
    }};
    return seats;
}

Vector2 HudWidgetTemplates::TeamWidgetPosition(bool isPlayerWidget) {
    return {isPlayerWidget ? -275.0f : 275.0f, 870};
}

void HudWidgetTemplates::Register(Runtime::TemplateRegistry& registry) {
    // The seat is captured by value because the loop variable is gone once the loop ends; a
    // reference to it would dangle when the template is built later.
    for (std::int32_t seat = 0; seat < 4; ++seat)
        registry.Register(Seats()[static_cast<std::size_t>(seat)].templateId,
                          [seat](GameObject& root) { BuildAvatarWidget(root, seat); });
    registry.Register(PlayerTeamWidgetId, [](GameObject& root) { BuildTeamWidget(root, true); });
    registry.Register(OpponentTeamWidgetId, [](GameObject& root) { BuildTeamWidget(root, false); });
    registry.Register(GreenOverlayId, [](GameObject& root) { BuildGreenOverlay(root, false); });
    registry.Register(GreenOverlayOpponentId, [](GameObject& root) { BuildGreenOverlay(root, true); });
}

// The badge, with the nil icon and the picture in it, is one child of the root, and the tricks tab
// is another. The badge can therefore change size without moving the tab or altering the root's
// own size. A seat outside 0 to 3 throws before the root is touched.
AvatarWidget& HudWidgetTemplates::BuildAvatarWidget(GameObject& root, std::int32_t seat) {
    if (seat < 0 || seat > 3)
        throw std::out_of_range("HudWidgetTemplates::BuildAvatarWidget: seat " + std::to_string(seat) +
                                " is not one of the table's four");
    const Seat& place = Seats()[static_cast<std::size_t>(seat)];
    const bool vertical = place.orientation == AvatarWidgetOrientation::Vertical;
    root.GetTransform().SetSizeDelta({AvatarSize, AvatarSize});

    // The badge grows away from the picture's end: rightwards from the left edge, or upwards from the bottom.
    auto& badge = GameObject::Create("Badge", &root);
    // Anchor and pivot share one edge, which pins that edge to the root's while the size changes.
    // With a centred pivot, 100 units of growth would spread 50 to each side.
    const Vector2 edge = vertical ? Vector2{0.5f, 0} : Vector2{0, 0.5f};
    badge.GetTransform().SetAnchors(edge, edge);
    badge.GetTransform().SetPivot(edge);
    badge.GetTransform().SetSizeDelta({AvatarSize, AvatarSize});
    // A radius of half the closed size makes the closed badge a full disc. Slicing keeps the ends
    // round when one side grows, so the open badge is a capsule and not an ellipse.
    auto& background = Shape(badge, Runtime::ShapeTextures::RoundedRect(AvatarSize / 2),
                             place.color == AvatarWidgetColor::Blue ? UiPalette::TeamBlue : UiPalette::TeamRed, true);
    // Shape turned raycasts off, and the button needs them on its graphic to receive taps. It
    // starts non-interactable all the same, so the click handler subscribed below opens nothing
    // until the button is enabled.
    background.SetRaycastTarget(true);
    auto& button = badge.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&background);
    button.SetInteractable(false);

    // Made before the picture, so the picture covers the icon wherever the two overlap.
    auto& icon = Child(badge, "NilIcon", {0, 0}, {IconSize, IconSize});
    auto& iconImage = Shape(icon, Runtime::ShapeTextures::Circle(IconSize), UiPalette::TextLight);
    // The group fades the disc and its word together, and with raycasts unblocked the unseen icon
    // cannot take taps from the badge behind it.
    auto& iconGroup = icon.AddComponent<Runtime::CanvasGroup>();
    iconGroup.SetAlpha(0);
    iconGroup.SetBlocksRaycasts(false);
    auto& nilText = Stretched(icon, "Text");
    Label(nilText, "NIL", 46, true, UiPalette::Failure);

    auto& picture = Child(badge, "Avatar", {0, 0}, {PictureSize, PictureSize});
    BuildPicture(picture, seat, place.color);
    // Rings outside the picture's own rim: the steady mark of the seat to act, and the glow the
    // player's turn blinks.
    auto& turn = Child(picture, "TurnRing", {0, 0}, {TurnRingSize, TurnRingSize});
    // The accent colour with alpha 0: the ring starts unseen, and raising the alpha alone shows it
    // in its proper hue.
    auto& turnImage = Shape(turn, Runtime::ShapeTextures::Circle(TurnRingSize, 10), Color(UiPalette::Accent.r, UiPalette::Accent.g, UiPalette::Accent.b, 0));
    auto& glow = Child(picture, "TurnGlow", {0, 0}, {TurnGlowSize, TurnGlowSize});
    auto& glowImage = Shape(glow, Runtime::ShapeTextures::Circle(TurnGlowSize, 8), Color(1, 1, 1, 0));
    auto& highlight = glow.AddComponent<AvatarHighlightController>();
    highlight._image = glowImage;
    highlight.turnImage = turnImage;

    // The seat's tricks over its bid, on a dark tab under the picture (above it for the player, whose
    // hand is below); shown once the seat has bid.
    const float tallyY = (seat == 0 ? 1.0f : -1.0f) * (AvatarSize / 2 + 14);
    // The tab's centre lies 14 units outside the root's edge. Half its height is 26, so it
    // overlaps the root by 12 units and stands out by 40.
    auto& tally = Child(root, "TricksBid", {0, tallyY}, {TallyWidth, TallyHeight});
    Shape(tally, Runtime::ShapeTextures::RoundedRect(TallyHeight / 2), UiPalette::PanelDark, true);
    auto& tallyText = Label(Stretched(tally, "Text"), "", UiPalette::LabelSize, true, UiPalette::TextLight);
    tally.SetActive(false);

    // The fields are filled only after the component is added, so this relies on the widget waking
    // later than AddComponent.
    auto& widget = root.AddComponent<AvatarWidget>();
    widget.seatNumber = seat;
    widget.widgetOrientation = place.orientation;
    widget.hideShowDirection = place.hideDirection;
    widget.widgetColor = place.color;
    widget.avatarButton = button;
    widget.widgetBackground = background;
    widget.widgetRectTransform = &badge.GetTransform();
    widget.avatarRectTransform = &picture.GetTransform();
    // The closed size equals the size the badge was built with, which matches the widget's initial
    // state of not being open. Change the two together.
    widget.closedWidth = AvatarSize;
    widget.closedHeight = AvatarSize;
    widget.openedWidth = AvatarOpenedSize;
    widget.openedHeight = AvatarOpenedSize;
    // Each avatar gets both team colours and goes by its widgetColor; the palette colour given to
    // the background above serves until a theme is applied.
    widget.playerBackgroundColor = Identifier(ThemeSystem::ThemeIdentifiers::ColorTeamBlue);
    widget.opponentBackgroundColor = Identifier(ThemeSystem::ThemeIdentifiers::ColorTeamRed);
    // The same plain disc the icon already shows. The word on it is a separate label, so setting
    // this sprite on the image does not lose it.
    widget.nilBid = Runtime::ShapeTextures::Circle(IconSize);
    widget.widgetIcon = &icon.GetTransform();
    widget.widgetIconImage = iconImage;
    widget.widgetIconCanvasGroup = iconGroup;
    widget.moveCurve = std::make_shared<Runtime::AnimationCurve>(Runtime::AnimationCurve::EaseInOut(0, 0, 1, 1));
    widget.tricksBidText = tallyText;
    widget.tricksBidObject = Runtime::Ref<GameObject>(&tally);
    widget.turnHighlight = highlight;
    // The partner's and opponents' avatars open that seat's profile when remote configuration lets them.
    if (seat != 0) {
        // The handler holds a bare pointer, so the subscription must not outlive the widget.
        AvatarWidget* bound = &widget;
        button.OnClick().Subscribe(widget, [bound] { bound->ShowPlayerProfilePopup(); });
    }
    return widget;
}

// The root keeps the canvas group, the shaker and the widget, while all that belongs to the panel
// hangs under the body. Fading the group thus takes the floating score along, but shaking or
// pulsing the body leaves it alone.
TeamWidget& HudWidgetTemplates::BuildTeamWidget(GameObject& root, bool isPlayerWidget) {
    root.GetTransform().SetSizeDelta({TeamWidgetWidth, TeamWidgetHeight});
    auto& group = root.AddComponent<Runtime::CanvasGroup>();

    // The body pulses when a score change floats in; the floating number itself stays outside it.
    auto& body = Stretched(root, "Body");
    auto& backgroundObject = Stretched(body, "Background");
    auto& background = Shape(backgroundObject, Runtime::ShapeTextures::RoundedRect(TeamRadius),
                             isPlayerWidget ? UiPalette::TeamBlue : UiPalette::TeamRed, true);
    background.SetRaycastTarget(true);
    auto& button = backgroundObject.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&background);
    button.SetInteractable(false);

    // Created between the background and the texts, so an overlay placed here hides the panel's
    // colour but not the numbers.
    auto& overlays = Stretched(body, "OverlayParent");

    auto& trickBidObject = Child(body, "TrickBid", {-85, -2}, {270, 120});
    auto& trickBid = Label(trickBidObject, "0 <size=52><voffset=6px>/</voffset></size> 0", 64, true,
                           UiPalette::TextLight);
    // Without rich text the size and offset tags around the slash would be shown as characters.
    trickBid.SetRichText(true);
    // Longer bid-met texts (and other languages) shrink to the panel rather than run out of it.
    trickBid.SetAutoSize(true);
    trickBid.SetFontSizeMin(30);
    auto& penaltyObject = Child(body, "BidPenalty", {150, -2}, {160, 110});
    auto& penalty = Label(penaltyObject, "+0", 52, false, UiPalette::TextLight);
    // The divider belongs to the round's texts: it goes with them while the bidding shows the total.
    auto& divider = Child(penaltyObject, "Divider", {-85, 2}, {4, 96});
    Shape(divider, Runtime::ShapeTextures::RoundedRect(2), Color(1, 1, 1, 0.35f), true);
    penalty.SetAutoSize(true);
    penalty.SetFontSizeMin(30);
    auto& biddingObject = Child(body, "Bidding", {0, -2}, {TeamWidgetWidth - 40, 120});
    auto& bidding = Label(biddingObject, "---", 64, true, UiPalette::TextLight);
    bidding.SetAutoSize(true);
    bidding.SetFontSizeMin(36);
    bidding.SetFontSizeMax(64);
    // This label covers the area of both round texts, so it must not be shown along with them; the
    // template starts with the round's texts.
    biddingObject.SetActive(false);

    // The bag pops up in the top-right corner when the team takes an overtrick.
    auto& bagObject = Child(body, "Bag", {TeamWidgetWidth / 2 - 30, TeamWidgetHeight / 2 - 20}, {64, 64});
    auto& bag = Shape(bagObject, Runtime::ShapeTextures::Circle(64), UiPalette::Accent);
    auto& bagGroup = bagObject.AddComponent<Runtime::CanvasGroup>();
    bagGroup.SetAlpha(0);
    bagGroup.SetBlocksRaycasts(false);
    Label(Stretched(bagObject, "Text"), "+1", UiPalette::LabelSize, true, UiPalette::TextDark);
    auto& bagPlayer = bagObject.AddComponent<Runtime::EffectSequence>();
    {
        // The steps run long after this function has returned, so they capture pointers to the
        // components by value. Those belong to the same bag object as the sequence that uses them.
        Runtime::CanvasGroup* fading = &bagGroup;
        Runtime::RectTransform* popping = &bagObject.GetTransform();
        Runtime::EffectSequenceBuilder steps;
        // One after another the steps take 0.15 + 0.5 + 1 + 0.25 = 1.9 seconds, and they end at
        // alpha 0, where they began, so the sequence can be played again.
        steps.Animate([fading] { return Runtime::Tweens::Fade(*fading, 1, 0.15); })
            .Animate([popping] {
                return Runtime::Tweens::PunchScale(*popping, {0.45f, 0.45f, 0.45f}, 0.5);
            })
            .Wait(1.0)
            .Animate([fading] { return Runtime::Tweens::Fade(*fading, 0, 0.25); });
        bagPlayer.Initialize(steps);
    }

    // The broken-nil mark sits on the widget's top-left corner, hidden at scale 0.
    auto& corner = Child(body, "NilBustIcon", {-TeamWidgetWidth / 2 + 22, TeamWidgetHeight / 2 - 18}, {96, 96});
    Shape(corner, Runtime::ShapeTextures::Circle(96), UiPalette::Failure);
    Shape(Stretched(corner, "Ring"), Runtime::ShapeTextures::Circle(96, 6), UiPalette::TextLight);
    Label(Stretched(corner, "Text"), "NIL", 34, true, UiPalette::TextLight);
    corner.GetTransform().SetLocalScale({0, 0, 0});

    // The floating score change: it appears below the widget and rises into it.
    auto& vfxObject = Stretched(root, "ScoreVfx");
    // Start and End are empty markers of which only the transforms are used. The text is built at
    // Start's height of -150 and has 110 units to rise to End at -40.
    auto& start = Child(vfxObject, "Start", {0, -150}, {10, 10});
    auto& end = Child(vfxObject, "End", {0, -40}, {10, 10});
    auto& vfxTextObject = Child(vfxObject, "ScoreText", {0, -150}, {320, 110});
    auto& vfxText = Label(vfxTextObject, "", 80, true, UiPalette::TextLight);
    // A dark edge keeps the number readable over the felt and over either panel.
    auto& vfxShadow = vfxTextObject.AddComponent<Runtime::Shadow>();
    vfxShadow.SetOffset({3, -4});
    vfxShadow.SetColor(Color(0, 0, 0, 0.55f));
    auto& vfxGroup = vfxTextObject.AddComponent<Runtime::CanvasGroup>();
    vfxGroup.SetAlpha(0);
    vfxGroup.SetBlocksRaycasts(false);
    auto& vfx = vfxObject.AddComponent<TevioPointsScoreVfxController>();
    vfx.text = vfxText;
    vfx.textCanvasGroup = vfxGroup;
    vfx.attentionRect = &body.GetTransform();
    const Color lightGreen = Color::FromRgba8(0xB9, 0xF6, 0xCA);
    const Color lightRed = Color::FromRgba8(0xFF, 0x8A, 0x80);
    vfx.positiveGradient = {UiPalette::TextLight, UiPalette::TextLight, lightGreen, lightGreen};
    vfx.negativeGradient = {UiPalette::TextLight, UiPalette::TextLight, lightRed, lightRed};
    vfx.startPositionRef = &start.GetTransform();
    vfx.endPositionRef = &end.GetTransform();
    vfx.moveAnimationCurve =
        std::make_shared<Runtime::AnimationCurve>(Runtime::AnimationCurve::EaseInOut(0, 0, 1, 1));

    auto& shaker = root.AddComponent<Runtime::EffectSequence>();
    {
        Runtime::EffectSequenceBuilder steps;
        // Shakes sideways only, and moves the body so that the root keeps the place it was given
        // on the table.
        steps.ShakePosition(body.GetTransform(), 0.4, {14, 0, 0});
        shaker.Initialize(steps);
    }

    auto& widget = root.AddComponent<TeamWidget>();
    widget.isPlayerWidget = isPlayerWidget;
    widget.bidPenaltyText = penalty;
    widget.trickBidText = trickBid;
    widget.biddingText = bidding;
    widget.widgetCornerIcon = &corner.GetTransform();
    widget.overlayParent = &overlays.GetTransform();
    widget.contextualButton = button;
    widget.widgetShaker = shaker;
    widget.scoreVfxController = vfx;
    widget.canvasGroup = group;
    widget.bagImage = bag;
    widget.blueBag = Runtime::ShapeTextures::Circle(64);
    widget.redBag = Runtime::ShapeTextures::Circle(64);
    widget.bagPlayer = bagPlayer;
    widget.widgetColor = isPlayerWidget ? AvatarWidgetColor::Blue : AvatarWidgetColor::Red;
    widget.playerBackground = Identifier(ThemeSystem::ThemeIdentifiers::ColorTeamBlue);
    widget.opponentBackground = Identifier(ThemeSystem::ThemeIdentifiers::ColorTeamRed);
    widget.bidMetBackground = Identifier(ThemeSystem::ThemeIdentifiers::ColorSuccess);
    widget.widgetBackground = background;
    widget.bidMetString = LocalizedString(BidMetKey);
    widget.totalScoreString = LocalizedString(TotalScoreKey);
    // The two default sizes repeat the font sizes given to the penalty and trick labels above, 52
    // and 64. Keep them in step, or a label put back to its default will not look as it did at
    // first.
    widget.defaultBidPenaltySize = 52;
    widget.bidMetNumberSize = 64;
    widget.defaultTrickBidSize = 64;
    widget.bidMetTextSize = 46;
    return widget;
}

// The reveal starts with no width, so nothing shows until the sequence is played. As the clip
// widens at a steady pace, the sheen inside keeps its full size and is uncovered from the left:
// after 0.35 of the 0.7 seconds its left half shows.
void HudWidgetTemplates::BuildGreenOverlay(GameObject& root, bool opponent) {
    root.GetTransform().StretchToParent();
    // A clip that widens from the left edge over the panel-sized sheen inside it.
    auto& reveal = GameObject::Create("Reveal", &root);
    // The anchors meet horizontally but span the parent vertically. The size's x is therefore the
    // clip's actual width, while its y is added to the parent's height.
    reveal.GetTransform().SetAnchors({0, 0}, {0, 1});
    reveal.GetTransform().SetPivot({0, 0.5f});
    // A little larger than the panel, so that no rim of the panel's own colour shows at its edges.
    reveal.GetTransform().SetSizeDelta({0, 2 * OverlayBleed});
    // Moved left by the bleed, the fully widened clip runs from 2 units before the panel's left
    // edge to 2 past its right.
    reveal.GetTransform().SetAnchoredPosition({-OverlayBleed, 0});
    reveal.AddComponent<Runtime::RectMask>();
    auto& sheen = GameObject::Create("Sheen", &reveal);
    // Anchored to a single point on the clip's left edge, so the sheen's size does not follow the
    // clip's; stretched anchors would squeeze its rounded corners during the sweep.
    sheen.GetTransform().SetAnchors({0, 0.5f}, {0, 0.5f});
    sheen.GetTransform().SetPivot({0, 0.5f});
    sheen.GetTransform().SetSizeDelta({TeamWidgetWidth + 2 * OverlayBleed, TeamWidgetHeight + 2 * OverlayBleed});
    Shape(sheen, Runtime::ShapeTextures::RoundedRect(TeamRadius), opponent ? OpponentBidMetGreen : UiPalette::Success,
          true);
    auto& player = root.AddComponent<Runtime::EffectSequence>();
    Runtime::RectTransform* widening = &reveal.GetTransform();
    Runtime::EffectSequenceBuilder steps;
    steps.Animate([widening] {
        // The y repeats the starting value, so that only the width moves.
        return Runtime::Tweens::SizeDelta(*widening, {TeamWidgetWidth + 2 * OverlayBleed, 2 * OverlayBleed}, 0.7)
            .SetEase(Runtime::Ease::Linear);
    });
    player.Initialize(steps);
}

}  // namespace Tarnwick::Spades
