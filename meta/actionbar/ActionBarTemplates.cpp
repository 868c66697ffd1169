/*
 * Builds the action bar, its buttons and the cross-promotion tiles in code and registers their
 * builders under template ids. Icons are not loaded but drawn: ShapeOf picks a point test, and
 * IconSprite samples it into a white texture that the image's colour tints. BuildButtonFrame
 * assembles a button around an ActionBarIcon, while BuildActionBar lays out the strip, the button
 * row and the folded games bar and hands the last two to an ActionBarButtonsController. That
 * controller fills the row later.
 */
#include "meta/actionbar/ActionBarTemplates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "meta/actionbar/ActionBarButtonsController.h"
#include "meta/actionbar/ActionBarIcon.h"
#include "meta/actionbar/GamesBarCrossPromoController.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/HorizontalLayoutGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/screen/ScreenFit.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades {

namespace {

using TemplateParts::Child;
using TemplateParts::Label;

constexpr float W = ActionBarTemplates::ButtonWidth;
constexpr float H = ActionBarTemplates::ButtonHeight;
// One unit of shape space is one pixel. The numbers in the shapes below are absolute, so another
// size here would crop them or leave a margin rather than scale them.
constexpr int IconPixels = 96;
constexpr float IconSize = 84;
constexpr float Spacing = 12;

// Icon shapes, on a 96 x 96 square with y growing upward.
using Shape = std::function<bool(float x, float y)>;

// The half sizes hw and hh are shrunk by r, and a point counts when it lies within r of that inner
// box; r must not exceed either half size. For a games tile (centre 28, half size 17, r 7) the
// point (44, 28) has dx 6 and dy 0, and 36 <= 49 is inside; the corner point (44, 44) has 36 + 36
// = 72 and is cut off.
bool InRoundedRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float dx = std::max(std::abs(x - cx) - (hw - r), 0.0f);
    const float dy = std::max(std::abs(y - cy) - (hh - r), 0.0f);
    return std::abs(x - cx) <= hw && std::abs(y - cy) <= hh && dx * dx + dy * dy <= r * r;
}
bool InCircle(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }
// The outer edge belongs to the ring, the inner edge to the hole.
bool InRing(float x, float y, float cx, float cy, float inner, float outer) {
    return InCircle(x, y, cx, cy, outer) && !InCircle(x, y, cx, cy, inner);
}
bool InBox(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

bool Padlock(float x, float y) {
    // The body's top edge is at y 55 (32 + 23), exactly where the half ring of the shackle begins,
    // so the two join without a gap. The keyhole is cut from the body only.
    const bool body = InRoundedRect(x, y, 48, 32, 29, 23, 6);
    const bool keyhole = InCircle(x, y, 48, 37, 6) || InBox(x, y, 45, 20, 51, 37);
    const bool shackle = (y >= 55 && InRing(x, y, 48, 55, 12, 20)) || InBox(x, y, 28, 50, 36, 55) ||
                         InBox(x, y, 60, 50, 68, 55);
    return (body && !keyhole) || shackle;
}

Shape ShapeOf(std::string_view name) {
    if (name == "padlock") return &Padlock;
    if (name == "games")
        return [](float x, float y) {
            // Four tiles of 34 units: centres 28 and 68 give spans of 11 to 45 and 51 to 85, with
            // a gap of 6 between them.
            for (const float cx : {28.0f, 68.0f})
                for (const float cy : {28.0f, 68.0f})
                    if (InRoundedRect(x, y, cx, cy, 17, 17, 7)) return true;
            return false;
        };
    if (name == "tiers")
        return [](float x, float y) {
            // Three bars on a common base line at y 12 (32 - 20, 44 - 32, 26 - 14), with heights
            // of 40, 64 and 28.
            return InRoundedRect(x, y, 22, 32, 13, 20, 3) || InRoundedRect(x, y, 48, 44, 12, 32, 3) ||
                   InRoundedRect(x, y, 74, 26, 13, 14, 3);
        };
    // The centres are 26 apart and the outer radii add up to 44, so the rings overlap; being a
    // union, the crossing shows no seam.
    if (name == "rings")
        return [](float x, float y) { return InRing(x, y, 35, 48, 14, 22) || InRing(x, y, 61, 48, 14, 22); };
    if (name == "calendar")
        return [](float x, float y) {
            // The cut-out turns the sheet into a frame with sides of 8, a bottom of 6 and a header
            // of 18 units (58 to 76). Six day cells stand inside the opening, and the two tabs
            // start in the header at y 70 and rise 12 above it.
            const bool body = InRoundedRect(x, y, 48, 42, 38, 34, 7) && !InBox(x, y, 18, 14, 78, 58);
            bool cell = false;
            for (const float cx : {27.0f, 48.0f, 69.0f})
                for (const float cy : {46.0f, 25.0f}) cell = cell || InBox(x, y, cx - 7, cy - 6, cx + 7, cy + 6);
            return body || cell || InBox(x, y, 27, 70, 34, 88) || InBox(x, y, 62, 70, 69, 88);
        };
    if (name == "goals")
        return [](float x, float y) {
            // A centre dot of radius 7 and two rings, kept apart by clear bands 7 and 8 units
            // wide.
            return InRing(x, y, 48, 48, 30, 40) || InRing(x, y, 48, 48, 14, 22) || InCircle(x, y, 48, 48, 7);
        };
    if (name == "newgame")
        return [](float x, float y) {
            // The arms of the plus reach 22 units from the centre and stop short of the ring,
            // which begins at 33.
            return InRing(x, y, 48, 48, 33, 41) || InBox(x, y, 43, 26, 53, 70) || InBox(x, y, 26, 43, 70, 53);
        };
    if (name == "leagues")
        return [](float x, float y) {
            // The bowl is a half disc of radius 26 under a box of the same width, 22 to 74. The
            // handles are drawn only outside x 30 and 66, which keeps the inner halves of their
            // rings off the cup. The stem runs from y 22 to 38, overlapping the bowl (lowest point
            // 36) and the foot (top 23), so the parts stay connected.
            const bool cup = (y <= 62 && InCircle(x, y, 48, 62, 26)) || InBox(x, y, 22, 62, 74, 80);
            const bool handles = (x < 30 && InRing(x, y, 24, 64, 7, 13)) || (x > 66 && InRing(x, y, 72, 64, 7, 13));
            return cup || handles || InBox(x, y, 43, 22, 53, 38) || InRoundedRect(x, y, 48, 16, 20, 7, 3);
        };
    // An unknown name gets a plain disc, so the caller always receives a shape it can call.
    return [](float x, float y) { return InCircle(x, y, 48, 48, 32); };
}

// White with the shape's coverage as alpha (4 x 4 samples a pixel), so the image's colour tints it.
std::shared_ptr<const Runtime::Sprite> IconSprite(std::string_view name) {
    const Shape shape = ShapeOf(name);
    auto texture = Runtime::Texture::Create("ActionBarIcon." + std::string(name), IconPixels, IconPixels);
    auto& pixels = texture->MutablePixels();
    for (int row = 0; row < IconPixels; ++row) {
        for (int column = 0; column < IconPixels; ++column) {
            int covered = 0;
            // Samples sit at the centres of a 4 x 4 grid, at offsets 0.125 to 0.875. Texture rows
            // run downward while y grows upward, hence the subtraction: row 0 samples from y
            // 95.875 and row 95 ends at 0.125.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (shape(column + (sx + 0.5f) / 4, IconPixels - row - (sy + 0.5f) / 4)) ++covered;
            // Multiplied before dividing, since covered / 16 alone would be 0 for every partly
            // covered pixel. 16 samples give 255, 8 give 127 and none gives 0.
            const auto alpha = static_cast<std::uint32_t>(covered * 255 / 16);
            // Alpha goes into the top byte. The colour stays white even where alpha is 0, so
            // filtering at the edges blends in no dark fringe.
            pixels[static_cast<std::size_t>(row) * IconPixels + column] = (alpha << 24) | 0x00FFFFFFu;
        }
    }
    // The pixels were written straight into the buffer, so the texture is told once, after the
    // last write.
    texture->MarkChanged();
    return Runtime::Sprite::Create(texture->Name(), texture);
}

// The group only places the children, centred and Spacing apart. It neither controls nor stretches
// their size, so each child must bring its own size delta, as the button and tile builders set it.
void Row(Runtime::GameObject& object) {
    auto& row = object.AddComponent<Runtime::HorizontalLayoutGroup>();
    row.SetSpacing(Spacing);
    row.SetChildAlignment(Runtime::ChildAlignment::MiddleCenter);
    row.SetChildControlWidth(false);
    row.SetChildControlHeight(false);
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
}

// What sets one promoted game's tile apart. The enum value also forms the template id in Register
// and tells CrossPromoGame which game was tapped.
struct CrossPromoLook {
    GamesBarCrossPromoController::CrossPromoGames game;
    const char* nameKey;
    const char* glyph;
    Runtime::Color colour;
};

// Register keeps references to these entries inside its builders, so the table needs static
// storage. The order matters too: the first entry is the look of the plain CrossPromoGameId.
constexpr std::array<CrossPromoLook, 3> CrossPromoLooks{{
    {GamesBarCrossPromoController::CrossPromoGames::LSOL, "crossPromo_lanternfallSolitaire", "\u2663",
     Runtime::Color::FromRgba8(0x2E, 0x7D, 0x32)},
    {GamesBarCrossPromoController::CrossPromoGames::QGIN, "crossPromo_quillmereGin", "\u2666",
     Runtime::Color::FromRgba8(0x6A, 0x1B, 0x9A)},
    {GamesBarCrossPromoController::CrossPromoGames::BHRT, "crossPromo_bramblecourtHearts", "\u2665",
     Runtime::Color::FromRgba8(0xC6, 0x28, 0x28)},
}};

// One promoted game: a tile in the game's colour with its suit and its name; a tap opens its link.
void BuildCrossPromoGame(Runtime::GameObject& root, const CrossPromoLook& look) {
    constexpr float CW = ActionBarTemplates::CrossPromoButtonWidth;
    constexpr float CH = ActionBarTemplates::CrossPromoButtonHeight;
    root.GetTransform().SetSizeDelta({CW, CH});
    auto& tile = TemplateParts::Rounded(root, UiPalette::ButtonRadius, look.colour);
    tile.SetRaycastTarget(true);
    auto& button = root.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&tile);
    Label(Child(root, "Glyph", {0, 34}, {CW, 80}), 72, true, UiPalette::TextLight).SetText(look.glyph);
    auto& name = Label(Child(root, "Name", {0, -44}, {CW - 20, 64}), UiPalette::LabelSize, true, UiPalette::TextLight);
    // A long name first may wrap and then shrinks, but not below 24.
    name.SetWordWrapping(true);
    name.SetAutoSize(true);
    name.SetFontSizeMin(24);
    name.SetFontSizeMax(UiPalette::LabelSize);
    name.SetText(LocalizationManager::Localize(look.nameKey));
    auto& game = root.AddComponent<CrossPromoGame>();
    // Despite its name the field takes the game's enum value, not an address.
    game.gameURL = look.game;
    // The handler holds a Ref and looks the component up at each tap, so a tap after the component
    // has gone does nothing.
    button.OnClick().Subscribe(game, [target = Runtime::Ref<CrossPromoGame>(&game)] {
        if (auto* promo = target.Get()) promo->HandleClick();
    });
}

}  // namespace

