/*
 * Gives the Change Bid buttons their request, label and video badge, taking bids and tricks afresh
 * from the in-game model for each request and label.
 */
#include "hud/powerups/ChangeBidButtonControllerBase.h"

#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "table/IUIHelper.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades {

void ChangeBidButtonControllerBase::Awake() {
    PowerUpButtonControllerBase::Awake();
    // Must come before the badge update, which looks up the amount held under PowerUpId.
    PowerUpId = ItemId;
    UpdateRvIconState();
}

Runtime::Task<> ChangeBidButtonControllerBase::Start() {
    ObserveExecuteAndInventory();
    FollowLanguage();
    AttachTap();
    co_return;
}

ContextPtr ChangeBidButtonControllerBase::GetPowerUpContext() {
    ContextPtr request = BaseRequest();
    // One copy of the team supplies both figures, so they belong to the same moment. With a bid of
    // 5 and 3 tricks, the request carries oldBid 5 and newBid 3.
    const TeamData team = IUIHelper::Instance()->playerTeamData();
    request->Set(FlowTriggerKey, _powerUpFlowTrigger);
    request->Set(OldBidKey, team.bids);
    request->Set(NewBidKey, team.tricks);
    return request;
}

void ChangeBidButtonControllerBase::UpdateBreadcrumb(const NotificationPtr&) { UpdateRvIconState(); }

void ChangeBidButtonControllerBase::LocalizeButton() {
    SetButtonText({Value(IUIHelper::Instance()->playerTeamData().tricks)});
}

void ChangeBidButtonControllerBase::SetButtonText(const std::vector<Value>& arguments) {
    if (auto* text = _buttonText.Get())
        text->SetText(LocalizationManager::Localize(_powerUpLocalizedString, arguments));
}

void ChangeBidButtonControllerBase::UpdateRvIconState() {
    // The badge shows at zero or below; a single item is enough to hide it.
    if (GetInventoryItemAmount() <= 0)
        EnableRvIcon();
    else
        DisableRvIcon();
}

void ChangeBidButtonControllerBase::DisableRvIcon() {
    if (auto* icon = _rvIcon.Get()) icon->GetGameObject().SetActive(false);
}

void ChangeBidButtonControllerBase::EnableRvIcon() {
    if (auto* icon = _rvIcon.Get()) icon->GetGameObject().SetActive(true);
}

}  // namespace Tarnwick::Spades
