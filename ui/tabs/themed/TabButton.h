#pragma once

#include <memory>

#include "runtime/core/Subscription.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Ref.h"
#include "ui/localization/LocalizedString.h"
#include "ui/themes/ThemeScreenStyleObjects.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Runtime {
class Button;
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

class TabSystem;

// A tab of a TabSystem. The theme's ThemePlayerProfileTabSO gives the active and inactive looks; the
// caption's size and height come from the template.
class TabButton : public ThemeSystem::ThemedComponentBase {
public:
    // Template values.
    Runtime::Ref<Runtime::GameObject> tabTransform;
    Runtime::Ref<Runtime::GameObject> buttonTextTransform;
    Runtime::Ref<Runtime::Button> tabButton;
    Runtime::Ref<Runtime::Image> tabButtonImage;
    Runtime::Ref<Runtime::Text> buttonText;
    // Kept with the template for reference; the theme supplies the font and sprite that are shown.
    Runtime::Color activeTextColor = Runtime::Color::White();
    ThemeSystem::ThemeFontPtr activeFont;
    ThemeSystem::ThemeSpritePtr activeSprite;
    float activeFontSize = 54.0f;
    float activeTextPosition = -4.0f;
    Runtime::Color inactiveTextColor = Runtime::Color::White();
    ThemeSystem::ThemeFontPtr inactiveFont;
    ThemeSystem::ThemeSpritePtr inactiveSprite;
    float inactiveFontSize = 48.0f;
    float inactiveTextPosition = -8.0f;

    // Replaces every click listener of the button with this tab's own and shows the caption.
    void SetupTabButton(const LocalizedString& name, TabSystem* system);
    void OnTabSelected();
    void SelectTab();
    void DeselectTab();

    const LocalizedString& TabName() const { return _tabName; }
    TabSystem* GetTabSystem() const { return _tabSystem.Get(); }
    const std::shared_ptr<const ThemePlayerProfileTabSO>& ThemeTabObject() const { return _themeTabObject; }

    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;

protected:
    void OnDestroy() override;

private:
    void ApplyLook(float textPosition, const std::shared_ptr<const ThemeSystem::ThemeFontSO>& font, float fontSize,
                   const std::shared_ptr<const ThemeSystem::ThemeImageSO>& image);

    LocalizedString _tabName;
    Runtime::Ref<TabSystem> _tabSystem;
    std::shared_ptr<const ThemePlayerProfileTabSO> _themeTabObject;
    Runtime::Subscription _click;
};

}  // namespace Tarnwick::Spades
