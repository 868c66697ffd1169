/*
 * Carries a popup request from the layer's strategy to a view on screen and back out again.
 * ShowPopup passes the request to the strategy, which calls back through PresentPopup,
 * DismissPopup, HidePopup and UnHidePopup. Presenting builds the view, hooks up its close
 * callbacks, turns the overlay on and waits for the show before the popup becomes current. One
 * shared record per popup ties these steps together: its flags say whether the popup was announced
 * and whether its dismissal has been handled, even after the canvas is gone.
 */
#include "ui/popups/PopupCanvas.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "foundation/assets/GameAssetType.h"
#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/Diagnostics.h"
#include "runtime/core/TaskCompletionSource.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/PopupOverlay.h"
#include "ui/popups/queue/QueueHandlingStrategyBase.h"

namespace Tarnwick::Spades {

namespace {

constexpr const char* PopupNameKey = "popupName";

// The part of a dismissal that does not need the canvas: a popup whose canvas went first (the scene is
// torn down) still leaves the open list and is still reported closed.
void ForgetOpenPopup(const void* sender, const ContextPtr& context, PopupCanvas::PresentedPopup& record) {
    if (record.dismissed) return;
    record.dismissed = true;
    if (PopupManager* manager = PopupManager::Resolve()) manager->RemoveOpenPopup(record.identity);
    if (record.announced) NotificationManager::Post(sender, "PopupClosed", context);
}

}  // namespace

void PopupCanvas::Awake() {
    _debug = GameSystems::TryGet<IDebug>();
    _assetInstantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    _gameAssetDataHolder = GameSystems::TryGet<GameAsset::IGameAssetData>();
}

// Goes through SetQueueHandler so that the strategy is told to release this canvas, rather than
// just having its pointer dropped.
void PopupCanvas::OnDestroy() { SetQueueHandler(nullptr); }

void PopupCanvas::SetQueueHandler(std::shared_ptr<PopupQueueHandlingStrategy> queueHandler) {
    // A strategy that is let go may still have requests or closes under way: they must not reach this
    // canvas any more.
    if (auto* previous = dynamic_cast<PopupQueueHandlingStrategyBase*>(_queueHandler.get()))
        previous->ReleaseStackController();
    _queueHandler = std::move(queueHandler);
}

Runtime::Ref<PopupBase> PopupCanvas::CurrentPopup() const {
    return _currentPopup ? _currentPopup->popup : Runtime::Ref<PopupBase>();
}

Runtime::Task<> PopupCanvas::ShowPopup(ShowPopupRequestPtr request) {
    if (!request) throw std::invalid_argument("PopupCanvas::ShowPopup needs a request");
    if (!_queueHandler)
        throw std::logic_error("PopupCanvas " + GetGameObject().Name() +
                               " has no queue strategy: it must be registered with the PopupManager first");
    // The strategy is kept for the whole request even if a new registration replaces it meanwhile.
    std::shared_ptr<PopupQueueHandlingStrategy> handler = _queueHandler;
    auto handled = handler->OnShowPopupRequested(std::move(request));
    co_await handled;
}

// Not a coroutine itself, so a null request throws at the call and not through the returned task.
Runtime::Task<Runtime::Ref<PopupBase>> PopupCanvas::PresentPopup(ShowPopupRequestPtr request,
                                                                  PopupClosedCallback onPopupClosed) {
    if (!request) throw std::invalid_argument("PopupCanvas::PresentPopup needs a request");
    return RunPresentation(std::move(request), std::move(onPopupClosed));
}

Runtime::Task<Runtime::Ref<PopupBase>> PopupCanvas::RunPresentation(ShowPopupRequestPtr request,
                                                                     PopupClosedCallback onPopupClosed) {
    // The context is shared with the caller, so the name written here is also seen by the caller,
    // the close callbacks and the two notifications. A request without a context gets a new one,
    // stored back in the request so that its later users find it.
    if (request->Context) {
        request->Context->Set(PopupNameKey, request->PopupName);
    } else {
        if (_debug)
            _debug->LogWarning("Popup Requested [" + request->ToString() +
                               "] without a context -> adding one, ideally all calls carry some kind of context");
        request->Context = std::make_shared<Context>();
        request->Context->Set(PopupNameKey, request->PopupName);
    }

    PopupBase* built = nullptr;
    try {
        built = Instantiate(*request);
    } catch (...) {
        LogWarning("Could not build " + request->ToString() + ": " +
                   Runtime::Diagnostics::DescribeException(std::current_exception()));
        // There is no popup yet whose close event could run the request's callback, so it is run
        // directly before the failure goes on to the strategy.
        CloseUnshown(*request);
        throw;
    }
    if (built == nullptr) {
        CloseUnshown(*request);
        throw std::runtime_error("No popup view asset " + request->PopupName + " for " + request->ToString());
    }
    PopupBase& popup = *built;
    popup.GetGameObject().SetName(request->PopupName);
    auto record = std::make_shared<PresentedPopup>();
    record->request = request;
    record->identity = &popup;
    record->popup = &popup;
    // Cached before the show starts, so that a popup closed while it is still showing is found and
    // removed by its dismissal.
    _popupShowRequestCache[&popup] = record;

    // Canvas first, then the caller, then the strategy. The callbacks live as long as the popup: each one
    // checks for itself whether what it talks to is still there.
    Runtime::Ref<PopupCanvas> canvas(this);
    const void* sender = this;
    // Captures a reference that can turn empty instead of the canvas itself, and shares the
    // record, because the popup may close after the canvas has been destroyed.
    popup.OnClose().Subscribe(Runtime::CancellationToken(), [canvas, record, sender](const ContextPtr& context) {
        if (PopupCanvas* owner = canvas.Get())
            owner->OnPopupDismissed(context, *record);
        else
            ForgetOpenPopup(sender, context, *record);
    });
    if (request->OnClose) popup.OnClose().Subscribe(Runtime::CancellationToken(), request->OnClose);
    if (onPopupClosed) {
        Runtime::Ref<PopupBase> handle(popup);
        popup.OnClose().Subscribe(Runtime::CancellationToken(),
                                  [onPopupClosed, handle](const ContextPtr&) { onPopupClosed(handle); });
    }

    SetupOverlay(*request);
    // Counts the shows under way so that one ending badly does not take the overlay from another:
    // with two running, a failure lowers the count to 1 and ReleaseOverlayIfIdle leaves the
    // overlay on. The failure is held in a variable so that the count goes down again before it is
    // rethrown.
    ++_presentationsInProgress;
    std::exception_ptr failure;
    try {
        auto show = popup.Show(request->Context);
        co_await show;
    } catch (...) {
        failure = std::current_exception();
    }
    --_presentationsInProgress;

    // Read again through the reference, since the popup may have been destroyed during the wait
    // and the earlier pointer would then dangle.
    PopupBase* shown = record->popup.Get();
    if (!failure && shown != nullptr && !record->dismissed && !shown->IsClosing()) {
        // The record is made current and marked announced before anyone is told. If a
        // "PopupOpened" listener closes the popup at once, its dismissal then clears the current
        // popup and posts the matching "PopupClosed".
        _currentPopup = record;
        record->announced = true;
        if (PopupManager* manager = PopupManager::Resolve()) manager->AddOpenPopup(*shown);
        NotificationManager::Post(this, "PopupOpened", request->Context);
        co_return record->popup;
    }
    if (failure) {
        // A popup that could not show never becomes usable: close it rather than leave it, half built and
        // dimming the screen, on the layer.
        if (shown != nullptr && !shown->IsClosing()) shown->CloseAsVoid();
        ReleaseOverlayIfIdle();
        std::rethrow_exception(failure);
    }
    // Closed while it was showing: already reported to the strategy, never current.
    ReleaseOverlayIfIdle();
    co_return record->popup;
}

PopupBase* PopupCanvas::Instantiate(const ShowPopupRequest& request) {
    // Services registered after the canvas woke are still found.
    if (!_gameAssetDataHolder) _gameAssetDataHolder = GameSystems::TryGet<GameAsset::IGameAssetData>();
    if (!_assetInstantiator) _assetInstantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    if (!_gameAssetDataHolder || !_assetInstantiator)
        throw std::logic_error("PopupCanvas " + GetGameObject().Name() +
                               " found no asset catalogue or instantiator in the services");
    const auto missing = [this, &request]() -> PopupBase* {
        // The insert reports true just for the first request with this name, which limits the
        // warning to one. The null returned here becomes an exception in RunPresentation, so the
        // request still fails each time.
        if (_missingTemplatesTold.insert(request.PopupName).second)
            LogWarning("No popup view asset " + request.PopupName + " to build: " + request.ToString() +
                       " is not shown (said once per popup)");
        return nullptr;
    };
    GameAsset::ObjectReferencePtr reference =
        _gameAssetDataHolder->GetAssetReferenceByName(GameAsset::GameAssetType::PopupViewAssets, request.PopupName);
    if (!reference) return missing();
    Runtime::GameObject* parent = _container.Get();
    if (parent == nullptr) parent = &GetGameObject();
    GameAsset::IAssetInstantiator::Instance instance = _assetInstantiator->InstantiateLocal(reference, parent);
    Runtime::GameObject* object = instance.Get();
    if (object == nullptr) return missing();
    PopupBase* popup = object->GetComponent<PopupBase>();
    // The object already hangs under the layer, so it is destroyed before the throw; otherwise a
    // stray view would stay there with no popup to close it.
    if (popup == nullptr) {
        Runtime::Destroy(*object);
        throw std::runtime_error("The popup view asset " + request.PopupName + " has no popup component");
    }
    return popup;
}

// An exception from the callback is caught and logged at most, so that the failure which brought
// the request here is the one its caller sees.
void PopupCanvas::CloseUnshown(const ShowPopupRequest& request) {
    if (!request.OnClose) return;
    try {
        request.OnClose(request.Context);
    } catch (...) {
        if (auto debug = GameSystems::TryGet<IDebug>()) debug->LogException(std::current_exception(), PopupManager::LogCategory);
    }
}

void PopupCanvas::OnPopupDismissed(const ContextPtr& context, PresentedPopup& record) {
    if (record.dismissed) return;
    // Compared by address, without touching the popup, which may be in the middle of its
    // destruction. A popup that was hidden or had not finished showing is not current, so its
    // closing leaves the overlay alone here.
    if (_currentPopup && _currentPopup->identity == record.identity) {
        _currentPopup.reset();
        if (PopupOverlay* overlay = Overlay()) overlay->Disable();
    }
    _popupShowRequestCache.erase(record.identity);
    ForgetOpenPopup(this, context, record);
}

Runtime::Task<> PopupCanvas::DismissPopup(Runtime::Ref<PopupBase> popup) {
    PopupBase* target = popup.Get();
    if (target == nullptr) return Runtime::CompletedTask();
    return target->Close();
}

// The popup stays in the request cache while hidden; UnHidePopup relies on finding it there.
Runtime::Task<> PopupCanvas::HidePopup(Runtime::Ref<PopupBase> popup) {
    PopupBase* target = popup.Get();
    if (target == nullptr) return Runtime::CompletedTask();
    // The overlay stays as it is: the popup presented next sets it.
    if (_currentPopup && _currentPopup->identity == target) _currentPopup.reset();
    return target->Hide();
}

Runtime::Task<> PopupCanvas::UnHidePopup(Runtime::Ref<PopupBase> popup) {
    PopupBase* target = popup.Get();
    // A null target is never looked up, and IsClosing is asked just when the lookup succeeded, so
    // the target is not null at that point.
    auto cached = target == nullptr ? _popupShowRequestCache.end() : _popupShowRequestCache.find(target);
    if (cached == _popupShowRequestCache.end() || target->IsClosing()) {
        LogWarning("Was asked to UnHide a popup missing from the request cache: " + DescribePopup(target));
        return Runtime::CompletedTask();
    }
    // The cached request brings back the overlay strength this popup was presented with, replacing
    // what a popup shown in between had set.
    SetupOverlay(*cached->second->request);
    _currentPopup = cached->second;
    return target->UnHide();
}

void PopupCanvas::SetupOverlay(const ShowPopupRequest& request) {
    if (PopupOverlay* overlay = Overlay()) overlay->Enable(request.OverlayAlpha);
}

void PopupCanvas::ReleaseOverlayIfIdle() {
    if (_currentPopup || _presentationsInProgress > 0) return;
    if (PopupOverlay* overlay = Overlay()) overlay->Disable();
}

void PopupCanvas::LogWarning(const std::string& text) const {
    if (_debug) _debug->LogWarning(text, PopupManager::LogCategory);
}

}  // namespace Tarnwick::Spades
