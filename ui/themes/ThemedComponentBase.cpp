/*
 * Ties a component's life to the theme: on waking it dresses itself in the current theme and then
 * follows changes until it is destroyed. Derived classes override OnThemeChanged and call the
 * helpers here to place existing rectangles and to build extra objects the theme asks for. Both
 * helpers look up settings by identifier and share the same small transform steps.
 */
#include "ui/themes/ThemedComponentBase.h"

#include <algorithm>

#include "foundation/core/GameSystems.h"
#include "runtime/scene/RectTransform.h"
#include "ui/themes/ThemeService.h"

namespace Tarnwick::ThemeSystem {

// The order matters: the services must be held before OnThemeChanged, whose helpers use them, and
// DoAwakeExecution runs last, on a component that is already dressed and subscribed.
void ThemedComponentBase::Awake() {
    _assetInstantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    _gameAssetDataHolder = GameSystems::TryGet<GameAsset::IGameAssetData>();
    _themeService = GameSystems::Get<ThemeService>();
    _themeSystem = _themeService->CurrentThemeSystem();
    OnThemeChanged(_themeService->CurrentTheme());
    SubscribeThemeChange();
    DoAwakeExecution();
}

void ThemedComponentBase::OnDestroy() {
    UnsubscribeThemeChange();
}

void ThemedComponentBase::SubscribeThemeChange() {
    if (!_themeSystem) return;
    // Ends an earlier subscription first, so a repeated call does not leave two handlers.
    UnsubscribeThemeChange();
    // The handler captures this, so the subscription must end before the component goes; OnDestroy
    // sees to that.
    _themeChanged = _themeSystem->OnThemeChanged().Subscribe([this](const ThemePtr& theme) { OnThemeChanged(theme); });
}

void ThemedComponentBase::UnsubscribeThemeChange() {
    if (!_themeSystem) return;
    _themeChanged = Runtime::Subscription();
}

void ThemedComponentBase::OnThemeChanged(const ThemePtr& /*targetTheme*/) {}

// An object of the wrong kind is logged and skipped, but an identifier with nothing filed under it
// throws ThemeKeyNotFoundError out of the loop, and later entries are not reached.
void ThemedComponentBase::ApplyOffsetSettings(const ThemePtr& targetTheme) {
    if (!targetTheme || transformSettings.empty()) return;
    for (const auto& [rectangle, identifier] : transformSettings) {
        if (!identifier) continue;
        const auto settings = targetTheme->GetIdentifierObject<ThemeTransformSettingsSO>(*identifier);
        if (!settings) {
            ReportWrongType(*targetTheme, *identifier);
            continue;
        }
        // The rectangle's object may be gone by now; only its anchored position is set, and the
        // other settings are not used here.
        if (auto* object = rectangle.Get()) ApplyOffset(object->GetTransform(), *settings);
    }
}

void ThemedComponentBase::TryInstantiateAdditionalStyleObject(const ThemePtr& targetTheme) {
    // Without a catalogue or an instantiator nothing can be built, so the extras are left out
    // quietly.
    if (!targetTheme || !_gameAssetDataHolder || !_assetInstantiator || styleObjects.empty()) return;
    for (const auto& [parent, identifier] : styleObjects) {
        if (!identifier) continue;
        const auto style = targetTheme->GetIdentifierObject<ThemeStyleObjectSO>(*identifier);
        if (!style) {
            ReportWrongType(*targetTheme, *identifier);
            continue;
        }
        const auto reference = _gameAssetDataHolder->GetAssetReferenceByName(
            GameAsset::GameAssetType::ThemedObjectViewAssets, style->StyleObjectData.AssetReference);
        // A missing id is logged by the catalogue, a failed build by the instantiator.
        if (!reference) continue;
        const auto instance = _assetInstantiator->Instantiate(reference, parent.Get());
        auto* created = instance.Get();
        if (!created) continue;
        const auto& settings = style->StyleObjectData.TransformSettings;
        // Without transform settings the new object stays as it was built.
        if (!settings) continue;
        auto& transform = created->GetTransform();
        TryApplySiblingIndex(transform, *settings);
        // Anchors go before the offset because the anchored position is measured from them.
        TryApplyAnchorOverride(transform, *settings);
        ApplyScale(transform, *settings);
        ApplyOffset(transform, *settings);
        ApplyRotation(transform, *settings);
    }
}

void ThemedComponentBase::TryApplyAnchorOverride(Runtime::RectTransform& transform,
                                                 const ThemeTransformSettingsSO& settings) {
    if (settings.overrideAnchor) transform.SetAnchors(settings.anchorMin, settings.anchorMax);
}

void ThemedComponentBase::ApplyOffset(Runtime::RectTransform& transform, const ThemeTransformSettingsSO& settings) {
    transform.SetAnchoredPosition(settings.offset);
}

void ThemedComponentBase::ApplyRotation(Runtime::RectTransform& transform, const ThemeTransformSettingsSO& settings) {
    auto angles = transform.LocalEulerAngles();
    // Adds to the present angle, while scale and offset replace theirs: an object built at 90
    // degrees with a rotationAngle of 15 ends at 105.
    angles.z += settings.rotationAngle;
    transform.SetLocalEulerAngles(angles);
}

void ThemedComponentBase::ApplyScale(Runtime::RectTransform& transform, const ThemeTransformSettingsSO& settings) {
    transform.SetLocalScale(settings.scale);
}

void ThemedComponentBase::TryApplySiblingIndex(Runtime::RectTransform& transform,
                                               const ThemeTransformSettingsSO& settings) {
    if (settings.siblingIndex < 0) return;
    const auto* parent = transform.Parent();
    // Past the last place means the last place.
    const std::size_t siblings = parent ? parent->ChildCount() : transform.SiblingIndex() + 1;
    // The parent's count includes this transform, so it is at least 1 and the subtraction cannot
    // wrap. Among four siblings, an index of 9 becomes 3 and an index of 2 stays 2.
    transform.SetSiblingIndex(std::min(static_cast<std::size_t>(settings.siblingIndex), siblings - 1));
}

// The caller must handle null, which is returned after the error line when the theme has no
// fallback.
ThemeFontPtr ThemedComponentBase::FallbackFont(const ThemeSO& theme) {
    if (theme.fallbackFont) return theme.fallbackFont;
    Runtime::PlatformLog::Error("ThemedFontComponent: No fallback font found.");
    return nullptr;
}

// Names the identifier, the theme and the component's object, so the wrongly filed entry can be
// found from the log alone.
void ThemedComponentBase::ReportWrongType(const ThemeSO& theme, const ThemeIdentifierSO& identifier) const {
    Runtime::PlatformLog::Error("ThemedComponentBase: the object filed under " + identifier.Name() + " in theme " +
                                theme.themeName + " is not the kind of style object '" + GetGameObject().Name() +
                                "' needs; it is left as it is");
}

}  // namespace Tarnwick::ThemeSystem
