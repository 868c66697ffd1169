/*
 * Keeps a popup's texts in step with the selected language: waking subscribes to language changes
 * and fills the texts once, and destruction ends that subscription before the base class tears
 * down.
 */
#include "content/ftue/FtuePopupBase.h"

#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades {

void FtuePopupBase::Awake() {
    PopupBase::Awake();
    if (auto* localization = LocalizationManager::Instance())
        _languageChanged = localization->OnLanguageChanged().Subscribe([this] { FillTexts(); });
    FillTexts();
}

void FtuePopupBase::DoDestroy() {
    // The handler captures this, so it has to be gone before the view is.
    _languageChanged.Unsubscribe();
    PopupBase::DoDestroy();
}

void FtuePopupBase::Write(const Runtime::Ref<Runtime::Text>& text, LocalizedString& string, LocParameters arguments) {
    Runtime::Text* target = text.Get();
    if (!target || string.IsEmpty()) return;
    if (auto* localization = LocalizationManager::Instance()) {
        localization->UpdateTextWithLocalizedString(*target, string, std::move(arguments));
    } else {
        target->SetText(LocalizationManager::Localize(string.TableEntryReference, arguments));
    }
}

}  // namespace Tarnwick::Spades
