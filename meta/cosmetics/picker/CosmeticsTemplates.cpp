/*
 * Builds the cosmetics picker, its grid cell and the unlock popup in code. Register ties each id
 * to a builder; the builder lays out children under the root it is given, adds the behaviour
 * component and points that component's refs at the parts just made. Tints, sprites and active
 * states set here are starting values that the components change when they are set up or shown. In
 * the picker, the blocks from the preview down are chained, each placed from the end of the one
 * before, so changing one size moves all that follows.
 */
#include "meta/cosmetics/picker/CosmeticsTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "hud/effects/ButtonAttentionVfx.h"
#include "meta/cosmetics/picker/CosmeticItemSelectorButton.h"
#include "meta/cosmetics/picker/CosmeticItemUnlockPopup.h"
#include "meta/cosmetics/picker/GameCosmeticsPickerPopup.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/ContentSizeFitter.h"
#include "runtime/ui/GridLayoutGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectMask.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/audio/GenericButtonAudio.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades {

namespace {

using Runtime::Color;
using Runtime::GameObject;
using TemplateParts::Child;
using TemplateParts::Label;
using TemplateParts::Rounded;
using TemplateParts::TopChild;
using TemplateParts::FittedLabel;
using TemplateParts::RoundButton;

constexpr Color PreviewGround = Color::FromRgba8(0x37, 0x47, 0x4F);

// Keeps an icon's proportions inside its square and lets presses through to the ground behind it.
Runtime::Image& Picture(GameObject& object) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    image.SetEnabled(false);  // until an item with a picture is shown
    return image;
}

// A padlock drawn on a 96 x 96 square, white, to be tinted.
std::shared_ptr<const Runtime::Sprite> PadlockSprite() {
    constexpr int pixels = 96;
    // Measures how far a point lies past the straight part of each side, then compares that with
    // the corner radius. For the body below, a point 27 right and 21 up from the centre is 4 past
    // on both axes, and 16 + 16 is within 36, so it is inside; the very corner, 29 and 23, gives
    // 72 and is cut off.
    const auto inRounded = [](float x, float y, float cx, float cy, float hw, float hh, float r) {
        const float dx = std::max(std::abs(x - cx) - (hw - r), 0.0f);
        const float dy = std::max(std::abs(y - cy) - (hh - r), 0.0f);
        return std::abs(x - cx) <= hw && std::abs(y - cy) <= hh && dx * dx + dy * dy <= r * r;
    };
    const auto inCircle = [](float x, float y, float cx, float cy, float r) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    const auto inBox = [](float x, float y, float x0, float y0, float x1, float y1) {
        return x >= x0 && x <= x1 && y >= y0 && y <= y1;
    };
    // Coordinates here have y pointing up. The body spans x 19..77 and y 9..55 with the keyhole
    // cut out; the shackle is a half ring 8 thick standing on the body's top edge at y 55 and
    // reaching y 75.
    const auto covered = [&](float x, float y) {
        const bool body = inRounded(x, y, 48, 32, 29, 23, 6);
        const bool keyhole = inCircle(x, y, 48, 37, 6) || inBox(x, y, 45, 20, 51, 37);
        const bool shackle = (y >= 55 && inCircle(x, y, 48, 55, 20) && !inCircle(x, y, 48, 55, 12)) ||
                             inBox(x, y, 28, 50, 36, 55) || inBox(x, y, 60, 50, 68, 55);
        return (body && !keyhole) || shackle;
    };
    auto texture = Runtime::Texture::Create("CosmeticPadlock", pixels, pixels);
    auto& out = texture->MutablePixels();
    for (int row = 0; row < pixels; ++row)
        for (int column = 0; column < pixels; ++column) {
            int hits = 0;
            // Four samples per pixel smooth the edges. Subtracting the row from the height turns
            // the drawing over, so row 0 samples y 95.75 and 95.25, the top of the padlock.
            for (int sy = 0; sy < 2; ++sy)
                for (int sx = 0; sx < 2; ++sx)
                    if (covered(column + (sx + 0.5f) / 2, pixels - row - (sy + 0.5f) / 2)) ++hits;
            // Multiplied before dividing, as whole-number division of the hits first would lose
            // the partial steps: 1, 2, 3 and 4 hits give 63, 127, 191 and 255.
            const auto alpha = static_cast<std::uint32_t>(hits * 255 / 4);
            // The colour stays white even at alpha 0, so a tint applies evenly and only the alpha
            // shapes the edge.
            out[static_cast<std::size_t>(row) * pixels + column] = (alpha << 24) | 0x00FFFFFFu;
        }
    texture->MarkChanged();
    return Runtime::Sprite::Create(texture->Name(), texture);
}

