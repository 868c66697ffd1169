#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Context.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/popups/PopupType.h"
#include "ui/popups/ShowPopupRequest.h"

namespace Tarnwick::Spades {

class PopupBase;
class PopupCanvas;

// The one way to show a popup. Keeps the canvas of each layer, waits for it while the game scene has not
// registered it, counts the shows of each popup in the current session and tells which popup is open.
// Registered in the service locator by type (RegisterAsService).
class PopupManager : public Runtime::Component {
public:
    static constexpr std::string_view LogCategory = "PopupManager";

    // Registers this manager under its type in the active service container; Resolve finds it while it
    // lives.
    static void RegisterAsService(PopupManager& manager);
    // The registered manager while its object exists, else null.
    static PopupManager* Resolve();

    // Gives the canvas a fresh strategy for its layer and makes it the layer's canvas (the last
    // registration wins). A type outside the three layers throws std::out_of_range naming "type".
    void RegisterCanvas(PopupType type, PopupCanvas& canvas);

    // Ends once the layer's strategy has handled the request (see the strategies); never waits for the
    // close. Failures of the canvas, the strategy or the popup's Show reach the awaiting caller.
    Runtime::Task<> ShowPopup(PopupType type, std::string popupName, ContextPtr context = nullptr,
                              PopupCloseCallback onClose = {}, float overlayAlpha = 1.0f);
    // The layer argument picks the canvas; request->PopupType is not consulted.
    Runtime::Task<> ShowPopup(PopupType type, ShowPopupRequestPtr request);

    // How long ShowPopupAndWaitForClose gives a missing layer canvas to appear, in unscaled seconds.
    static constexpr double CanvasWaitSeconds = 3.0;
    // Shows the popup and ends once it has closed, by whatever path, with the context it closed with.
    // It also ends, with the context handed in, when the popup cannot be shown: no canvas for the layer
    // within CanvasWaitSeconds, no template, a failing show, a request dropped unshown, the manager gone.
    // Those are logged here and never thrown: a popup that cannot show must not hold up the flow that
    // asked for it. Ends cancelled when ownerToken is cancelled (the popup itself is left alone). The
    // wait is not bound to the manager; it goes on at the update phase after the close.
    Runtime::Task<ContextPtr> ShowPopupAndWaitForClose(PopupType type, std::string popupName, ContextPtr context,
                                                       float overlayAlpha = 1.0f,
                                                       Runtime::CancellationToken ownerToken = {});

    // The popup current on the layer's canvas, null without one (or without a canvas).
    Runtime::Ref<PopupBase> GetCurrentPopup(PopupType type) const;
    // The most recently opened popup of any layer that is still open, null when none is.
    Runtime::Ref<PopupBase> GetLastPopup() const;
    std::int32_t GetShowCountInCurrentSession(std::string_view popupName) const;

    // The open popups of all layers, oldest first, each once. A copy: closing them while walking it is
    // safe.
    std::vector<Runtime::Ref<PopupBase>> CurrentOpenPopups() const;

    // Kept by the canvases: a popup is added when its presentation has finished and removed when it
    // starts to close (or is destroyed). Adding one already listed changes nothing.
    void AddOpenPopup(PopupBase& popup);
    void RemoveOpenPopup(const PopupBase* popup);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Runtime::Task<ContextPtr> WaitForClose(Runtime::Ref<PopupManager> manager, PopupType type,
                                                 std::string popupName, ContextPtr context, float overlayAlpha,
                                                 Runtime::CancellationToken ownerToken);
    PopupCanvas* GetPopupCanvasFor(PopupType type) const;
    void IncrementSessionShowCount(const std::string& popupName);

    std::map<std::string, std::int32_t, std::less<>> _popupShowCounts;
    std::map<PopupType, Runtime::Ref<PopupCanvas>> _popupCanvases;
    // Raw pointers are kept beside the handles so that a popup destroyed while listed is still found and
    // removed by identity.
    struct OpenPopup {
        const PopupBase* identity;
        Runtime::Ref<PopupBase> popup;
    };
    std::vector<OpenPopup> _currentOpenPopups;
    std::shared_ptr<void> _sessionStartObserver;
};

}  // namespace Tarnwick::Spades
