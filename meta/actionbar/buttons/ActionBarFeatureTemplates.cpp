/*
 * Builds the action bar's feature buttons in code. Register ties each template id to its builder;
 * a builder first has ActionBarTemplates::BuildButtonFrame fill the root, then hangs its extras on
 * the same root, and last adds the button component and hands it the parts through its public
 * fields. The templates only set the starting look: the light circle, multiplier badge and rim
 * begin hidden or transparent, and the calendar's badge is switched off by its component's Awake.
 * BadgeSprite paints the badge discs, and Shape turns a sprite into a picture that ignores taps.
 */
#include "meta/actionbar/buttons/ActionBarFeatureTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "meta/actionbar/ActionBarIcon.h"
#include "meta/actionbar/ActionBarTemplates.h"
#include "meta/actionbar/buttons/ActionBar_CalendarButton.h"
#include "meta/actionbar/buttons/ActionBar_DailyGoalsButton.h"
#include "meta/actionbar/buttons/ActionBar_LeaguesButton.h"
#include "meta/actionbar/buttons/ActionBar_NewGameButton.h"
#include "meta/actionbar/buttons/LeaguesButtonController.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades {

namespace {

using Runtime::Color;
using Runtime::GameObject;
using TemplateParts::Child;
using TemplateParts::Label;

constexpr float W = ActionBarTemplates::ButtonWidth;
constexpr float H = ActionBarTemplates::ButtonHeight;
// With the 196 x 150 frame and a badge of 48, the corner below works out to (68, 45): half the
// frame, less half the badge, less a margin of 6.
constexpr float Badge = ActionBarFeatureTemplates::BadgeSize;
// The badges sit in the frame's top-right corner, clear of the icon and inside the frame.
constexpr Runtime::Vector2 BadgeCorner{W / 2 - Badge / 2 - 6, H / 2 - Badge / 2 - 6};
constexpr Color StreakRed = Color::FromRgba8(0xD8, 0x43, 0x15);

// The round lock dims a label to the disabled alpha, as the frame's own locked look does.
const Color Unlocked = UiPalette::TextLight;
const Color Locked = UiPalette::TextLight.WithAlpha(UiPalette::DisabledAlpha);

// A disc in `fill` with a rim in `rim`, in its own colours: the round lock tints the multiplier badge
// with the label's colours (white, or white at the disabled alpha), which must leave it red and gold.
std::shared_ptr<const Runtime::Sprite> BadgeSprite(Color fill, Color rim) {
    // The 64-pixel disc is drawn into a 48-unit badge, a scale of 0.75, so the 5-pixel rim shows
    // about 3.75 units wide.
    constexpr int Size = 64;
    constexpr float Radius = Size / 2.0f;
    constexpr float RimWidth = 5;
    auto texture = Runtime::Texture::Create("ActionBarBadge." + fill.ToHex() + "." + rim.ToHex(), Size, Size);
    auto& pixels = texture->MutablePixels();
    for (int row = 0; row < Size; ++row) {
        for (int column = 0; column < Size; ++column) {
            // Sampling at pixel centres keeps the disc symmetric: columns 0 and 63 lie 31.5 to
            // either side of the middle.
            const float distance = std::hypot(column + 0.5f - Radius, row + 0.5f - Radius);
            // Coverage falls from 1 to 0 over the last pixel of the radius, which smooths the
            // edge: a distance of 31.5 gives 0.5, while a corner pixel at about 44.5 is clamped to
            // 0.
            const float coverage = std::clamp(Radius - distance, 0.0f, 1.0f);
            const Color colour = distance > Radius - RimWidth ? rim : fill;
            pixels[static_cast<std::size_t>(row) * Size + column] = colour.WithAlpha(coverage).ToRgba32();
        }
    }
    texture->MarkChanged();
    return Runtime::Sprite::Create(texture->Name(), texture);
}

// Returns the new image for further setup. It is no raycast target because these shapes share the
// root with a tappable frame and must not take its taps.
Runtime::Image& Shape(GameObject& object, std::shared_ptr<const Runtime::Sprite> sprite, Color colour) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(std::move(sprite));
    image.SetColor(colour);
    image.SetRaycastTarget(false);
    return image;
}

}  // namespace

