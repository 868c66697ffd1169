/*
 * Draws one themed tab and passes its clicks to the TabSystem that owns the row. SetupTabButton
 * gives it a caption, a system and a click listener; a click goes to the system, which answers by
 * calling SelectTab or DeselectTab on the buttons in its list. Both end in ApplyLook, which mixes
 * the theme's font and image with the template's size and position. A theme change swaps the
 * stored theme object and applies again whichever look fits the current selection.
 */
#include "ui/tabs/themed/TabButton.h"

#include "runtime/math/Vector3.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/tabs/themed/TabSystem.h"
#include "ui/themes/ThemeAssets.h"

namespace Tarnwick::Spades {

void TabButton::SetupTabButton(const LocalizedString& name, TabSystem* system) {
    Runtime::Button* button = tabButton.Get();
    // The old subscription is dropped and the button's listeners are cleared before anything new
    // is set, so calling this again does not leave two listeners that each select the tab.
    _click = Runtime::Subscription();
    if (button) button->OnClick().Clear();
    _tabName = name;
    if (Runtime::Text* text = buttonText.Get()) {
        if (LocalizationManager* localization = LocalizationManager::Instance())
            localization->UpdateTextWithLocalizedString(*text, _tabName, {});
        else
            text->SetText(LocalizationManager::Localize(_tabName.TableEntryReference));
    }
    _tabSystem = Runtime::Ref<TabSystem>(system);
    // Subscribed last, once _tabSystem is set. The listener holds a bare `this`, so _click must
    // not outlast the tab; OnDestroy resets it.
    if (button) _click = button->OnClick().Subscribe([this] { OnTabSelected(); });
}

void TabButton::OnTabSelected() {
    if (TabSystem* system = _tabSystem.Get()) system->OnTabSelected(this);
}

// A null font or image leaves the one now shown in place, while position and size are applied
// regardless. The caption's local x and z are set to 0, so a sideways offset from the template
// does not survive.
void TabButton::ApplyLook(float textPosition, const std::shared_ptr<const ThemeSystem::ThemeFontSO>& font,
                          float fontSize, const std::shared_ptr<const ThemeSystem::ThemeImageSO>& image) {
    if (Runtime::GameObject* caption = buttonTextTransform.Get())
        caption->GetTransform().SetLocalPosition(Runtime::Vector3{0.0f, textPosition, 0.0f});
    if (Runtime::Text* text = buttonText.Get()) {
        if (font) font->SetTextObjectFont(text);
        text->SetFontSize(fontSize);
    }
    if (image) image->SetObjectImage(tabButtonImage.Get());
}

// Works before a theme has arrived, changing just the caption's size and height. With the default
// values, selecting moves the caption from -8 to -4 and grows it from 48 to 54.
void TabButton::SelectTab() {
    ApplyLook(activeTextPosition, _themeTabObject ? _themeTabObject->activeFont : nullptr, activeFontSize,
              _themeTabObject ? _themeTabObject->activeTab : nullptr);
}

void TabButton::DeselectTab() {
    ApplyLook(inactiveTextPosition, _themeTabObject ? _themeTabObject->inactiveFont : nullptr, inactiveFontSize,
              _themeTabObject ? _themeTabObject->inactiveTab : nullptr);
}

void TabButton::OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) {
    if (!tabButton || !tabButtonImage || !buttonText) return;
    if (!targetTheme || !themeObjectIdentifier) return;
    try {
        _themeTabObject = targetTheme->GetIdentifierObject<ThemePlayerProfileTabSO>(*themeObjectIdentifier);
        if (!_themeTabObject) {
            // _themeTabObject is already null here, so the font and image on screen stay, and
            // later selections change only size and position.
            ReportWrongType(*targetTheme, *themeObjectIdentifier);
            return;
        }
        TabSystem* system = _tabSystem.Get();
        // The system's record decides the look, so a theme change keeps the selected tab
        // highlighted. A tab that has no system yet takes the inactive look.
        if (system && system->CurrentSelectedTab() == this)
            SelectTab();
        else
            DeselectTab();
    } catch (const ThemeSystem::ThemeKeyNotFoundError&) {
        Runtime::PlatformLog::Error("TabButton: Failed to retrieve theme object");
        _themeTabObject.reset();
        tabButtonImage->SetSprite(nullptr);
        ThemeSystem::ThemeAssets::ApplyFont(*buttonText, nullptr);
    }
}

void TabButton::OnDestroy() {
    ThemedComponentBase::OnDestroy();
    _click = Runtime::Subscription();
}

}  // namespace Tarnwick::Spades
