/*
 * Shows a weekday name from its localization key and colours it from the theme. DoAwakeExecution
 * and OnThemeChanged both take the colour through ResolveColor, while SetupDay and each language
 * change rewrite the text through WriteText.
 */
#include "dailydeal/calendar/CalendarDayHeaderView.h"

#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades {

void CalendarDayHeaderView::DoAwakeExecution() {
    _created = true;
    if (CurrentThemeSystem() && ResolveColor(CurrentThemeSystem()->CurrentTheme()))
        if (Runtime::Text* text = dayHeaderText.Get()) text->SetColor(dayHeaderColor);
    if (LocalizationManager* texts = LocalizationManager::Instance())
        _languageChanged = texts->OnLanguageChanged().Subscribe([this] { WriteText(); });
}

void CalendarDayHeaderView::OnDestroy() {
    // The subscription's callback holds this object's address, so it is dropped before the base
    // class is torn down.
    _languageChanged.Unsubscribe();
    ThemedComponentBase::OnDestroy();
}

bool CalendarDayHeaderView::ResolveColor(const ThemeSystem::ThemePtr& theme) {
    if (!theme || !themeObjectIdentifier) return false;
    try {
        const auto color = theme->GetIdentifierObject<ThemeSystem::ThemeColorSO>(*themeObjectIdentifier);
        if (!color) return false;
        dayHeaderColor = color->color;
        return true;
    } catch (const ThemeSystem::ThemeKeyNotFoundError&) {
        // A theme without this identifier is no error: the header keeps the colour it has.
        return false;
    }
}

void CalendarDayHeaderView::OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) {
    // The first call comes before the header is made; the colour is resolved once it is.
    if (!_created || !CurrentThemeSystem()) return;
    Runtime::Text* text = dayHeaderText.Get();
    if (text && ResolveColor(targetTheme)) text->SetColor(dayHeaderColor);
}

void CalendarDayHeaderView::SetupDay(const std::string& targetDayKey) {
    targetDay = targetDayKey;
    WriteText();
}

void CalendarDayHeaderView::WriteText() {
    Runtime::Text* text = dayHeaderText.Get();
    // A language change may come before a key is set; the text is then left alone.
    if (!text || targetDay.empty()) return;
    text->SetText(LocalizationManager::Localize(targetDay));
}

}  // namespace Tarnwick::Spades