void ActionBarFeatureTemplates::Register(Runtime::TemplateRegistry& registry) {
    registry.Register(CalendarButtonId, [](GameObject& root) { BuildCalendarButton(root); });
    registry.Register(LeaguesButtonId, [](GameObject& root) { BuildLeaguesButton(root); });
    registry.Register(NewGameButtonId, [](GameObject& root) { BuildNewGameButton(root); });
    registry.Register(GoalsButtonId, [](GameObject& root) { BuildGoalsButton(root); });
}

ActionBar_CalendarButton& ActionBarFeatureTemplates::BuildCalendarButton(GameObject& root) {
    const ActionBarButtonFrame frame = ActionBarTemplates::BuildButtonFrame(root, "calendar", CalendarLabelKey);
    // The attention badge: a red dot with an exclamation mark, until the day's first tap.
    auto& breadcrumb = Child(root, "Breadcrumb", BadgeCorner, {Badge, Badge});
    // A white tint leaves the colours painted into the sprite as they are.
    Shape(breadcrumb, BadgeSprite(UiPalette::Failure, UiPalette::TextLight), Color::White());
    Label(Child(breadcrumb, "Mark", {0, 1}, {Badge, Badge}), 32, true, UiPalette::TextLight).SetText("!");

    auto& button = root.AddComponent<ActionBar_CalendarButton>();
    // ActionBar_CalendarButton::Awake reads calendarButton to subscribe to clicks, so these
    // references must be in place before it runs.
    button.calendarButton = frame.button;
    button.calendarIconText = frame.label;
    button.roundsToUnlockLocKey = LocalizedString(CalendarRoundsKey);
    button.roundsToUnlockSingularLocKey = LocalizedString(CalendarRoundKey);
    button.levelsToUnlockLocKey = LocalizedString(CalendarLevelKey);
    button.lockedStateColour = Locked;
    button.unlockedStateColour = Unlocked;
    button.breadcrumb = breadcrumb;
    root.AddComponent<CalendarButtonController>().calendarActionButton = button;
    return button;
}