// Gives a stock button its own width, a localized title and the press sound. The text is looked up
// once, at build time. The result is null when the wrapper has no button, and the popups' refs are
// then empty.
Runtime::Button* StandardButton(GameObject& object, bool confirm, const char* key, float width) {
    auto& wrapper = confirm ? ButtonTemplates::BuildConfirmButton(object) : ButtonTemplates::BuildNeutralButton(object);
    object.GetTransform().SetSizeDelta({width, ButtonTemplates::Height});
    if (auto* title = wrapper.Title.Get()) title->SetText(LocalizationManager::Localize(key));
    Runtime::Button* pressed = wrapper.Button.Get();
    if (pressed) GenericButtonAudio::BindTo(*pressed);
    return pressed;
}

}  // namespace

// The component each builder returns is dropped here; the template is the filled root itself.
void CosmeticsTemplates::Register(Runtime::TemplateRegistry& registry) {
    registry.Register(PickerPopupId, [](GameObject& root) { BuildPicker(root); });
    registry.Register(UnlockPopupId, [](GameObject& root) { BuildUnlockPopup(root); });
    registry.Register(CellId, [](GameObject& root) { BuildCell(root); });
}

CosmeticItemSelectorButton& CosmeticsTemplates::BuildCell(GameObject& root) {
    root.GetTransform().SetSizeDelta({CellSize, CellSize});
    auto& ground = Rounded(root, UiPalette::ButtonRadius, PreviewGround);
    // The ground is the cell's one press target: the picture, padlock and ring above it all refuse
    // raycasts, so a tap anywhere on the cell reaches the button.
    ground.SetRaycastTarget(true);
    auto& button = root.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&ground);
    GenericButtonAudio::BindTo(button);

    auto& picture = Picture(Child(root, "ItemImage", {0, 0}, {CellSize - 24, CellSize - 24}));
    auto& lock = Child(root, "Lock", {0, 0}, {96, 96});
    auto& lockImage = lock.AddComponent<Runtime::Image>();
    lockImage.SetSprite(PadlockSprite());
    lockImage.SetColor(UiPalette::TextLight);
    lockImage.SetRaycastTarget(false);
    // Hidden until SetupButton decides by the item's lock state.
    lock.SetActive(false);

    // The ring is 12 larger than the cell, so it stands out by 6 on every side. Its corner radius
    // grows by the same 6, which keeps its curve parallel to the cell's.
    auto& marker = Child(root, "ItemSelected", {0, 0}, {CellSize + 12, CellSize + 12});
    auto& ring = marker.AddComponent<Runtime::Image>();
    ring.SetSprite(Runtime::ShapeTextures::RoundedRect(UiPalette::ButtonRadius + 6, 10));
    // Sliced, so that stretching the sprite to the cell's size leaves the corners and the line
    // width as drawn.
    ring.SetType(Runtime::Image::Type::Sliced);
    ring.SetColor(UiPalette::Accent);
    ring.SetRaycastTarget(false);
    marker.SetActive(false);

    auto& cell = root.AddComponent<CosmeticItemSelectorButton>();
    // The cell's Awake subscribes to this button and passes over an empty ref without a word, so
    // the refs must be filled before Awake runs.
    cell.button = Runtime::Ref<Runtime::Button>(&button);
    cell.itemSelected = Runtime::Ref<GameObject>(&marker);
    cell.itemImage = Runtime::Ref<Runtime::Image>(&picture);
    cell.lockImage = Runtime::Ref<Runtime::Image>(&lockImage);
    // Slightly bluer than the component's own default, which has 0.35 in all three channels.
    cell.lockedColor = Color(0.35f, 0.35f, 0.38f, 1);
    return cell;
}