// The click area is the Panel child, which fills the root; icon and label are its siblings, and
// the icon takes no raycasts, so a tap on it still reaches the panel. The result gives the caller
// the parts, so it can build further on the frame.
ActionBarButtonFrame ActionBarTemplates::BuildButtonFrame(Runtime::GameObject& root, std::string_view glyph,
                                                          std::string labelKey) {
    root.GetTransform().SetSizeDelta({W, H});
    auto& panel = Child(root, "Panel", {0, 0}, {W, H});
    auto& panelImage = TemplateParts::Rounded(panel, UiPalette::ButtonRadius, UiPalette::PanelDark.WithAlpha(0.92f));
    panelImage.SetRaycastTarget(true);
    auto& button = panel.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&panelImage);

    auto& iconObject = Child(root, "Icon", {0, 24}, {IconSize, IconSize});
    auto& icon = iconObject.AddComponent<Runtime::Image>();
    auto unlocked = IconSprite(glyph);
    // The image gets the sprite first because the same pointer is moved into unlockedStateIcon
    // further down.
    icon.SetSprite(unlocked);
    icon.SetColor(UiPalette::TextLight);
    icon.SetRaycastTarget(false);

    auto& label = Label(Child(root, "Label", {0, -46}, {W - 12, 44}), UiPalette::LabelSize, true, UiPalette::TextLight);
    label.SetAutoSize(true);
    label.SetFontSizeMin(22);
    label.SetFontSizeMax(UiPalette::LabelSize);
    label.SetOverflow(Runtime::TextOverflow::Ellipsis);
    // Gives the caption a text at once; ActionBarIcon writes it again when it starts and after
    // each language change.
    label.SetText(LocalizationManager::Localize(labelKey));

    // The fields are filled only after the component has been added, so they are there for its
    // Start, not for its waking.
    auto& iconComponent = root.AddComponent<ActionBarIcon>();
    iconComponent.actionBarIconImage = icon;
    iconComponent.actionBarIconButton = button;
    iconComponent.actionBarIconText = label;
    iconComponent.unlockedStateIcon = std::move(unlocked);
    iconComponent.lockedStateIcon = IconSprite("padlock");
    iconComponent.unlockedStateColour = UiPalette::TextLight;
    iconComponent.lockedStateColour = UiPalette::TextLight.WithAlpha(UiPalette::DisabledAlpha);
    // The key is moved away here, so this has to stay after the Localize call that reads it.
    iconComponent.actionBarIconName = LocalizedString(std::move(labelKey));

    ActionBarButtonFrame frame;
    frame.root = &root;
    frame.button = button;
    frame.iconImage = icon;
    frame.label = label;
    frame.icon = &iconComponent;
    return frame;
}

