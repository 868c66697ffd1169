/*
 * Shows popups on behalf of game actions, each in a plain form that lets the popup go and an
 * awaitable form that ends when it closes. Both forms first put together what the popup needs,
 * then look up the manager through one shared helper and hand the popup over. Where no manager is
 * registered, the helper logs the fact and the action ends without a popup, so a waiting caller is
 * not held up.
 */
#include "content/actions/popups/PopupActions.h"

#include <stdexcept>
#include <utility>

#include "foundation/assets/UIExtensions.h"
#include "rules/data/IGameData.h"
#include "rules/display/EngineDisplayData.h"
#include "runtime/core/Awaitables.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/dialog/GenericDialogPopup.h"

namespace Tarnwick::Actions {

namespace {

using Spades::GenericDialogPopup;
using Spades::PopupManager;
using Spades::PopupType;

constexpr float OverlayAlpha = 1.0f;

// Returns null after logging instead of throwing, so callers have to test the result before using
// it. The action's name is passed in only for the log line.
PopupManager* RequireManager(const std::weak_ptr<IGameSystemsContainer>& gameSystems, std::string_view action,
                             std::string_view popupName) {
    PopupManager* manager = PopupManager::Resolve();
    if (!manager)
        LogActionError(gameSystems,
                       std::string(action) + " has no popup manager to show [" + std::string(popupName) + "] in",
                       ActionLibrary::debugCategory);
    return manager;
}

}  // namespace

// QueuePopup

void QueuePopup::Execute(std::int64_t, std::string_view content, const ContextPtr& context) {
    // The content is itself the name of the popup to show, and the context goes to the popup as it
    // came.
    PopupManager* manager = RequireManager(_gameSystems, "QueuePopup", content);
    if (!manager) return;
    manager->ShowPopup(PopupType::StandardPopup, std::string(content), context, {}, OverlayAlpha).Forget();
}

Runtime::Task<> QueuePopup::ExecuteAwaitable(std::int64_t, std::string content, ContextPtr context) {
    PopupManager* manager = RequireManager(_gameSystems, "QueuePopup", content);
    if (!manager) co_return;
    // The name and context can be moved from here, since the only other use of the content, the
    // log line of RequireManager, is already over.
    auto closing = manager->ShowPopupAndWaitForClose(PopupType::StandardPopup, std::move(content), std::move(context),
                                                     OverlayAlpha);
    co_await closing;
}

// PushSimpleConfirmPopup

ContextPtr PushSimpleConfirmPopup::GetSimpleConfirmContext(std::function<void()> onClose,
                                                           std::string_view content) const {
    // The dialog gets a single Confirm button. An empty onClose is allowed: both forms below pass
    // one, so the button has no extra work to do.
    GenericDialogPopup::ButtonDefinitions buttons;
    buttons.emplace_back(Spades::StandardButtonStyle::Confirm, "Confirm", std::move(onClose));

    auto gameData = Get<IGameData>();
    // The content is the key of the display row that supplies the title and description. Without a
    // row there would be no text to show, so this throws, unlike a missing manager, which is only
    // logged.
    auto row = UIExtensions::GetEngineDisplayData<GenericDisplayData>(*gameData, content);
    if (!row)
        throw std::runtime_error("PushSimpleConfirmPopup has no display row [" + std::string(content) +
                                 "] for the dialog's texts");
    return GenericDialogPopup::ContextHelper::CreatePopupContext(row->displayName, row->description, IconName(content),
                                                                 {}, {}, std::move(buttons));
}

// The caller's context is ignored; the dialog gets a fresh one built from the display row alone.
void PushSimpleConfirmPopup::Execute(std::int64_t, std::string_view content, const ContextPtr&) {
    // The row is read before the manager is asked for, so that a missing row fails even without one.
    auto dialogContext = GetSimpleConfirmContext({}, content);
    PopupManager* manager = RequireManager(_gameSystems, "PushSimpleConfirmPopup", GenericDialogPopup::PopupName);
    if (!manager) return;
    manager->ShowPopup(PopupType::PriorityPopup, GenericDialogPopup::PopupName, std::move(dialogContext), {},
                       OverlayAlpha)
        .Forget();
}

Runtime::Task<> PushSimpleConfirmPopup::ExecuteAwaitable(std::int64_t, std::string content, ContextPtr) {
    // Builds the dialog in the same order as the plain form, so a missing row fails here too
    // before the manager is looked up.
    auto dialogContext = GetSimpleConfirmContext({}, content);
    PopupManager* manager = RequireManager(_gameSystems, "PushSimpleConfirmPopup", GenericDialogPopup::PopupName);
    if (!manager) co_return;
    auto closing = manager->ShowPopupAndWaitForClose(PopupType::PriorityPopup, GenericDialogPopup::PopupName,
                                                     std::move(dialogContext), OverlayAlpha);
    co_await closing;
}

// Gives the text-only icon whatever the content is; the rest of the dialog is built as for the
// confirm popup.
std::string PushSimpleTextConfirmPopup::IconName(std::string_view) const {
    return GenericDialogPopup::TextOnlyIconName;
}

// PushBoosterUnlockedPopup

void PushBoosterUnlockedPopup::Execute(std::int64_t, std::string_view content, const ContextPtr& context) {
    // A context that was passed in is written to directly, so the caller sees the added key
    // afterwards; a new one is made only when there is none.
    const ContextPtr target = context ? context : MakeContext();
    target->Set(UnlockableTypeKey, std::string(content));
    PopupManager* manager = RequireManager(_gameSystems, "PushBoosterUnlockedPopup", PopupName);
    if (!manager) return;
    manager->ShowPopup(PopupType::PriorityPopup, PopupName, target, {}, OverlayAlpha).Forget();
}

Runtime::Task<> PushBoosterUnlockedPopup::ExecuteAwaitable(std::int64_t, std::string content, ContextPtr context) {
    const ContextPtr target = context ? context : MakeContext();
    // The key is set before the manager is looked up, so the context carries it even when no popup
    // can be shown.
    target->Set(UnlockableTypeKey, content);
    PopupManager* manager = RequireManager(_gameSystems, "PushBoosterUnlockedPopup", PopupName);
    if (!manager) co_return;
    auto closing = manager->ShowPopupAndWaitForClose(PopupType::PriorityPopup, PopupName, target, OverlayAlpha);
    co_await closing;
}

}  // namespace Tarnwick::Actions
