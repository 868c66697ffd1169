/*
 * Ties a bid screen's extras to its opening and closing: showing it copies a high-card count out
 * of the context, while closing or destroying it cancels a hint toast that is still waiting. The
 * wait runs as a detached task, so after the delay it must check its token and its reference
 * before it touches the screen. The delayed toast and the immediate one both take their place from
 * the target the derived screen returns.
 */
#include "table/bidding/BidScreenPopupBase.h"

#include <stdexcept>
#include <string>

#include "engine/scripted/IOnTheRailsManager.h"
#include "foundation/core/GameSystems.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "table/IUIHelper.h"
#include "table/layout/LayersManager.h"
#include "ui/markers/PositionMarkers.h"
#include "ui/toasts/GenericToastPopup.h"

namespace Tarnwick::Spades {

void BidScreenPopupBase::ShowImpl() {
    PopupBase::ShowImpl();
    const ContextPtr context = CurrentContext();
    std::int32_t count = 0;
    // Read into a local first: without a context or the key, currentHighCardsCount keeps the value
    // it had.
    if (context && context->TryGetAs(HighCardsCountKey, count)) currentHighCardsCount = count;
}

Runtime::Canvas* BidScreenPopupBase::CardsCanvas() const {
    auto* markers = PositionMarkers::Instance();
    Runtime::RectTransform* cards = markers ? markers->playerCardsRectTransform.Get() : nullptr;
    return cards ? cards->GetGameObject().GetComponent<Runtime::Canvas>() : nullptr;
}

Runtime::Task<> BidScreenPopupBase::Close() {
    // A tutorial may have lifted the cards above the overlay; the table gets them back as they were.
    if (auto* layers = LayersManager::Instance())
        if (auto* canvas = CardsCanvas()) layers->RestoreDefaultState(*canvas);
    // Cancelled before the base close is awaited, so the hint cannot pop up while the screen is on
    // its way out.
    if (CancellationTokenSource) CancellationTokenSource->Cancel();
    co_await PopupBase::Close();
}

void BidScreenPopupBase::DoDestroy() {
    if (CancellationTokenSource) CancellationTokenSource->Cancel();
}

// Leaves one bid open by disabling the others; the target's own state is not touched. With 14
// buttons and a target of 3, indexes 0 to 2 and 4 to 13 are disabled, and empty references are
// skipped.
Runtime::GameObject* BidScreenPopupBase::SelectFtueBidAndGetHighlightObject(std::int32_t targetBid) {
    if (targetBid < 0 || static_cast<std::size_t>(targetBid) >= buttons.size())
        throw std::out_of_range("BidScreenPopupBase: no bid button for bid " + std::to_string(targetBid) + " of " +
                                std::to_string(buttons.size()));
    Runtime::Button* chosen = buttons[static_cast<std::size_t>(targetBid)].Get();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (i != static_cast<std::size_t>(targetBid))
            if (auto* button = buttons[i].Get()) button->SetInteractable(false);
    return chosen ? &chosen->GetGameObject() : nullptr;
}

// A set isOnTheRails decides alone. Otherwise a missing service or game context counts as not
// scripted.
bool BidScreenPopupBase::OnTheRails() const {
    if (isOnTheRails) return isOnTheRails();
    auto rails = GameSystems::TryGet<IOnTheRailsManager>();
    const ContextPtr context = IUIHelper::Instance()->GameContext();
    return rails && context && rails->IsOnTheRails(*context);
}

void BidScreenPopupBase::ShowToastPopup(Runtime::CancellationToken token, ContextPtr popupContext) {
    RunToastPopup(std::move(token), Runtime::Ref<BidScreenPopupBase>(this), std::move(popupContext)).Forget();
}

Runtime::Task<> BidScreenPopupBase::RunToastPopup(Runtime::CancellationToken token,
                                                  Runtime::Ref<BidScreenPopupBase> self, ContextPtr popupContext) {
    if (!self.Get()) co_return;
    const DelayedToastSources sources =
        self->toastSources ? self->toastSources() : DelayedToastSources::FromGameSystems();
    const DelayedToastSettings& settings = DelayedToastConfig::Bidding;
    // All five are read before deciding, so every opening costs the same reads whatever the answer.
    const bool active = sources.readBool(std::string(settings.activeKey), settings.activeDefault);
    const std::int64_t roundsPlayed = sources.readStatistic(DelayedToastConfig::RoundsPlayedStatistic);
    const std::int32_t roundsShown =
        sources.readInt(std::string(settings.roundsToShowKey), settings.roundsToShowDefault);
    const float spawnTime = sources.readFloat(std::string(settings.delayKey), settings.delayDefault);
    const bool onTheRails = self->OnTheRails();
    // The rounds are compared strictly: with 3 rounds to show, 0 to 2 rounds played let the toast
    // through and 3 stops it.
    if (!active || roundsPlayed >= roundsShown || onTheRails) co_return;

    // Real time: a player who hesitates hesitates whatever the game's speed.
    auto wait = Runtime::Delay(static_cast<int>(spawnTime * 1000), Runtime::DelayType::Unscaled, token);
    // Turns a cancelled delay into a returned true, so cancelling ends the task quietly rather
    // than as an exception.
    auto quietWait = Runtime::SuppressCancellationThrow(wait);
    const bool cancelled = co_await quietWait;
    if (cancelled) {
        Runtime::PlatformLog::Warning("The Delay task of ShowToastPopup has been canceled");
        co_return;
    }
    // Checked again after the wait: the token may have been cancelled as the delay ended, and the
    // screen may be gone.
    if (token.IsCancellationRequested() || !self.Get()) co_return;

    Runtime::RectTransform* target = self->GetToastTarget();
    GenericToastPopup* toast = self->_toastPopupController.Get();
    if (!target || !toast) co_return;
    // A caller's own context is passed on as it is; only a missing one is filled with the default
    // text, the target's position and, when there is content, its width.
    if (!popupContext) {
        popupContext = MakeContext();
        popupContext->Set(GenericToastPopup::TextKey, std::string(DefaultToastText));
        popupContext->Set(GenericToastPopup::StartingPositionKey, target->LocalPosition());
        if (auto* content = self->_popupContent.Get())
            popupContext->Set(GenericToastPopup::PopupWidth, content->GetTransform().GetRect().width);
    }
    toast->InitializeView(popupContext);
    toast->ShowToastAnimation(target->LocalPosition().y);
}

GenericToastPopup* BidScreenPopupBase::ShowToastPopupNoDelay(const ContextPtr& popupContext) {
    Runtime::RectTransform* target = GetToastTarget();
    if (!popupContext) throw std::invalid_argument("BidScreenPopupBase::ShowToastPopupNoDelay: no context");
    // Added before the toast is looked up, so the caller's context keeps the entry even when null
    // is returned.
    popupContext->Add(GenericToastPopup::StartingPositionKey,
                      target ? target->LocalPosition() : Runtime::Vector3{});
    GenericToastPopup* toast = _toastPopupController.Get();
    if (!toast) return nullptr;
    toast->InitializeView(popupContext);
    // Without a target the toast starts from the zero position and is given no y to animate with.
    toast->ShowToastAnimation(target ? std::optional<float>(target->LocalPosition().y) : std::nullopt);
    return toast;
}

}  // namespace Tarnwick::Spades