GameCosmetics::GameCosmeticsPickerPopup& CosmeticsTemplates::BuildPicker(GameObject& root) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);
    auto& popup = root.AddComponent<GameCosmetics::GameCosmeticsPickerPopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);

    // Offsets of the top children run from the panel's top edge to the child's centre: the header,
    // at 90 and 100 high, covers 40..140, and the body text, at 185 and 90 high, covers 140..230,
    // leaving 20 before the preview.
    auto& panel = Child(root, "Panel", {0, 0}, {PanelWidth, PanelHeight});
    Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelLight).SetRaycastTarget(true);
    auto& header = FittedLabel(TopChild(panel, "Header", 0, 90, {PanelWidth - 280, 100}), UiPalette::TitleSize, 44,
                               true, UiPalette::TextDark);
    auto& body = FittedLabel(TopChild(panel, "Body", 0, 185, {PanelWidth - 120, 90}), UiPalette::BodySize,
                             UiPalette::LabelSize - 4, false, UiPalette::TextMuted, true);
    // The button's left edge lies 130 in from the panel's right side and the header ends 140 in,
    // so a long title stays 10 clear of it.
    auto& close = TopChild(panel, "CloseButton", PanelWidth / 2 - 80, 80, {100, 100});
    auto& closeButton = RoundButton(close, 100, UiPalette::PanelDark, "\u2715", UiPalette::TextLight);

    constexpr float previewTop = 250;
    // The frame is 40 larger than the picture, a border of 20 all round, and its top edge falls
    // exactly on previewTop.
    auto& frame = TopChild(panel, "Preview", 0, previewTop + PreviewSize / 2 + 20, {PreviewSize + 40, PreviewSize + 40});
    Rounded(frame, UiPalette::PanelRadius, PreviewGround).SetRaycastTarget(false);
    auto& preview = Picture(Child(frame, "CurrentActiveItemImage", {0, 0}, {PreviewSize, PreviewSize}));

    // The frame ends at previewTop + PreviewSize + 40, so this leaves a gap of 40 above the grid.
    constexpr float gridTop = previewTop + PreviewSize + 80;
    auto& viewport = TopChild(panel, "ItemList", 0, gridTop + GridHeight / 2, {GridWidth, GridHeight});
    auto& viewportGround = Rounded(viewport, UiPalette::PanelRadius, Color::FromRgba8(0xE3, 0xE7, 0xEA));
    // Takes raycasts so that a drag starting between two cells still scrolls the list.
    viewportGround.SetRaycastTarget(true);
    viewport.AddComponent<Runtime::RectMask>();
    auto& content = GameObject::Create("Items", &viewport);
    // Anchored along the viewport's top edge with the pivot at its own top, so the list is as wide
    // as the viewport and grows downwards as rows are added.
    content.GetTransform().SetAnchors({0, 1}, {1, 1});
    content.GetTransform().SetPivot({0.5f, 1});
    content.GetTransform().SetSizeDelta({0, GridHeight});
    auto& grid = content.AddComponent<Runtime::GridLayoutGroup>();
    constexpr float gap = 24;
    grid.SetCellSize({CellSize, CellSize});
    grid.SetSpacing({gap, gap});
    grid.SetConstraint(Runtime::GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(4);
    grid.SetChildAlignment(Runtime::ChildAlignment::UpperCenter);
    grid.SetPadding({.left = 0, .right = 0, .top = 24, .bottom = 24});
    // Replaces the starting height with what the rows need. Nine items make three rows: 3 cells, 2
    // gaps of 24 and 48 of padding, so 3 * CellSize + 96.
    content.AddComponent<Runtime::ContentSizeFitter>().SetVerticalFit(Runtime::ContentSizeFitter::FitMode::PreferredSize);
    auto& scroll = viewport.AddComponent<Runtime::ScrollRect>();
    scroll.SetContent(&content.GetTransform());
    scroll.SetViewport(&viewport.GetTransform());
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    scroll.SetMovementType(Runtime::ScrollRect::MovementType::Clamped);

    // Despite its name this is the centre line of the first button, whose top edge is 40 below the
    // grid; the save button follows 36 below it.
    constexpr float buttonsTop = gridTop + GridHeight + 40 + ButtonTemplates::Height / 2;
    auto& random = TopChild(panel, "RandomItemButton", 0, buttonsTop, {ButtonTemplates::Width + 300, ButtonTemplates::Height});
    Runtime::Button* randomButton = StandardButton(random, false, UnlockRandomKey, ButtonTemplates::Width + 300);
    // Sits on the random unlock button itself; a tap on a locked cell reaches it through the popup
    // to start the pulse.
    auto& attention = random.AddComponent<ButtonAttentionVfx>();
    auto& save = TopChild(panel, "SaveButton", 0, buttonsTop + ButtonTemplates::Height + 36,
                          {ButtonTemplates::Width + 100, ButtonTemplates::Height});
    Runtime::Button* saveButton = StandardButton(save, true, SaveKey, ButtonTemplates::Width + 100);

    popup.randomItemButton = Runtime::Ref<Runtime::Button>(randomButton);
    popup.itemListContainer = Runtime::Ref<GameObject>(&content);
    popup.currentActiveItemImage = Runtime::Ref<Runtime::Image>(&preview);
    popup.headerText = Runtime::Ref<Runtime::Text>(&header);
    popup.bodyText = Runtime::Ref<Runtime::Text>(&body);
    popup.randomButtonAttentionVfx = Runtime::Ref<ButtonAttentionVfx>(&attention);
    popup.saveButton = Runtime::Ref<Runtime::Button>(saveButton);
    popup.closeButton = Runtime::Ref<Runtime::Button>(&closeButton);
    return popup;
}

