/*
 * Builds the leagues window and its parts in code: objects, layout, painted sprites and the
 * references their components work through. Register ties each builder to a template id, and a
 * builder fills the root object it is handed. Within a builder, children come first and the
 * component that uses them is wired afterwards, because its references need finished objects.
 * BuildPopup creates both the leaderboard and the locked panel in the same place, and an onShow
 * listener picks which one is active each time the window is shown. Small icons are painted pixel
 * by pixel by Painted rather than loaded.
 */
#include "meta/leagues/LeaguesTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "meta/IOfflineLeague.h"
#include "meta/leagues/LeagueLeaderboard.h"
#include "meta/leagues/LeagueReads.h"
#include "meta/leagues/LeaguesHeaderWidgets.h"
#include "meta/leagues/LeaguesPopup.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/text/TextSpriteSheet.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/ContentSizeFitter.h"
#include "runtime/ui/Glow.h"
#include "runtime/ui/HorizontalLayoutGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/RectMask.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/VerticalLayoutGroup.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/audio/GenericButtonAudio.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/PagedTutorialTemplate.h"
#include "ui/templates/TemplateParts.h"
#include "ui/themes/ThemeIdentifierSO.h"

namespace Tarnwick::Spades {

namespace {

using Runtime::Color;
using Runtime::GameObject;
using TemplateParts::Child;
using TemplateParts::Label;
using TemplateParts::Rounded;
using TemplateParts::TopChild;
using TemplateParts::FittedLabel;
using TemplateParts::Disc;
using TemplateParts::RoundButton;

// The window's own colours; text, accent and button colours come from UiPalette instead.
constexpr Color WindowBlue = Color::FromRgba8(0x1A, 0x2B, 0x3C);
constexpr Color BoardPanel = Color::FromRgba8(0xEC, 0xEF, 0xF1);
constexpr Color SubtitleGrey = Color::FromRgba8(0xCF, 0xD8, 0xDC);
constexpr Color PromotionGreen = Color::FromRgba8(0x4D, 0xB3, 0x06);
constexpr Color DemotionRed = Color::FromRgba8(0xA8, 0x38, 0x46);
constexpr Color Gold = Color::FromRgba8(0xFF, 0xC1, 0x07);
constexpr Color Silver = Color::FromRgba8(0xB0, 0xBE, 0xC5);
constexpr Color Bronze = Color::FromRgba8(0xCD, 0x7F, 0x32);

// A child held at its parent's left (0) or right (1) edge, `x` from it, centred vertically.
GameObject& SideChild(GameObject& parent, const std::string& name, float anchorX, float x, Runtime::Vector2 size) {
    auto& child = GameObject::Create(name, &parent);
    // Both anchors are the same point, so the size delta below is the child's full size and not a
    // margin against the parent.
    child.GetTransform().SetAnchors({anchorX, 0.5f}, {anchorX, 0.5f});
    // x is signed towards the right: children on the right edge need a negative value, as Points
    // does with -120.
    child.GetTransform().SetAnchoredPosition({x, 0});
    child.GetTransform().SetSizeDelta(size);
    return child;
}

// A small picture painted at run time, 4 samples a pixel: `paint` gives the colour at (u, v) in 0..1,
// v from the top.
std::shared_ptr<const Runtime::Sprite> Painted(const std::string& name, int size,
                                               const std::function<Color(float u, float v)>& paint) {
    // The paint function runs four times for each pixel, which is 36,864 calls for a 96-pixel
    // medal, so it should stay cheap and free of side effects.
    auto texture = Runtime::Texture::Create(name, size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            // The four samples sit at the quarter points of the pixel: s % 2 picks the column and
            // s / 2 the row. For pixel 0 of a 64-pixel picture, u is 0.25 / 64 or 0.75 / 64.
            for (int s = 0; s < 4; ++s) {
                const float u = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2)) / static_cast<float>(size);
                const float v = (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2)) / static_cast<float>(size);
                const Color c = paint(u, v);
                // Colours are summed weighted by their alpha, so transparent samples add no colour
                // and leave no dark fringe along an edge.
                r += c.r * c.a;
                g += c.g * c.a;
                b += c.b * c.a;
                a += c.a;
            }
            // Clamps before scaling and adds 0.5 to round to nearest, so 0.5 becomes 128 and a
            // value above 1 stays at 255 without spilling into the next channel.
            const auto byte = [](float value) {
                return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            const float alpha = a / 4;
            // Divides the weighting out again. With two opaque white samples and two clear ones, r
            // and a are both 2, so the pixel is full white with alpha 0.5. A pixel with no
            // coverage takes 0 here, which avoids dividing by zero.
            const float k = a > 0 ? 1 / a : 0;
            // Packed with red in the lowest byte and alpha in the highest.
            texture->SetPixel(x, y,
                              byte(r * k) | (byte(g * k) << 8) | (byte(b * k) << 16) | (byte(alpha) << 24));
        }
    }
    return Runtime::Sprite::Create(name, texture);
}

