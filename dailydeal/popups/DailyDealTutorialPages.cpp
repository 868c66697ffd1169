/*
 * Chooses the wording and pictures of the tutorial from the daily deal and calendar services, once
 * per page in Awake. Each page keeps a pointer to its chosen string, and Apply writes that string
 * again when the language changes, without asking the service a second time. The popup around the
 * pages refreshes its own fixed texts between enabling and disabling.
 */
#include "dailydeal/popups/DailyDealTutorialPages.h"

#include <string>

#include "dailydeal/ICalendarService.h"
#include "foundation/core/GameSystems.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

void DailyDealTutorialPage1::Awake() {
    // The service reads the variable as the deal is judged by it: an unknown name is logged there and
    // gives the bid-met default.
    const auto service = GameSystems::TryGet<IDailyDealService>();
    const DailyDealEvaluationEvent event =
        service ? service->GetEvaluationEventType() : DailyDealEvaluationEvent::BidMet;
    switch (event) {
        case DailyDealEvaluationEvent::RoundOver:
            // Points at this component's own member, so the pointer stays valid as long as the
            // page does.
            _shown = &dailyDealRoundOverDescription;
            break;
        case DailyDealEvaluationEvent::BidMet:
            _shown = &dailyDealBidMetDescription;
            break;
        default:
            DailyDealPopupSupport::LogError("No daily deal evaluation event type found!");
            break;
    }
    Apply();
    _languageChanged = DailyDealPopupSupport::FollowLanguage([this] { Apply(); });
}

void DailyDealTutorialPage1::Apply() {
    if (Runtime::Text* text = descText.Get(); text && _shown) text->SetText(_shown->GetLocalizedString());
}

void DailyDealTutorialPage3::Awake() {
    const auto calendar = GameSystems::TryGet<ICalendarService>();
    // Without a calendar service the count is 3, which picks the three-cup picture and text. A
    // count of 2 matches neither branch, so _shown stays null, and the check below then keeps the
    // null picture from replacing the template's.
    const std::int32_t count = calendar ? calendar->GetTrophyCountPerMonth() : 3;
    std::shared_ptr<const Runtime::Sprite> picture;
    if (count == 3) {
        picture = threeTrophiesSprite;
        _shown = &threeTrophiesDescLocKey;
    } else if (count == 1) {
        picture = oneTrophySprite;
        _shown = &oneTrophyDescLocKey;
    }
    if (Runtime::Image* image = tutorialImage.Get(); image && _shown) image->SetSprite(picture);
    Apply();
    _languageChanged = DailyDealPopupSupport::FollowLanguage([this] { Apply(); });
}

void DailyDealTutorialPage3::Apply() {
    if (Runtime::Text* text = trophyDescription.Get(); text && _shown) text->SetText(_shown->GetLocalizedString());
}

void DailyDealTutorialPopup::OnEnable() {
    fixedTexts.Apply();
    _languageChanged = DailyDealPopupSupport::FollowLanguage([this] { fixedTexts.Apply(); });
}

void DailyDealTutorialPopup::OnDisable() { _languageChanged = Runtime::Subscription(); }

void DailyDealTutorialPopup::DoDestroy() { _languageChanged = Runtime::Subscription(); }

}  // namespace Tarnwick::Spades
