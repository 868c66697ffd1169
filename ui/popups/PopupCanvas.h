#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "foundation/core/Context.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "ui/popups/PopupDescription.h"
#include "ui/popups/PopupOverlay.h"
#include "ui/popups/ShowPopupRequest.h"
#include "ui/popups/queue/PopupQueueHandlingStrategyFactory.h"

class IDebug;

namespace Tarnwick::GameAsset {
class IAssetInstantiator;
class IGameAssetData;
}  // namespace Tarnwick::GameAsset

namespace Tarnwick::Spades {

class PopupBase;

// One popup layer on screen: creates the layer's popup views under its container, dims the screen behind
// them, and reports them opened ("PopupOpened") and closed ("PopupClosed") on the bus. When to present,
// hide or replace is the layer's strategy's decision; the canvas carries it out.
//
// A request whose popup cannot be built or shown still runs its close callback, once: whoever waits for
// the close goes on. A popup missing from the catalogue (a screen not built yet) is said once per name
// here; the request fails as any other that cannot show.
//
// Each presented popup is announced once and reported closed once: a popup that closes (or fails) before
// its show has finished is never made current, never announced and so never reported closed, which keeps
// the two notifications balanced for whoever counts them.
class PopupCanvas : public Runtime::Component, public PopupStackController {
public:
    void SetContainer(Runtime::GameObject& container) { _container = &container; }
    void SetOverlay(PopupOverlay& overlay) { _overlay = &overlay; }
    Runtime::GameObject* Container() const { return _container.Get(); }
    PopupOverlay* Overlay() const { return _overlay.Get(); }

    // Set by PopupManager::RegisterCanvas.
    void SetQueueHandler(std::shared_ptr<PopupQueueHandlingStrategy> queueHandler);
    PopupQueueHandlingStrategy* QueueHandler() const { return _queueHandler.get(); }

    // Hands the request to the layer's strategy; ends when the strategy has handled it.
    Runtime::Task<> ShowPopup(ShowPopupRequestPtr request);

    // The popup presented and visible on this layer, null without one.
    Runtime::Ref<PopupBase> CurrentPopup() const;
    // Presented popups not yet dismissed, shown or hidden.
    std::size_t CachedRequestCount() const { return _popupShowRequestCache.size(); }

    Runtime::Task<Runtime::Ref<PopupBase>> PresentPopup(ShowPopupRequestPtr request,
                                                         PopupClosedCallback onPopupClosed) override;
    Runtime::Task<> DismissPopup(Runtime::Ref<PopupBase> popup) override;
    Runtime::Task<> HidePopup(Runtime::Ref<PopupBase> popup) override;
    Runtime::Task<> UnHidePopup(Runtime::Ref<PopupBase> popup) override;

    // What the close callbacks of a presented popup share with the canvas: they may outlive it.
    struct PresentedPopup {
        ShowPopupRequestPtr request;
        const PopupBase* identity = nullptr;
        Runtime::Ref<PopupBase> popup;
        bool announced = false;
        bool dismissed = false;
    };

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Runtime::Task<Runtime::Ref<PopupBase>> RunPresentation(ShowPopupRequestPtr request,
                                                           PopupClosedCallback onPopupClosed);
    // Null when the catalogue has no template for the popup (said once per popup name); throws for
    // what else goes wrong.
    PopupBase* Instantiate(const ShowPopupRequest& request);
    // A request that never got a popup still closes for its caller, once, with its own context.
    static void CloseUnshown(const ShowPopupRequest& request);
    void OnPopupDismissed(const ContextPtr& context, PresentedPopup& record);
    void SetupOverlay(const ShowPopupRequest& request);
    // Nothing of this layer is on screen any more: let the overlay go.
    void ReleaseOverlayIfIdle();
    void LogWarning(const std::string& text) const;

    Runtime::Ref<Runtime::GameObject> _container;
    Runtime::Ref<PopupOverlay> _overlay;
    std::shared_ptr<PresentedPopup> _currentPopup;
    std::shared_ptr<PopupQueueHandlingStrategy> _queueHandler;
    std::map<const PopupBase*, std::shared_ptr<PresentedPopup>> _popupShowRequestCache;
    std::size_t _presentationsInProgress = 0;
    std::set<std::string, std::less<>> _missingTemplatesTold;
    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<GameAsset::IAssetInstantiator> _assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetDataHolder;
};

}  // namespace Tarnwick::Spades