// Measured in the picture's 0..1 units, so the radii in the painters below are fractions of its
// size.
float Distance(float u, float v, float cu, float cv) { return std::hypot(u - cu, v - cv); }

// The clock before the time left, white to be tinted by its tag.
std::shared_ptr<const Runtime::Sprite> ClockSprite() {
    return Painted("LeagueClock", 64, [](float u, float v) {
        // A ring and two bars make the clock. One bar goes up from the centre to v 0.22 and the
        // other right to u 0.74; each starts 0.02 beyond the centre so that they join there.
        const float d = Distance(u, v, 0.5f, 0.5f);
        const bool ring = d <= 0.46f && d >= 0.36f;
        const bool hourHand = std::fabs(u - 0.5f) <= 0.045f && v >= 0.22f && v <= 0.52f;
        const bool minuteHand = std::fabs(v - 0.5f) <= 0.045f && u >= 0.48f && u <= 0.74f;
        return Color(1, 1, 1, ring || hourHand || minuteHand ? 1.0f : 0.0f);
    });
}

// An arrow pointing up, white to be tinted by its tag (turned over for a fall).
std::shared_ptr<const Runtime::Sprite> ArrowSprite() {
    return Painted("LeagueArrow", 64, [](float u, float v) {
        // The head widens in step with the distance from its tip at v 0.1, reaching a half-width
        // of about 0.43 at v 0.55. The shaft starts at 0.5, inside the head, so no gap shows
        // between them.
        const bool head = v >= 0.1f && v <= 0.55f && std::fabs(u - 0.5f) <= (v - 0.1f) * 0.95f;
        const bool shaft = v > 0.5f && v <= 0.92f && std::fabs(u - 0.5f) <= 0.16f;
        return Color(1, 1, 1, head || shaft ? 1.0f : 0.0f);
    });
}

// The sprite goes in at index 0, the index a text's sprite tag has to use to draw it.
std::shared_ptr<Runtime::TextSpriteSheet> SheetWith(const char* name, std::shared_ptr<const Runtime::Sprite> sprite) {
    auto sheet = std::make_shared<Runtime::TextSpriteSheet>(name);
    sheet->Set(0, std::move(sprite));
    return sheet;
}

// A medal: a disc of its metal with a darker rim and a lighter face.
std::shared_ptr<const Runtime::Sprite> MedalSprite(const std::string& name, Color metal) {
    return Painted(name, 96, [metal](float u, float v) {
        // Beyond 0.48 the pixel is clear, which leaves a thin margin for the smoothed edge. From
        // 0.40 to 0.48 is the rim at 0.72 of the metal; inside it the top is at full colour and
        // everything from v 0.45 down at 0.9, so the exact centre takes 0.9.
        const float d = Distance(u, v, 0.5f, 0.5f);
        if (d > 0.48f) return Color(0, 0, 0, 0);
        const float shade = d > 0.40f ? 0.72f : (v < 0.45f ? 1.0f : 0.9f);
        return Color(metal.r * shade, metal.g * shade, metal.b * shade, 1);
    });
}

// A padlock in the panel's ink: its shackle and body.
void Padlock(GameObject& parent, float fromTop) {
    auto& lock = TopChild(parent, "Padlock", 0, fromTop, {180, 220});
    auto& shackle = Child(lock, "Shackle", {0, 45}, {120, 120});
    // The shackle reaches 15 below the lock's middle and the body rises 25 above it, so the body,
    // created later, covers the shackle's lower 40 units.
    Disc(shackle, 120, UiPalette::TextMuted, 22);
    auto& body = Child(lock, "Body", {0, -40}, {170, 130});
    Rounded(body, 24, UiPalette::TextMuted).SetRaycastTarget(false);
}

}  // namespace