void ActionBarTemplates::Register(Runtime::TemplateRegistry& registry) {
    registry.Register(GamesButtonId, [](Runtime::GameObject& root) { BuildButtonFrame(root, "games", GamesLabelKey); });
    registry.Register(TiersButtonId, [](Runtime::GameObject& root) { BuildButtonFrame(root, "tiers", TiersLabelKey); });
    registry.Register(RingsButtonId, [](Runtime::GameObject& root) { BuildButtonFrame(root, "rings", RingsLabelKey); });
    // The plain id is the first game's tile; each game has its own id besides.
    registry.Register(CrossPromoGameId, [](Runtime::GameObject& root) { BuildCrossPromoGame(root, CrossPromoLooks[0]); });
    // The id is the prefix followed by the enum name, such as LSOL. Capturing look by reference is
    // sound because it refers to the element in the static table, not to a copy that ends with the
    // loop.
    for (const CrossPromoLook& look : CrossPromoLooks)
        registry.Register(std::string(GamesBarCrossPromoController::WidgetIdPrefix) +
                              std::string(Runtime::EnumToString(look.game)),
                          [&look](Runtime::GameObject& root) { BuildCrossPromoGame(root, look); });
    registry.Register(BarId, [](Runtime::GameObject& root) { BuildActionBar(root); });
}

