/*
 * Connects a power-up button to the notification bus, the inventory, the language and its tap
 * target. Awake fetches the services, Start subscribes using the names the subclass returns, and a
 * tap runs ButtonPressed, which posts a context built at that moment. The callbacks hold a raw
 * pointer to the button, so OnDestroy has to drop the bus observers, the language subscription and
 * the taps together.
 */
#include "table/powerups/PowerUpButtonControllerBase.h"

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "rules/values/IInventory.h"
#include "runtime/ui/Button.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades {

ContextPtr PowerUpButtonControllerBase::BaseRequest() {
    // The virtual getters are read on each call, so a request carries the amount held at the tap
    // and not the one at start-up.
    return MakeContext({{ItemTypeKey, GetInventoryItemTypeKey()},
                        {ItemAmountKey, GetInventoryItemAmount()},
                        {ExecuteNameKey, GetPowerUpExecuteImmediateNotificationName()}});
}

ContextPtr PowerUpButtonControllerBase::GetPowerUpContext() { return BaseRequest(); }

void PowerUpButtonControllerBase::Awake() {
    _inventory = GameSystems::TryGet<IInventory>();
    _debug = GameSystems::TryGet<IDebug>();
}

Runtime::Task<> PowerUpButtonControllerBase::Start() {
    Observe(GetPowerUpButtonShowNotificationName(), &PowerUpButtonControllerBase::OnShowButton);
    Observe(GetPowerUpButtonHideNotificationName(), &PowerUpButtonControllerBase::OnHideButton);
    Observe(ResumedNotification, &PowerUpButtonControllerBase::OnGameResumed);
    ObserveExecuteAndInventory();
    FollowLanguage();
    co_return;
}

void PowerUpButtonControllerBase::OnDestroy() {
    NotificationManager::RemoveObserver(this);
    _languageChanged = Runtime::Subscription();
    _taps.clear();
}

void PowerUpButtonControllerBase::Observe(const std::string& name,
                                          void (PowerUpButtonControllerBase::*handler)(const NotificationPtr&)) {
    if (name.empty()) return;
    // Although the pointer names a base method, a call through a pointer to a virtual member still
    // dispatches to the override, so a subclass's OnExecutePowerUpImmediate is what runs.
    NotificationManager::AddObserver(name, *this,
                                     [this, handler](const NotificationPtr& notification) { (this->*handler)(notification); });
}

void PowerUpButtonControllerBase::ObserveExecuteAndInventory() {
    Observe(GetPowerUpExecuteImmediateNotificationName(), &PowerUpButtonControllerBase::OnExecutePowerUpImmediate);
    Observe(InventoryUpdatedNotification, &PowerUpButtonControllerBase::UpdateBreadcrumb);
}

void PowerUpButtonControllerBase::FollowLanguage() {
    // With no localization manager the button simply follows no language. There is one
    // subscription slot, so a second call replaces the first.
    if (auto* texts = LocalizationManager::Instance())
        _languageChanged = texts->OnLanguageChanged().Subscribe([this] { OnLocaleChanged(); });
}

void PowerUpButtonControllerBase::AttachTap() { AttachTap(_button.Get()); }

void PowerUpButtonControllerBase::AttachTap(Runtime::Button* button) {
    // Every call adds another subscription: attaching the same button twice would run
    // ButtonPressed twice per click. A null button is ignored.
    if (button) _taps.push_back(button->OnClick().Subscribe([this] { ButtonPressed(); }));
}

void PowerUpButtonControllerBase::Run(const std::shared_ptr<ISceneObjectAction>& action) {
    if (action) action->Execute().Forget();
}

void PowerUpButtonControllerBase::OnHideButton(const NotificationPtr&) { Run(HideSceneObjectAction); }
void PowerUpButtonControllerBase::OnShowButton(const NotificationPtr&) { Run(ShowSceneObjectAction); }
void PowerUpButtonControllerBase::DebugShowButton() { Run(ShowSceneObjectAction); }
void PowerUpButtonControllerBase::DebugHideButton() { Run(HideSceneObjectAction); }

void PowerUpButtonControllerBase::ButtonPressed() {
    NotificationManager::Post(this, PressedNotification, GetPowerUpContext());
}

std::int64_t PowerUpButtonControllerBase::AmountOf(const std::string& itemType) const {
    // A missing inventory reads as an amount of 0.
    return _inventory ? _inventory->GetCurrentAmount(itemType) : 0;
}

}  // namespace Tarnwick::Spades