// Has to run before any of these ids is instantiated. The popup and tutorial ids carry the same
// strings as the constants in LeaguesPopup, and ShowTutorial opens the tutorial by that string, so
// both must change together.
void LeaguesTemplates::Register(Runtime::TemplateRegistry& registry) {
    registry.Register(PopupId, [](GameObject& root) { BuildPopup(root); });
    registry.Register(TutorialId, [](GameObject& root) { BuildTutorial(root); });
    registry.Register(RowId, [](GameObject& root) { BuildRow(root); });
    // Both zone separators share one builder; the flag picks the colour, the arrow and the
    // caption.
    registry.Register(PromotionZoneId, [](GameObject& root) { BuildSeparator(root, true); });
    registry.Register(DemotionZoneId, [](GameObject& root) { BuildSeparator(root, false); });
    registry.Register(SlotId, [](GameObject& root) { BuildSlot(root); });
}

// Builds one leaderboard row with placeholder looks and hands its parts to a PlayerInfoBar. No
// player data is set here.
PlayerInfoBar& LeaguesTemplates::BuildRow(GameObject& root) {
    // 104 units, which matches the background once 5 units are taken off its top and bottom; the
    // gaps keep neighbouring rows apart.
    constexpr float height = RowHeight - 10;
    root.GetTransform().SetSizeDelta({980, RowHeight});
    auto& element = root.AddComponent<Runtime::LayoutElement>();
    // The rows sit in a vertical layout group, which takes a row's height from this element.
    element.SetPreferredHeight(RowHeight);

    auto& backgroundObject = GameObject::Create("Background", &root);
    backgroundObject.GetTransform().StretchToParent();
    backgroundObject.GetTransform().SetOffsetMin({0, 5});
    backgroundObject.GetTransform().SetOffsetMax({0, -5});
    auto& background = Rounded(backgroundObject, 22, Color::White());
    background.SetRaycastTarget(false);
    auto& glow = backgroundObject.AddComponent<Runtime::Glow>();
    glow.SetColor(Color(1, 0.85f, 0.3f, 0.9f));
    // Same radius as the background, so that the glow follows its corners.
    glow.SetCornerRadius(22);
    // Size 0 gives the glow no extent until the bar's reference is used to enlarge it.
    glow.SetSize(0);

    // The medal picture and the rank number share one centre, 70 from the left edge, so they
    // occupy the same spot in the row.
    auto& rankImageObject = SideChild(root, "RankImage", 0, 70, {84, 84});
    auto& rankImage = rankImageObject.AddComponent<Runtime::Image>();
    rankImage.SetRaycastTarget(false);
    auto& rankText =
        FittedLabel(SideChild(root, "RankText", 0, 70, {110, height}), 44, 30, true, UiPalette::TextDark);

    auto& avatarPlace = SideChild(root, "AvatarPlace", 0, 185, {88, 88});
    // This disc stays visible as the placeholder, because the avatar image on top of it starts
    // disabled.
    Disc(avatarPlace, 88, UiPalette::TextMuted);
    auto& avatarObject = Child(avatarPlace, "Avatar", {0, 0}, {88, 88});
    auto& avatar = avatarObject.AddComponent<Runtime::Image>();
    avatar.SetRaycastTarget(false);
    avatar.SetEnabled(false);

    // The position is that of the centre: 250 is where the text should begin and 260 is half of
    // its 520 width. A change of width needs the second number changed too.
    auto& name = FittedLabel(SideChild(root, "Name", 0, 250 + 260, {520, height}), UiPalette::BodySize, 30, false,
                             UiPalette::TextDark);
    name.SetAlignment(Runtime::TextAlignment::Left);
    // The centre is 120 in from the right edge and the width 200, so the right-aligned figures end
    // 20 units from the row's edge.
    auto& points = FittedLabel(SideChild(root, "Points", 1, -120, {200, height}), 44, 30, true, UiPalette::TextDark);
    points.SetAlignment(Runtime::TextAlignment::Right);

    auto& bar = root.AddComponent<PlayerInfoBar>();
    // From here the bar gets the parts built above; a part left out would leave that reference
    // empty.
    bar.barBackgroundImage = Runtime::Ref<Runtime::Image>(&background);
    bar.rankImage = Runtime::Ref<Runtime::Image>(&rankImage);
    bar.rankText = Runtime::Ref<Runtime::Text>(&rankText);
    bar.avatarImage = Runtime::Ref<Runtime::Image>(&avatar);
    bar.playerNameText = Runtime::Ref<Runtime::Text>(&name);
    bar.pointsText = Runtime::Ref<Runtime::Text>(&points);
    bar.glow = Runtime::Ref<Runtime::Glow>(&glow);
    // The three medals differ only in metal; the shading comes from MedalSprite.
    bar.firstRankImage = MedalSprite("LeagueMedalGold", Gold);
    bar.secondRankImage = MedalSprite("LeagueMedalSilver", Silver);
    bar.thirdRankImage = MedalSprite("LeagueMedalBronze", Bronze);
    // Only names are given here, so the actual backgrounds are settled by the theme entries behind
    // them.
    bar.playerBackground = ThemeSystem::ThemeIdentifierSO::Named("leaguePlayerRowBackground");
    bar.otherBackground = ThemeSystem::ThemeIdentifierSO::Named("leagueOtherRowBackground");
    return bar;
}

