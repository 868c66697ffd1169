/*
 * Shows which stamp the current deal is worth and keeps the wording in the selected language.
 * ShowImpl picks the picture and the name key from the service's current record, and ApplyTexts
 * turns the key into text. ApplyTexts also runs on enabling and on a language change, so it has to
 * cope with a key that is not chosen yet.
 */
#include "dailydeal/popups/DailyDealScoreContextualPopup.h"

#include "dailydeal/DealStamp.h"
#include "foundation/core/GameSystems.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades {

void DailyDealScoreContextualPopup::Awake() {
    dailyDealService = GameSystems::TryGet<IDailyDealService>();
    if (Runtime::Button* button = closeButton.Get())
        button->OnClick().Subscribe(*this, [this] {
            if (!IsClosing()) CloseAsVoid();
        });
}

void DailyDealScoreContextualPopup::OnEnable() {
    ApplyTexts();
    _languageChanged = DailyDealPopupSupport::FollowLanguage([this] { ApplyTexts(); });
}

void DailyDealScoreContextualPopup::OnDisable() { _languageChanged = Runtime::Subscription(); }

void DailyDealScoreContextualPopup::DoDestroy() { _languageChanged = Runtime::Subscription(); }

void DailyDealScoreContextualPopup::ShowImpl() {
    const auto record = dailyDealService ? dailyDealService->GetCurrentGameData() : nullptr;
    // With no service or no record, the picture and the name key keep the values they had.
    if (!record) {
        DailyDealPopupSupport::LogError("No Daily Deal game data found!");
        return;
    }
    const bool jeweled = DealStamp::IsJeweled(*record);
    if (Runtime::Image* image = stampImage.Get()) image->SetSprite(jeweled ? stampJeweledSprite : stampRegularSprite);
    _stampNameKey = jeweled ? stampJeweledNameKey : stampRegularNameKey;
    ApplyTexts();
}

void DailyDealScoreContextualPopup::ApplyTexts() {
    fixedTexts.Apply();
    // An empty key leaves the name text untouched rather than looking up nothing.
    if (Runtime::Text* text = stampNameText.Get(); text && !_stampNameKey.empty())
        text->SetText(LocalizationManager::Localize(_stampNameKey));
}

}  // namespace Tarnwick::Spades
