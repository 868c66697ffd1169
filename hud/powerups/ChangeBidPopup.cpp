/*
 * Takes the team's figures from the model in Awake, writes them to the popup and links it to the
 * notification bus: it announces itself once shown and closes when a bid change is requested.
 */
#include "hud/powerups/ChangeBidPopup.h"

#include <cstdlib>
#include <string>

#include "foundation/core/NotificationManager.h"
#include "runtime/ui/Text.h"
#include "table/GameController.h"
#include "table/IUIHelper.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades {

void ChangeBidPopup::Awake() {
    // Copied into fields so that a later language change rewrites the body with the same figures,
    // even if the model has moved on.
    const auto model = IUIHelper::Instance();
    const TeamData team = model->playerTeamData();
    _currentScorePrediction = model->GetPlayerTeamRoundScorePrediction();
    _currentTricksAmount = team.tricks;
    _currentBidAmount = team.bids;

    if (auto* texts = LocalizationManager::Instance())
        _languageChanged = texts->OnLanguageChanged().Subscribe([this] { ApplyBodyText(); });
    // Inside the bus's delivery: the close starts now and goes on by itself.
    NotificationManager::AddObserver(ChangedBidNotification, *this, [this](const NotificationPtr&) {
        // A repeated request during the close is ignored.
        if (!IsClosing()) CloseAsVoid();
    });
    _showTransitionComplete = OnShowTransitionComplete().Subscribe([this](PopupBase&) {
        NotificationManager::Post(this, ShowingNotification, GameController::externalContext());
    });

    if (auto* text = pointsAmountText.Get()) text->SetText(std::to_string(_currentScorePrediction));
    // Tricks come first: 3 tricks on a bid of 5 read "3 / 5".
    if (auto* text = trickBidsText.Get())
        text->SetText(std::to_string(_currentTricksAmount) + " / " + std::to_string(_currentBidAmount));
    ApplyBodyText();
}

void ChangeBidPopup::ApplyBodyText() {
    // The points go in without their sign, so a prediction of -50 reads as 50 and the wording must
    // express the loss.
    if (auto* text = bodyText.Get())
        text->SetText(LocalizationManager::Localize(
            footerTextLocKey, {Value(_currentTricksAmount), Value(std::abs(_currentScorePrediction))}));
}

void ChangeBidPopup::DoDestroy() {
    // Both callbacks capture this popup, so their subscriptions are let go before it goes.
    _languageChanged = Runtime::Subscription();
    _showTransitionComplete = Runtime::Subscription();
    NotificationManager::RemoveObserver(this);
}

}  // namespace Tarnwick::Spades