// Builds a thin line across the row with a coloured caption over its middle. Unlike the row and
// slot builders it attaches no view component, so everything it shows is fixed here.
void LeaguesTemplates::BuildSeparator(GameObject& root, bool promotion) {
    const Color colour = promotion ? PromotionGreen : DemotionRed;
    root.GetTransform().SetSizeDelta({980, SeparatorHeight});
    root.AddComponent<Runtime::LayoutElement>().SetPreferredHeight(SeparatorHeight);
    auto& line = GameObject::Create("Line", &root);
    line.GetTransform().SetAnchors({0, 0.5f}, {1, 0.5f});
    // The anchors span the full width, so -40 is a margin: the line is 940 wide in a 980 row, 20
    // short at each end, and 6 high.
    line.GetTransform().SetSizeDelta({-40, 6});
    Rounded(line, 3, colour).SetRaycastTarget(false);
    auto& captionObject = Child(root, "Caption", {0, 0}, {600, SeparatorHeight - 8});
    // The radius is half of the caption's height, 24 of 48, which rounds the ends fully.
    Rounded(captionObject, (SeparatorHeight - 8) / 2, colour).SetRaycastTarget(false);
    auto& caption = FittedLabel(Child(captionObject, "Text", {0, 0}, {560, SeparatorHeight - 8}), UiPalette::LabelSize - 4,
                                22, true, UiPalette::TextLight);
    // The caption is localized once, while the separator is built, and kept as plain text.
    caption.SetText(std::string(promotion ? "\u25B2  " : "\u25BC  ") +
                    LocalizationManager::Localize(promotion ? PromotionZoneKey : DemotionZoneKey));
}

// Builds one tier of the ladder: a masked square with number and shine, and a badge beside it. The
// number stays without text until the view fills it.
LeagueSlotView& LeaguesTemplates::BuildSlot(GameObject& root) {
    root.GetTransform().SetSizeDelta({SlotWidth, SlotHeight});
    root.AddComponent<Runtime::LayoutElement>().SetPreferredSize(SlotWidth, SlotHeight);
    // Added before the children because the square's size and the shine's starting place are read
    // from the view's own fields.
    auto& view = root.AddComponent<LeagueSlotView>();

    auto& square = Child(root, "League", {0, 0}, {view.inactiveLeagueSize, view.inactiveLeagueSize});
    auto& icon = Rounded(square, 44, Color::FromRgba8(0x78, 0x90, 0x9C));
    icon.SetRaycastTarget(false);
    // Clips the square's children, so the shine is seen only where it crosses the square.
    square.AddComponent<Runtime::RectMask>();
    auto& number = Label(Child(square, "TierNumber", {0, 0}, {200, 200}), UiPalette::BigNumberSize + 20, true,
                         UiPalette::TextLight);
    auto& shine = Child(square, "Shine", view.startPosition, {90, 520});
    // Tilts the long bar so that it lies diagonally over the square; it stays inactive until
    // something switches it on.
    shine.GetTransform().SetLocalEulerAngles({0, 0, -45});
    auto& shineImage = shine.AddComponent<Runtime::Image>();
    shineImage.SetColor(Color(1, 1, 1, 0.35f));
    shineImage.SetRaycastTarget(false);
    shine.SetActive(false);

    // A child of the root and not of the square, so the square's mask does not cut it off at the
    // corner.
    auto& badgeObject = Child(root, "IncrementalTier", {100, 110}, {84, 84});
    Disc(badgeObject, 84, UiPalette::Accent);
    auto& badgeText = Label(Child(badgeObject, "Text", {0, 0}, {84, 84}), 42, true, UiPalette::TextDark);
    auto& badge = badgeObject.AddComponent<LeagueIncrementalTierView>();
    badge.incrementalTierText = Runtime::Ref<Runtime::Text>(&badgeText);
    // Hidden at first; the view reaches it through incrementalTierView.
    badgeObject.SetActive(false);

    view.incrementalTierView = Runtime::Ref<LeagueIncrementalTierView>(&badge);
    view.leagueTransform = RectRef(&square.GetTransform());
    view.shineObject = RectRef(&shine.GetTransform());
    view.leagueIcon = Runtime::Ref<Runtime::Image>(&icon);
    view.tierNumberText = Runtime::Ref<Runtime::Text>(&number);
    return view;
}

