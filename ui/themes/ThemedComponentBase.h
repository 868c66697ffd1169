#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "runtime/core/Subscription.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "ui/themes/ThemeSO.h"
#include "ui/themes/ThemeStyleObjects.h"
#include "ui/themes/ThemeSystemSO.h"

namespace Tarnwick::ThemeSystem {

class ThemeService;

// The base of every component that takes its look from the current theme: when it wakes it applies the
// theme service's theme, then every theme the theme system changes to, until it is destroyed. The
// template sets the identifier and the references before it wakes; the theme service must be registered
// and initialised by then. Main thread only.
class ThemedComponentBase : public Runtime::Component {
public:
    using RectObject = Runtime::Ref<Runtime::GameObject>;

    // Template values.
    ThemeIdentifierPtr themeObjectIdentifier;
    // A rectangle (a child or this object) and the identifier of its ThemeTransformSettingsSO.
    std::vector<std::pair<RectObject, ThemeIdentifierPtr>> transformSettings;
    // A parent rectangle and the identifier of the ThemeStyleObjectSO to instantiate under it.
    std::vector<std::pair<RectObject, ThemeIdentifierPtr>> styleObjects;

    const ThemeSystemPtr& CurrentThemeSystem() const { return _themeSystem; }

    // Removes and adds again, so a component is never subscribed twice.
    void SubscribeThemeChange();
    void UnsubscribeThemeChange();

    // Applies the theme; empty here.
    virtual void OnThemeChanged(const ThemePtr& targetTheme);

protected:
    void Awake() override;
    // Subclasses that override it call this one, so that the subscription ends.
    void OnDestroy() override;
    // Runs last when the component wakes, after the first theme was applied.
    virtual void DoAwakeExecution() {}

    virtual void ApplyOffsetSettings(const ThemePtr& targetTheme);
    virtual void TryInstantiateAdditionalStyleObject(const ThemePtr& targetTheme);
    virtual void TryApplyAnchorOverride(Runtime::RectTransform& transform, const ThemeTransformSettingsSO& settings);
    virtual void ApplyOffset(Runtime::RectTransform& transform, const ThemeTransformSettingsSO& settings);
    virtual void ApplyRotation(Runtime::RectTransform& transform, const ThemeTransformSettingsSO& settings);
    virtual void ApplyScale(Runtime::RectTransform& transform, const ThemeTransformSettingsSO& settings);
    virtual void TryApplySiblingIndex(Runtime::RectTransform& transform, const ThemeTransformSettingsSO& settings);

    // The shared pattern: look the style object up under `themeObjectIdentifier` and apply it; when the
    // theme lacks it, log `missingLine` (when there is one) and fall back. An object of another type is logged and
    // nothing is changed.
    template <class T>
    void ApplyStyle(const ThemePtr& targetTheme, const std::string& missingLine,
                    const std::function<void(const T&)>& apply, const std::function<void()>& fallback) {
        if (!targetTheme || !themeObjectIdentifier) return;
        try {
            const auto style = targetTheme->GetIdentifierObject<T>(*themeObjectIdentifier);
            if (!style) {
                ReportWrongType(*targetTheme, *themeObjectIdentifier);
                return;
            }
            apply(*style);
        } catch (const ThemeKeyNotFoundError&) {
            if (!missingLine.empty()) Runtime::PlatformLog::Error(missingLine);
            if (fallback) fallback();
        }
    }

    // The theme's fallback font for one text, or, when it has none, the error line and none.
    static ThemeFontPtr FallbackFont(const ThemeSO& theme);
    void ReportWrongType(const ThemeSO& theme, const ThemeIdentifierSO& identifier) const;

    std::shared_ptr<GameAsset::IAssetInstantiator> _assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetDataHolder;
    std::shared_ptr<ThemeService> _themeService;

private:
    ThemeSystemPtr _themeSystem;
    Runtime::Subscription _themeChanged;
};

}  // namespace Tarnwick::ThemeSystem