ActionBar_LeaguesButton& ActionBarFeatureTemplates::BuildLeaguesButton(GameObject& root) {
    const ActionBarButtonFrame frame = ActionBarTemplates::BuildButtonFrame(root, "leagues", LeaguesLabelKey);
    // Over the panel and behind the icon: the light circle that flares when league points arrive.
    auto& light = Child(root, "LightCircle", {0, 24}, {W, W});
    // Sibling order is draw order, so index 1 puts the light after the root's first child and
    // before the rest.
    light.GetTransform().SetSiblingIndex(1);
    Shape(light, Runtime::ShapeTextures::SoftBlob(256), UiPalette::Accent);
    // Transparent and scaled to zero in x and y, the light shows nothing until both are raised;
    // LeaguesButtonController receives the references to the group and the transform below.
    auto& lightGroup = light.AddComponent<Runtime::CanvasGroup>();
    lightGroup.SetAlpha(0);
    lightGroup.SetBlocksRaycasts(false);
    light.GetTransform().SetLocalScale({0, 0, 1});

    // The win-streak multiplier: a red disc with a gold rim and the multiplier in white.
    auto& streak = Child(root, "WinStreak", BadgeCorner, {Badge, Badge});
    auto& streakImage = Shape(streak, BadgeSprite(StreakRed, UiPalette::Accent), Unlocked);
    // The text box is 40 units wide, 8 less than the badge, so the digits keep off the rim; auto
    // sizing can shrink a longer multiplier from 28 down to 16.
    auto& streakText = Label(Child(streak, "Multiplier", {0, 1}, {Badge - 8, Badge - 8}), 28, true, Unlocked);
    streakText.SetAutoSize(true);
    streakText.SetFontSizeMin(16);
    streakText.SetFontSizeMax(28);
    // Stays hidden until ActionBar_LeaguesButton::UpdateWinStreakWidget finds a multiplier to
    // show.
    streak.SetActive(false);

    auto& sparks = TemplateParts::SparkBurst(root, "Sparkburst", UiPalette::Accent, 24,
                                             {.lifetime = {0.3f, 0.6f}, .speed = {80, 200}, .size = {8, 14}});
    auto& vfx = Child(root, "Vfx", {0, 0}, {W, H});

    auto& button = root.AddComponent<ActionBar_LeaguesButton>();
    button.leaguesButton = frame.button;
    button.leaguesActionBarIcon = frame.icon;
    button.leaguesIconText = frame.label;
    button.roundsToUnlockLocKey = LocalizedString(LeaguesRoundsKey);
    button.roundsToUnlockLocKeySingular = LocalizedString(LeaguesRoundKey);
    button.levelsToUnlockLocKey = LocalizedString(LeaguesLevelKey);
    button.lockedStateColour = Locked;
    button.unlockedStateColour = Unlocked;
    button.winStreakWidget = streak;
    button.winStreakImage = streakImage;
    button.winStreakText = streakText;

    // The controller sits on the same root as the button, and buttonRectTransform is that root's
    // own transform, so changing it affects the whole widget.
    auto& controller = root.AddComponent<LeaguesButtonController>();
    controller.leaguesActionButton = button;
    controller.buttonRectTransform = RectRef(&root.GetTransform());
    controller.lightCircle = RectRef(&light.GetTransform());
    controller.lightCircleCanvasGroup = lightGroup;
    controller.sparkburst = sparks;
    controller.vfxContainer = vfx;
    return button;
}

ActionBar_NewGameButton& ActionBarFeatureTemplates::BuildNewGameButton(GameObject& root) {
    const ActionBarButtonFrame frame = ActionBarTemplates::BuildButtonFrame(root, "newgame", NewGameLabelKey);
    // A gold rim along the frame's edge that pulses when a deal can no longer be won; clear between
    // pulses, and over the panel without covering the icon or the caption.
    auto& rim = Child(root, "Highlight", {0, 0}, {W, H});
    rim.GetTransform().SetSiblingIndex(1);
    // Alpha 0 keeps the rim invisible until the colour of hightlightImage is changed.
    auto& highlight = Shape(rim, Runtime::ShapeTextures::RoundedRect(UiPalette::ButtonRadius, 6), UiPalette::Accent.WithAlpha(0));
    highlight.SetType(Runtime::Image::Type::Sliced);

    auto& button = root.AddComponent<ActionBar_NewGameButton>();
    button.newGameButton = frame.button;
    button.newGameImage = frame.iconImage;
    button.hightlightImage = highlight;
    button.newGameText = frame.label;
    button.lockedStateColour = Locked;
    button.unlockedStateColour = Unlocked;
    // The naming runs the other way round from the calendar and leagues buttons: here the plain
    // field holds the singular text and the Plural field the other, whereas there the plain field
    // is the plural.
    button.gamesToUnlockLocKey = LocalizedString(NewGameGameKey);
    button.gamesToUnlockLocKeyPlural = LocalizedString(NewGameGamesKey);
    button.roundsToUnlockLocKey = LocalizedString(NewGameRoundKey);
    button.roundsToUnlockLocKeyPlural = LocalizedString(NewGameRoundsKey);
    return button;
}

ActionBar_DailyGoalsButton& ActionBarFeatureTemplates::BuildGoalsButton(GameObject& root) {
    // This button has no lock texts, colours or badge, so the click target is the only part its
    // component needs.
    const ActionBarButtonFrame frame = ActionBarTemplates::BuildButtonFrame(root, "goals", GoalsLabelKey);
    auto& button = root.AddComponent<ActionBar_DailyGoalsButton>();
    button.dailyGoalsButton = frame.button;
    return button;
}

}  // namespace Tarnwick::Spades