// Assembles the window from top to bottom and wires its controllers. The vertical positions passed
// to TopChild are the centres of the parts, measured down from the window's top, so moving or
// enlarging one part means checking its neighbours and BoardTop.
LeaguesPopup& LeaguesTemplates::BuildPopup(GameObject& root) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);
    auto& popup = root.AddComponent<LeaguesPopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);

    auto& window = TemplateParts::WindowFrame(root, WindowBlue);
    constexpr float width = 1080;

    // Copied by value into both button callbacks, which run long after this function has returned.
    LeaguesPopup* shown = &popup;
    // The centre lies 455 right of the middle; with a half-width of 55 the button ends 30 units
    // short of the 1080 layout's edge. The help button mirrors it on the left.
    auto& close = TopChild(window, "CloseButton", width / 2 - 85, 85, {110, 110});
    RoundButton(close, 110, UiPalette::PanelLight, "\u2715", UiPalette::TextDark)
        .OnClick()
        .Subscribe(popup, [shown] { shown->ClosePopup(); });
    auto& help = TopChild(window, "TutorialButton", -width / 2 + 85, 85, {110, 110});
    RoundButton(help, 110, UiPalette::PanelLight, "?", UiPalette::TextDark)
        .OnClick()
        .Subscribe(popup, [shown] { shown->ShowTutorial(); });

    // The ladder: tiers left to right, the player's in the middle.
    auto& ladder = TopChild(window, "Ladder", 0, 320, {width, SlotHeight + 20});
    auto& ladderImage = ladder.AddComponent<Runtime::Image>();
    // Fully transparent, so nothing is drawn, but it gives the ladder a graphic over its whole
    // area for drags to land on.
    ladderImage.SetColor(Color(0, 0, 0, 0));
    ladder.AddComponent<Runtime::RectMask>();
    auto& slots = Child(ladder, "LeagueSlots", {0, 0}, {SlotWidth, SlotHeight});
    auto& slotsLayout = slots.AddComponent<Runtime::HorizontalLayoutGroup>();
    slotsLayout.SetSpacing(10);
    // The group only positions the slots. Their size stays the one BuildSlot gave them, which
    // keeps the step from one tier to the next at 310 units: 300 for the slot and 10 of spacing.
    slotsLayout.SetChildControlWidth(false);
    slotsLayout.SetChildControlHeight(false);
    slotsLayout.SetChildForceExpandWidth(false);
    slotsLayout.SetChildForceExpandHeight(false);
    slotsLayout.SetChildAlignment(Runtime::ChildAlignment::MiddleCenter);
    // The container widens with its slots: five tiers make 5 * 300 + 4 * 10 = 1540 units.
    slots.AddComponent<Runtime::ContentSizeFitter>().SetHorizontalFit(Runtime::ContentSizeFitter::FitMode::PreferredSize);
    auto& ladderScroll = ladder.AddComponent<Runtime::ScrollRect>();
    ladderScroll.SetContent(&slots.GetTransform());
    // The ladder is its own viewport, matching the mask it carries.
    ladderScroll.SetViewport(&ladder.GetTransform());
    ladderScroll.SetVertical(false);
    // The content is not pulled back at its ends, so the first and the last tier can also rest in
    // the middle.
    ladderScroll.SetMovementType(Runtime::ScrollRect::MovementType::Unrestricted);
    auto& ladderView = ladder.AddComponent<LeaguesScrollView>();
    ladderView.leagueSlotsContainer = Runtime::Ref<GameObject>(&slots);
    ladderView.scrollRect = Runtime::Ref<Runtime::ScrollRect>(&ladderScroll);

    auto& title = FittedLabel(TopChild(window, "Title", 0, 540, {820, 90}), UiPalette::TitleSize, 40, true,
                              UiPalette::TextLight);
    auto& subtitle = FittedLabel(TopChild(window, "Subtitle", 0, 615, {960, 56}), UiPalette::LabelSize + 2, 26, false,
                                 SubtitleGrey);
    auto& flameTarget = TopChild(window, "WinStreakTarget", width / 2 - 85, 540, {100, 100});
    // CreateFlameWidget instantiates the flame under this object.
    popup.winStreakWidgetTarget = Runtime::Ref<GameObject>(&flameTarget);
    // Equal to the target's height, so the two should be changed together.
    popup.winStreakWidgetPreset.fixedHeight = 100;

    // Added only now because it also drives the title and subtitle, which had to be created first.
    // It shares the slots container with the view.
    auto& ladderController = ladder.AddComponent<LeaguesScrollController>();
    ladderController._leagueSlotsContainer = Runtime::Ref<GameObject>(&slots);
    ladderController._view = Runtime::Ref<LeaguesScrollView>(&ladderView);
    ladderController._subTitleLocString = LocalizedString(SubtitleKey);
    ladderController._leagueTitle = Runtime::Ref<Runtime::Text>(&title);
    ladderController._subTitle = Runtime::Ref<Runtime::Text>(&subtitle);

    // The timer and the placement are 500 wide with centres at -250 and 250, so they meet in the
    // middle and fill one line between them.
    auto& timerObject = TopChild(window, "Timer", -250, 690, {500, 64});
    auto& timerText = FittedLabel(timerObject, UiPalette::BodySize, 28, true, UiPalette::TextLight);
    timerText.SetSpriteSheet(SheetWith("LeagueTimerSprites", ClockSprite()));
    auto& timer = timerObject.AddComponent<LeagueTimerController>();
    timer.timerText = Runtime::Ref<Runtime::Text>(&timerText);

    auto& placementObject = TopChild(window, "Placement", 250, 690, {500, 64});
    auto& placementText = FittedLabel(placementObject, UiPalette::BodySize, 28, true, UiPalette::TextLight);
    // The timer's sheet and this one both use index 0; they do not clash because each text has a
    // sheet of its own.
    placementText.SetSpriteSheet(SheetWith("LeaguePlacementSprites", ArrowSprite()));
    auto& placement = placementObject.AddComponent<LeaguesPlacementWidgetController>();
    placement.placementText = Runtime::Ref<Runtime::Text>(&placementText);

    // The leaderboard fills the rest of the window.
    auto& board = GameObject::Create("Leaderboard", &window);
    board.GetTransform().StretchToParent();
    // The offsets are margins from the window's edges: 30 at the sides, 20 at the bottom and
    // BoardTop, 760, at the top. The upper pair is negative because it points inwards.
    board.GetTransform().SetOffsetMin({30, 20});
    board.GetTransform().SetOffsetMax({-30, -BoardTop});
    Rounded(board, UiPalette::PanelRadius, BoardPanel).SetRaycastTarget(false);
    auto& rows = TemplateParts::ScrollColumn(board, "Rows", {10, 10}, 0, {}, Runtime::ScrollRect::MovementType::Elastic,
                                             false);
    // The dereferences here depend on what ScrollColumn builds: a child named Viewport that holds
    // the ScrollRect, and a rows object that holds the layout group and the size fitter.
    auto& viewport = *board.FindChild("Viewport");
    auto& rowsLayout = *rows.GetComponent<Runtime::VerticalLayoutGroup>();
    auto& fitter = *rows.GetComponent<Runtime::ContentSizeFitter>();
    auto& scroll = *viewport.GetComponent<Runtime::ScrollRect>();

    auto& boardView = board.AddComponent<LeagueContainerView>();
    boardView.verticalLayout = Runtime::Ref<Runtime::VerticalLayoutGroup>(&rowsLayout);
    boardView.contentSizeFitter = Runtime::Ref<Runtime::ContentSizeFitter>(&fitter);
    boardView.scrollRect = Runtime::Ref<Runtime::ScrollRect>(&scroll);
    boardView.leagueContainer = RectRef(&rows.GetTransform());
    boardView.scrollViewport = RectRef(&viewport.GetTransform());
    auto& boardController = board.AddComponent<LeagueContainerController>();
    boardController._leagueContainer = Runtime::Ref<GameObject>(&rows);
    boardController._view = Runtime::Ref<LeagueContainerView>(&boardView);
    // View and controller refer to each other, so this link can be made only once both exist.
    boardView._leagueContainerController = Runtime::Ref<LeagueContainerController>(&boardController);
    // The popup needs both: the controller for its isAnim flag and the view for MoveToRank.
    popup._leagueContainerView = Runtime::Ref<LeagueContainerView>(&boardView);
    popup._leagueContainerController = Runtime::Ref<LeagueContainerController>(&boardController);

    // In the leaderboard's place while the leagues are locked.
    auto& locked = GameObject::Create("LockedPanel", &window);
    locked.GetTransform().StretchToParent();
    // The same margins as the leaderboard, so that one panel replaces the other without a shift.
    locked.GetTransform().SetOffsetMin({30, 20});
    locked.GetTransform().SetOffsetMax({-30, -BoardTop});
    Rounded(locked, UiPalette::PanelRadius, BoardPanel).SetRaycastTarget(false);
    // The lock is 220 high around 260 and ends at 370; the text is 240 high around 520 and starts
    // at 400, which leaves 30 between them.
    Padlock(locked, 260);
    auto& lockedText = Label(TopChild(locked, "Text", 0, 520, {860, 240}), UiPalette::BodySize + 4, true,
                             UiPalette::TextDark);
    lockedText.SetWordWrapping(true);
    // Long translations wrap first within 860 units and shrink no further than LabelSize.
    lockedText.SetAutoSize(true);
    lockedText.SetFontSizeMin(UiPalette::LabelSize);
    lockedText.SetFontSizeMax(UiPalette::BodySize + 4);
    auto& lockedPanel = locked.AddComponent<LeagueContainerLocked>();
    lockedPanel.lockedTextBox = Runtime::Ref<Runtime::Text>(&lockedText);
    // Round counts have a separate key for the singular, while levels use one key for every count.
    lockedPanel.roundsToUnlockLocKey = LocalizedString("leaguesLocked_roundsToUnlock");
    lockedPanel.roundsToUnlockLocKeySingular = LocalizedString("leaguesLocked_roundToUnlock");
    lockedPanel.levelsToUnlockLocKey = LocalizedString("leaguesLocked_levelToUnlock");

    // The locked panel takes the leaderboard's place until the player has a league; the header's
    // league texts have nothing to tell then either.
    Runtime::Ref<GameObject> boardRef(&board), lockedRef(&locked), timerRef(&timerObject),
        placementRef(&placementObject);
    popup.onShow.Subscribe(popup, [boardRef, lockedRef, timerRef, placementRef] {
        // Read afresh on each showing, so a league that has started since the last one brings the
        // leaderboard back without rebuilding the window.
        const auto league = LeagueReads::League();
        // No league at all counts as inactive: the locked panel is shown and the other three parts
        // are hidden.
        const bool active = league && league->IsActive();
        for (const auto& part : {boardRef, timerRef, placementRef})
            if (GameObject* object = part.Get()) object->SetActive(active);
        if (GameObject* object = lockedRef.Get()) object->SetActive(!active);
    });
    return popup;
}

// The shared paged builder does the work; the window's title and three pages come from the
// localization keys, so adding a page means extending TutorialPageKeys and its array size.
LeaguesTutorialPopup& LeaguesTemplates::BuildTutorial(GameObject& root) {
    return PagedTutorialTemplate::Build<LeaguesTutorialPopup>(root, TutorialTitleKey, TutorialPageKeys);
}

}  // namespace Tarnwick::Spades