CosmeticItemUnlockPopup& CosmeticsTemplates::BuildUnlockPopup(GameObject& root) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);
    auto& popup = root.AddComponent<CosmeticItemUnlockPopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);

    auto& panel = Child(root, "Panel", {0, 0}, {UnlockPanelWidth, UnlockPanelHeight});
    Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelLight).SetRaycastTarget(true);
    auto& title = FittedLabel(TopChild(panel, "Title", 0, 100, {UnlockPanelWidth - 80, 100}), UiPalette::TitleSize, 44,
                              true, UiPalette::TextDark);
    // The frame starts at 180, 30 below the title, which covers 50..150.
    auto& frame = TopChild(panel, "Picture", 0, 180 + PreviewSize / 2 + 20, {PreviewSize + 40, PreviewSize + 40});
    Rounded(frame, UiPalette::PanelRadius, UiPalette::Accent).SetRaycastTarget(false);
    auto& picture = Picture(Child(frame, "UnlockedImage", {0, 0}, {PreviewSize, PreviewSize}));
    // Placed at a fixed 720, not measured from the picture: it covers 665..775, so the frame above
    // stays clear of it only while PreviewSize is at most 445.
    auto& subtitle = FittedLabel(TopChild(panel, "Subtitle", 0, 720, {UnlockPanelWidth - 100, 110}), UiPalette::BodySize,
                                 UiPalette::LabelSize - 4, false, UiPalette::TextMuted, true);
    // Measured from the panel's bottom, with 70 left under the button, so it follows a change of
    // the panel's height while the parts above stay put.
    auto& ok = TopChild(panel, "CloseButton", 0, UnlockPanelHeight - 70 - ButtonTemplates::Height / 2,
                        {ButtonTemplates::Width, ButtonTemplates::Height});
    Runtime::Button* okButton = StandardButton(ok, true, ContinueKey, ButtonTemplates::Width);

    popup.unlockedImage = Runtime::Ref<Runtime::Image>(&picture);
    popup.titleText = Runtime::Ref<Runtime::Text>(&title);
    popup.subtitleText = Runtime::Ref<Runtime::Text>(&subtitle);
    // The continue button is the popup's close button; pressing it runs ClosePopup.
    popup.closeButton = Runtime::Ref<Runtime::Button>(okButton);
    return popup;
}

}  // namespace Tarnwick::Spades