ActionBarButtonsController& ActionBarTemplates::BuildActionBar(Runtime::GameObject& canvasRoot) {
    constexpr float Reference = ScreenFit::ReferenceResolution.y;
    // Positions are measured from the canvas centre. With a reference height of 1000 and a bar
    // height of 100 the centre would lie at -450, which puts the bar's lower edge at -500, the
    // bottom of the canvas.
    auto& bar = Child(canvasRoot, "ActionBar", {0, -Reference / 2 + BarHeight / 2}, {ScreenFit::ReferenceResolution.x, BarHeight});
    ScreenFit::PinToEdge(bar.GetTransform(), ScreenFit::Edge::Bottom);
    auto& strip = TemplateParts::Rounded(Child(bar, "Strip", {0, 0}, {ScreenFit::ReferenceResolution.x, BarHeight}), 0,
                                         UiPalette::PanelDark.WithAlpha(0.85f));
    strip.SetRaycastTarget(true);  // a tap between two buttons must not reach the table below
    auto& buttons = Child(bar, "Buttons", {0, 0}, {ScreenFit::ReferenceResolution.x, H});
    Row(buttons);

    // The games bar waits folded away above the row until the Games button opens it.
    constexpr float GamesBarWidth = 3 * CrossPromoButtonWidth + 4 * Spacing + 24;
    // The y offset leaves 10 units between the top of the bar and the bottom of the games bar. The
    // width holds three tiles and the two gaps of 12 between them, plus 48 units: 24 at each side
    // of the centred row. The controller later reads this position as the open one.
    auto& gamesBar = Child(bar, "GamesBar", {0, BarHeight / 2 + GamesBarHeight / 2 + 10}, {GamesBarWidth, GamesBarHeight});
    auto& gamesPanel = TemplateParts::Rounded(gamesBar, UiPalette::PanelRadius, UiPalette::PanelDark.WithAlpha(0.95f));
    gamesPanel.SetRaycastTarget(true);
    // The controller fades the games bar through this group and would add one itself if it were
    // absent.
    gamesBar.AddComponent<Runtime::CanvasGroup>();
    auto& promoButtons = Child(gamesBar, "Buttons", {0, 0}, {GamesBarWidth, CrossPromoButtonHeight});
    Row(promoButtons);
    auto& promo = gamesBar.AddComponent<GamesBarCrossPromoController>();
    promo.buttonsContainer = &promoButtons.GetTransform();
    // Has to start inactive: ToggleGamesBar reads an active bar as open, so the first tap would
    // close it instead of opening it.
    gamesBar.SetActive(false);

    // Comes last, once the row and the games bar exist to be handed over. The row is still empty
    // here; the controller adds the buttons after it starts.
    auto& controller = bar.AddComponent<ActionBarButtonsController>();
    controller.buttonsContainer = &buttons.GetTransform();
    controller.gamesBar = gamesBar;
    return controller;
}

}  // namespace Tarnwick::Spades
