/*
 * Builds the unlock popup's object tree in code and wires it to a UniversalUnlockPopup component.
 * Register hands the template registry a callback that runs Build on a root object. Build creates
 * the backdrop, stage, podium, icon, badges, texts and button, then stores references to them in
 * the popup, which later recolours and fills them. Looks supplies the list the popup searches by
 * unlockable name, so the names used there must match what the context carries.
 */
#include "meta/unlock/UnlockTemplates.h"

#include <memory>
#include <string>

#include "foundation/core/GameSystems.h"
#include "meta/unlock/UniversalUnlockPopup.h"
#include "rules/data/IGameData.h"
#include "rules/display/EngineDisplayData.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Shadow.h"
#include "runtime/ui/Text.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/audio/GenericButtonAudio.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"
#include "ui/widgets/UnlockBreadcrumbController.h"

namespace Tarnwick::Spades {

namespace {

using Runtime::Color;
using Runtime::GameObject;
using TemplateParts::Child;
using TemplateParts::Label;
using TemplateParts::Rounded;
using Look = UniversalUnlockPopup::UnlockableVisualDefinition;

constexpr Color Backdrop = Color::FromRgba8(0x12, 0x16, 0x2B);
constexpr Color LeaguePurple = Color::FromRgba8(0x7E, 0x57, 0xC2);
constexpr Color PromotionGold = Color::FromRgba8(0xFF, 0xB3, 0x00);
constexpr Color PowerUpBlue = Color::FromRgba8(0x29, 0xB6, 0xF6);
constexpr Color PowerUpGreen = Color::FromRgba8(0x66, 0xBB, 0x6A);
constexpr Color PowerUpRed = Color::FromRgba8(0xEF, 0x53, 0x50);
constexpr Color PodiumSlate = Color::FromRgba8(0x45, 0x5A, 0x64);
constexpr Color PodiumPlum = Color::FromRgba8(0x4A, 0x35, 0x7A);

// Replaces the alpha and keeps the colour channels, so one constant can serve both a strong glow
// and a faint beam.
Color WithAlpha(Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }

// Shapes ignore taps by default, so decoration does not swallow input meant for the button; a
// caller that wants taps switches the target back on through the returned image.
Runtime::Image& Shape(GameObject& object, std::shared_ptr<const Runtime::Sprite> sprite, Color color) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(std::move(sprite));
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

Runtime::Text& Fitted(Runtime::Text& text, float minimum, bool wrap) {
    // The size the label was created with is read before auto-sizing is turned on and becomes the
    // upper limit. Text therefore only shrinks: the star glyph starts at 150 and may go down to
    // 60.
    const float size = text.FontSize();
    text.SetWordWrapping(wrap);
    text.SetAutoSize(true);
    text.SetFontSizeMin(minimum);
    text.SetFontSizeMax(size);
    return text;
}

// The picture of a power-up the game data shows it with, when it has one.
std::shared_ptr<const Runtime::Sprite> DisplayIcon(const std::string& name) {
    // Null comes back when the game data, the row, its display object or the icon is missing. The
    // popup then keeps the template's placeholder icon for that power-up.
    auto gameData = GameSystems::TryGet<IGameData>();
    std::shared_ptr<const EngineDisplayData> row;
    if (!gameData || !gameData->TryGetData<EngineDisplayData>(name, row)) return nullptr;
    auto display = row->scriptableObject.As<GenericDisplayData>();
    return display ? display->icon : nullptr;
}

// Each entry is filled by position: name, sprite, background, spotlight, podium, title,
// sub-header, description. Swapping two colours or two strings would still compile. The power-up
// icons are looked up when this runs, so a picture the game data lacks at that moment stays null
// in this list.
std::vector<Look> Looks() {
    std::vector<Look> looks;
    // This look has no sprite, so the popup shows the template's own icon for it.
    looks.push_back({UnlockTemplates::LeaguesUnlockName, nullptr, WithAlpha(LeaguePurple, 0.75f),
                     WithAlpha(Color::White(), 0.22f), PodiumPlum, LocalizedString(UnlockTemplates::LeaguesTitleKey),
                     LocalizedString(UnlockTemplates::LeaguesSubHeaderKey),
                     LocalizedString(UnlockTemplates::LeaguesDescriptionKey)});
    // Sprite and sub-header stay empty because the promotion path fills them from the tier: its
    // icon, and a sentence built around its name.
    looks.push_back({UnlockTemplates::PromotionName, nullptr, WithAlpha(PromotionGold, 0.7f),
                     WithAlpha(UiPalette::Accent, 0.3f), PodiumSlate,
                     LocalizedString(UnlockTemplates::PromotionTitleKey), LocalizedString(),
                     LocalizedString(UnlockTemplates::PromotionDescriptionKey)});
    // Paired by index with PowerUpNames, so "superSpade" is blue, "hotHand" gold, "pointDoubler"
    // green and "changeBid" red. A fifth power-up needs a colour here and a higher loop limit.
    const Color powerUpColours[4] = {PowerUpBlue, PromotionGold, PowerUpGreen, PowerUpRed};
    for (int i = 0; i < 4; ++i) {
        const std::string name = UnlockTemplates::PowerUpNames[i];
        // The title is shared by the power-ups, while the other two keys grow from the name:
        // "hotHand" gives "hotHand.displayName" and "hotHand.description".
        looks.push_back({name, DisplayIcon(name), WithAlpha(powerUpColours[i], 0.7f),
                         WithAlpha(powerUpColours[i], 0.3f), PodiumSlate,
                         LocalizedString(UnlockTemplates::PowerUpTitleKey), LocalizedString(name + ".displayName"),
                         LocalizedString(name + ".description")});
    }
    return looks;
}

// A beam of light from a top corner down onto the podium.
Runtime::Image& Spotlight(GameObject& parent, const char* name, float x, float angle) {
    auto& beam = Child(parent, name, {x, 180}, {260, 1300});
    beam.GetTransform().SetLocalEulerAngles({0, 0, angle});
    return Shape(beam, Runtime::ShapeTextures::SoftRoundedRect(120, 90), WithAlpha(Color::White(), 0.2f));
}

}  // namespace

void UnlockTemplates::Register(Runtime::TemplateRegistry& registry) {
    registry.Register(PopupId, [](GameObject& root) { Build(root); });
}

UniversalUnlockPopup& UnlockTemplates::Build(GameObject& root) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);

    // The backdrop takes every tap, so nothing under the celebration reacts.
    auto& backdrop = GameObject::Create("Backdrop", &root);
    backdrop.GetTransform().StretchToParent();
    // Shape turns the raycast target off, so it has to be switched on again here.
    Shape(backdrop, Runtime::ShapeTextures::RoundedRect(1), WithAlpha(Backdrop, 0.92f)).SetRaycastTarget(true);

    auto& stage = Child(root, "Stage", {0, 0}, {1080, 1920});
    auto& light = Shape(Child(stage, "BackgroundLight", {0, 380}, {1200, 1200}), Runtime::ShapeTextures::SoftBlob(512),
                        WithAlpha(LeaguePurple, 0.75f));
    // The beams mirror each other: position and angle both change sign between left and right.
    auto& left = Spotlight(stage, "SpotlightLeft", -260, -22);
    auto& right = Spotlight(stage, "SpotlightRight", 260, 22);

    // Two images form the podium, a 520-wide top and a 480-wide front. Both go into _podiums, so a
    // look tints them together.
    auto& podium = Child(stage, "Podium", {0, 150}, {PodiumWidth, 110});
    auto& podiumTop = Shape(Child(podium, "Top", {0, 40}, {PodiumWidth, 70}), Runtime::ShapeTextures::Circle(256),
                            PodiumPlum);
    auto& podiumFront = Rounded(Child(podium, "Front", {0, -10}, {PodiumWidth - 40, 90}), 20, PodiumPlum);
    podiumFront.SetRaycastTarget(false);

    // The icon stands on the podium; a promotion shrinks it and sets it lower on its anchor.
    auto& iconAnchor = Child(stage, "IconAnchor", {0, 260}, {IconSize, IconSize});
    auto& iconObject = Child(iconAnchor, "Icon", {0, 110}, {IconSize, IconSize});
    auto& icon = Shape(iconObject, Runtime::ShapeTextures::Circle(256), UiPalette::Accent);
    // The glyph is a child of the icon on purpose: once a real sprite is shown, the popup hides
    // the icon's children and the placeholder star goes with them.
    Fitted(Label(Child(iconObject, "Glyph", {0, 0}, {IconSize, IconSize}), 150, true, UiPalette::TextDark), 60, false)
        .SetText("\xE2\x98\x85");

    // How many of the power-up the player now holds, on the icon's top-right; the badge shows and hides
    // its count line.
    auto& badge = Child(iconAnchor, "Breadcrumb", {IconSize / 2 - 10, 110 + IconSize / 2 - 20}, {140, 90});
    auto& badgeText = Label(Child(badge, "Text", {0, 0}, {140, 90}), UiPalette::BigNumberSize - 16, true,
                            UiPalette::TextLight);
    auto& edge = badgeText.GetGameObject().AddComponent<Runtime::Shadow>();
    edge.SetOffset({3, -3});
    edge.SetColor(Color(0, 0, 0, 0.7f));
    badgeText.GetGameObject().SetActive(false);
    auto& breadcrumb = badge.AddComponent<UnlockBreadcrumbController>();
    breadcrumb.breadcrumbText = &badgeText;
    breadcrumb.breadcrumbTransform = RectRef(&badge.GetTransform());

    // The level of a repeated last tier, on the podium's front.
    auto& tierBadge = Child(stage, "TierIncrementBadge", {0, 140}, {150, 90});
    Rounded(tierBadge, 45, UiPalette::Accent).SetRaycastTarget(false);
    auto& tierText = Label(Child(tierBadge, "Text", {0, 0}, {150, 90}), UiPalette::BodySize + 8, true,
                           UiPalette::TextDark);
    // Starts hidden; only a promotion with an increment above 0 turns it on.
    tierBadge.SetActive(false);

    auto& title = Fitted(Label(Child(stage, "Title", {0, -40}, {960, 120}), UiPalette::TitleSize + 8, true,
                               UiPalette::Accent),
                         44, false);
    auto& subHeader = Fitted(Label(Child(stage, "SubHeader", {0, -160}, {940, 100}), UiPalette::BodySize + 8, true,
                                   UiPalette::TextLight),
                             32, true);
    auto& description = Fitted(Label(Child(stage, "Description", {0, -300}, {900, 170}), UiPalette::BodySize, false,
                                     UiPalette::TextLight),
                               28, true);

    auto& continueObject = Child(stage, "ContinueButton", {0, -560}, {ButtonTemplates::Width, ButtonTemplates::Height});
    auto& continueButton = ButtonTemplates::BuildConfirmButton(continueObject);
    // The size is set once more after the button is built, so the template's measure holds
    // whatever the builder did to it.
    continueObject.GetTransform().SetSizeDelta({ButtonTemplates::Width, ButtonTemplates::Height});
    if (auto* label = continueButton.Title.Get()) label->SetText(LocalizationManager::Localize(ContinueKey));
    if (auto* pressed = continueButton.Button.Get()) GenericButtonAudio::BindTo(*pressed);

    auto& popup = root.AddComponent<UniversalUnlockPopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);
    // The popup skips references that are not set, so a part forgotten here causes no error and
    // simply stops being updated.
    popup._popupTitle = &title;
    popup._subHeader = &subHeader;
    popup._description = &description;
    popup._boostIcon = &icon;
    popup._backgroundLight = &light;
    popup._spotlights = {Runtime::Ref<Runtime::Image>(&left), Runtime::Ref<Runtime::Image>(&right)};
    popup._podiums = {Runtime::Ref<Runtime::Image>(&podiumTop), Runtime::Ref<Runtime::Image>(&podiumFront)};
    popup._breadcrumbController = &breadcrumb;
    popup._continueButton = continueButton.Button;
    // The title and description use the same keys as the promotion look, so both sources of these
    // texts agree.
    popup.leaguePromotionTitle = LocalizedString(PromotionTitleKey);
    popup.leaguePromotionDescription = LocalizedString(PromotionDescriptionKey);
    popup.leaguesPromotionIncrementalSubDescription = LocalizedString(PromotionIncrementalSubHeaderKey);
    popup.leaguesPromotionSubDescription = LocalizedString(PromotionSubHeaderKey);
    popup.leagueIncrementalTierBadge = &tierBadge;
    popup.leagueIncrementalTierText = &tierText;
    popup._predefinedStyles = Looks();
    // Until a look applies, the popup reads as a plain unlock.
    title.SetText(LocalizationManager::Localize(PowerUpTitleKey));
    return popup;
}

}  // namespace Tarnwick::Spades
