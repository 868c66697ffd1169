/*
 * Fills the victory popup from the record in its context: the stamp picture and the score line.
 * ShowImpl stores the record before it calls ApplyStamp, which reads it from the member. The stamp
 * notification calls ApplyStamp too, at whatever moment it comes, so the picture can be chosen
 * before, during or after the show.
 */
#include "dailydeal/popups/DailyDealVictoryPopup.h"

#include "dailydeal/DealStamp.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

void DailyDealVictoryPopup::Awake() {
    if (Runtime::Button* button = _ctaButton.Get())
        button->OnClick().Subscribe(*this, [this] {
            if (!IsClosing()) CloseAsVoid();
        });
    // The lifecycle does not wait for the stamp it grants: when the popup opens before the stamp is
    // stored, the picture follows the stamp once it is.
    NotificationManager::AddObserver(std::string(StampGrantedNotification), *this,
                                     [this](const NotificationPtr&) { ApplyStamp(); });
}

void DailyDealVictoryPopup::OnEnable() {
    fixedTexts.Apply();
    _languageChanged = DailyDealPopupSupport::FollowLanguage([this] { fixedTexts.Apply(); });
}

void DailyDealVictoryPopup::OnDisable() { _languageChanged = Runtime::Subscription(); }

void DailyDealVictoryPopup::ShowImpl() {
    const ContextPtr context = CurrentContext();
    const Value* found = context ? context->Find(GameDataKey) : nullptr;
    std::shared_ptr<DailyDealGameData> record;
    // A missing context, a missing entry, a value of another type and a null record all end here,
    // before the stamp and score are touched.
    if (!found || !found->TryCast(record) || !record) {
        DailyDealPopupSupport::LogError("No Daily Deal game data found in the context!");
        return;
    }
    dailyDealGameData = record;
    ApplyStamp();
    if (Runtime::Text* text = _scoreText.Get())
        text->SetText(DailyDealPopupSupport::ScoreLine(DailyDealPopupSupport::PlayerTeamTricks(), record->bidTarget));
}

void DailyDealVictoryPopup::ApplyStamp() {
    // A stamp notification that arrives before ShowImpl has stored a record changes nothing;
    // ShowImpl applies the stamp itself later.
    if (!dailyDealGameData) return;
    if (Runtime::Image* image = _stampImage.Get()) {
        image->SetSprite(DealStamp::IsJeweled(*dailyDealGameData) ? _jeweledStampSprite : _stampSprite);
        image->SetEnabled(true);
    }
}

void DailyDealVictoryPopup::DoDestroy() {
    _languageChanged = Runtime::Subscription();
    // Awake registers the observer once, so it is removed at destruction and not in OnDisable,
    // which would leave a re-enabled popup without it.
    NotificationManager::RemoveObserver(this);
}

}  // namespace Tarnwick::Spades
