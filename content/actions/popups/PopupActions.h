#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "content/actions/ActionSupport.h"
#include "rules/objectives/ActionLibrary.h"

namespace Tarnwick::Actions {

// The popups that the data tables open by name. Each is shown with overlay alpha 1; a plain run asks
// for the popup and goes on, an awaited run ends when the popup has closed. Without a popup manager
// (a scene without the popup layers) the request is logged and nothing is shown or awaited.

// The standard popup named by the content, handed the event's own context.
class QueuePopup final : public IAction, public IAwaitableAction, ActionLibrary::ServiceAction {
public:
    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;
};

// The one-button dialog whose title and description come from the display row named by the content,
// on the priority layer. The event's context is not the dialog's. A missing row (reported by the row
// lookup) fails the action with std::runtime_error.
class PushSimpleConfirmPopup : public IAction, public IAwaitableAction, ActionLibrary::ServiceAction {
public:
    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;

    // The dialog's context: one Confirm button (which runs onClose when there is one), the row's texts
    // and the icon of IconName.
    ContextPtr GetSimpleConfirmContext(std::function<void()> onClose, std::string_view content) const;

protected:
    // The row's name doubles as the icon's.
    virtual std::string IconName(std::string_view content) const { return std::string(content); }
};

// The same dialog in its layout without an icon.
class PushSimpleTextConfirmPopup final : public PushSimpleConfirmPopup {
public:
    using PushSimpleConfirmPopup::PushSimpleConfirmPopup;

protected:
    std::string IconName(std::string_view content) const override;
};

// The unlock popup of the unlockable type named by the content, on the priority layer. Writes
// "UnlockableType" into the event's context first, for the popup and for the row's later actions.
// Awaited, it waits for the close without waiting for the request to be taken: the priority layer
// may hold it back behind other popups.
class PushBoosterUnlockedPopup final : public IAction, public IAwaitableAction, ActionLibrary::ServiceAction {
public:
    static constexpr const char* PopupName = "Popup.UniversalUnlockPopup";
    static constexpr const char* UnlockableTypeKey = "UnlockableType";

    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;
};

}  // namespace Tarnwick::Actions
