/*
 * Gives the action bar's feature buttons their shared popup calls, unlock tooltips, round locks
 * and guarded reads. Services are looked up at each call rather than kept, so one that appears
 * later is used from then on, and a missing one leads to a default, a log line or a quiet return.
 * Tooltip state lives in the calling button, passed in by reference, while a separate scene-wide
 * record remembers the hint shown last so that two buttons do not show theirs together. Round
 * locks and feature icons are driven by notifications.
 */
#include "meta/actionbar/buttons/ActionBarButtonSupport.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <utility>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "meta/actionbar/ActionBarIcon.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/Component.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "table/GameController.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"
#include "ui/tooltips/ToolTipStyle_ActionBarTooltip.h"
#include "ui/tooltips/ToolTipSystem.h"

namespace Tarnwick::Spades {

namespace {

using Dovrekant::Application::Configuration::RemoteConfigService;

// A missing service and one that is not ready both come back as null, so callers need a single
// test before falling back.
std::shared_ptr<RemoteConfigService> ReadyRemote() {
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    return remote && remote->IsReady() ? remote : nullptr;
}

template <class T>
T Remote(const std::string& name, T fallback) {
    try {
        if (auto remote = ReadyRemote()) return remote->GetVariable<T>(name, fallback);
    } catch (const std::exception& e) {
        // A failed read is logged and then treated like a missing service: control drops to the
        // fallback below.
        ActionBarButtonSupport::LogWarning("Remote variable " + name + " could not be read: " + e.what());
    }
    return fallback;
}

// An exception_ptr can only be inspected by rethrowing it. The pointer must not be null, which is
// why callers test it first.
std::string Describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

bool ActionBarButtonSupport::IsWindowOpen(std::string_view windowName) {
    PopupManager* manager = PopupManager::Resolve();
    if (manager == nullptr) return false;
    PopupBase* current = manager->GetCurrentPopup(PopupType::Window).Get();
    if (current == nullptr) return false;
    std::string name;
    ContextPtr context = current->CurrentContext();
    // A window without a context, or whose context holds no popup name, counts as not open.
    return context && context->TryGetAs(PopupNameKey, name) && name == windowName;
}

Runtime::Task<bool> ActionBarButtonSupport::ShowPopup(Runtime::BoundTo, PopupType type, std::string popupName) {
    PopupManager* manager = PopupManager::Resolve();
    if (manager == nullptr) {
        LogWarning("No popup manager: " + popupName + " is not shown");
        co_return false;
    }
    std::exception_ptr failure;
    // The try covers both the call and the wait, so a throw from either ends as a warning and
    // false. The name is not moved into the call because that warning still needs it.
    try {
        auto shown = manager->ShowPopup(type, popupName, nullptr, {}, OverlayAlpha);
        co_await shown;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        LogWarning(popupName + " could not be shown: " + Describe(failure));
        co_return false;
    }
    co_return true;
}

Runtime::Task<> ActionBarButtonSupport::ShowPopupAndWaitForClose(Runtime::BoundTo, PopupType type,
                                                                 std::string popupName, ContextPtr context) {
    PopupManager* manager = PopupManager::Resolve();
    if (manager == nullptr) {
        LogWarning("No popup manager: " + popupName + " is not shown");
        co_return;
    }
    // Nothing is caught here, unlike in ShowPopup: an exception from the wait passes on to whoever
    // awaits this task.
    auto closed = manager->ShowPopupAndWaitForClose(type, std::move(popupName), std::move(context), OverlayAlpha);
    co_await closed;
}

Runtime::Task<> ActionBarButtonSupport::CloseCurrentWindow(Runtime::BoundTo) {
    PopupManager* manager = PopupManager::Resolve();
    if (manager == nullptr) co_return;
    Runtime::Ref<PopupBase> current = manager->GetCurrentPopup(PopupType::Window);
    PopupBase* popup = current.Get();
    if (popup == nullptr) co_return;
    std::exception_ptr failure;
    try {
        auto closing = popup->Close();
        co_await closing;
    } catch (...) {
        failure = std::current_exception();
    }
    // The task ends normally even after a failed close, so a caller that must know the outcome has
    // to check IsWindowOpen. The raw popup pointer is not touched after the wait, as the popup may
    // be gone by then.
    if (failure) LogWarning("The window could not be closed: " + Describe(failure));
}

std::int32_t ActionBarButtonSupport::LeftToUnlock(std::int32_t needed, std::int64_t done) {
    // Subtracting in 64 bits keeps a large statistic from wrapping. With 5 needed, 3 done gives 2,
    // while 9 done gives -4, which the clamp raises to 0.
    const std::int64_t left = static_cast<std::int64_t>(needed) - done;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<std::int32_t>::max()));
}

namespace {

// The bar's unlock hint shown last, whichever button showed it.
struct ShownHint {
    static constexpr std::string_view Name = "ActionBarButtonSupport";
    static constexpr StateLifetime Lifetime = StateLifetime::Scene;
    Runtime::Ref<ToolTipStyle_ActionBarTooltip> tooltip;
};

}  // namespace

// The closed callback keeps references to both currentTooltip and closedSubscription, so pass
// members of the button that live as long as the subscription, not locals.
void ActionBarButtonSupport::ToggleUnlockTooltip(Runtime::Ref<ToolTipStyle_ActionBarTooltip>& currentTooltip,
                                                 Runtime::Subscription& closedSubscription, const LocalizedString& text,
                                                 Runtime::RectTransform* button, std::int32_t number,
                                                 float showDuration) {
    if (currentTooltip) {
        CloseTooltip(currentTooltip, closedSubscription);
        return;
    }
    ToolTipSystem* tooltips = ToolTipSystem::Instance();
    if (tooltips == nullptr) {
        LogWarning("No tooltip system: the unlock tooltip " + text.TableEntryReference + " is not shown");
        return;
    }
    // One hint at a time along the bar: another button's, still up, makes way.
    auto& shownLast = ProcessState::Of<ShownHint>().tooltip;
    // The last hint may have closed since it was recorded, so it is faded only while it still
    // shows.
    if (ToolTipStyle_ActionBarTooltip* other = shownLast.Get(); other != nullptr && other->IsShowing())
        other->FadeOutAndClose();
    ToolTipStyle_ActionBarTooltip* tooltip = tooltips->GenerateActionBarToolTip(text, button, number, showDuration);
    // Without a tooltip nothing is recorded, so the next tap tries to show one again instead of
    // closing.
    if (tooltip == nullptr) return;
    shownLast = tooltip;
    currentTooltip = tooltip;
    // The subscription belongs to the button: it ends with it, so a pooled tooltip never calls back into
    // a button that is gone.
    closedSubscription = tooltip->SubscribeTooltipClosed([&currentTooltip, &closedSubscription] {
        closedSubscription.Unsubscribe();
        currentTooltip = nullptr;
    });
}

void ActionBarButtonSupport::CloseTooltip(Runtime::Ref<ToolTipStyle_ActionBarTooltip>& currentTooltip,
                                          Runtime::Subscription& closedSubscription) {
    // Unsubscribing comes first so that the fade does not call back into the button. The reference
    // is therefore cleared by hand below. Calling this with no tooltip open does no harm to the
    // button's state.
    closedSubscription.Unsubscribe();
    if (ToolTipStyle_ActionBarTooltip* tooltip = currentTooltip.Get()) tooltip->FadeOutAndClose();
    currentTooltip = nullptr;
}

// Only registers: `apply` is not called until the first notification, so the button keeps its
// initial look until then. Each observer holds its own copy of `apply`, so state captured by value
// is not shared between locking and unlocking.
void ActionBarButtonSupport::ObserveRoundLock(const Runtime::Component& owner, std::function<void(bool locked)> apply) {
    NotificationManager::AddObserver(LastPlayerCardPlayed, owner, [apply](const NotificationPtr&) { apply(true); });
    NotificationManager::AddObserver(RoundStart, owner, [apply](const NotificationPtr&) { apply(false); });
}

void ActionBarButtonSupport::FollowFeatureLock(const Runtime::Component& owner, std::function<bool()> unlocked) {
    Runtime::Ref<ActionBarIcon> icon(owner.GetGameObject().GetComponent<ActionBarIcon>());
    // This closure outlives the call, so it holds a Ref and looks the icon and its image up each
    // time. If either is missing, `unlocked` is not even asked.
    auto apply = [icon, unlocked = std::move(unlocked)] {
        ActionBarIcon* shown = icon.Get();
        Runtime::Image* image = shown ? shown->actionBarIconImage.Get() : nullptr;
        if (image == nullptr) return;
        image->SetSprite(unlocked() ? shown->unlockedStateIcon : shown->lockedStateIcon);
    };
    apply();
    NotificationManager::AddObserver(RoundStart, owner, [apply](const NotificationPtr&) { apply(); });
}

// Label and button are handled separately, so a caller may pass null for the one it lacks.
void ActionBarButtonSupport::ApplyLock(bool locked, Runtime::Text* label, Runtime::Button* button,
                                       const Runtime::Color& lockedColour, const Runtime::Color& unlockedColour) {
    if (label != nullptr) label->SetColor(locked ? lockedColour : unlockedColour);
    if (button != nullptr) button->SetInteractable(!locked);
}

// A missing system and a failed evaluation both read as not met, which leaves the feature locked.
// Only the log tells a failure from a real no.
bool ActionBarButtonSupport::IsConditionMet(std::string_view conditionName) {
    auto conditions = GameSystems::TryGet<IConditionSystem>();
    if (!conditions) return false;
    try {
        return conditions->Evaluate(conditionName, *GameController::externalContext());
    } catch (const std::exception& e) {
        LogWarning("The condition " + std::string(conditionName) + " could not be evaluated: " + e.what());
        return false;
    }
}

// For a variable that an unlock condition reads as well, use RemoteThreshold, which asks for the
// 64-bit type.
std::int32_t ActionBarButtonSupport::RemoteInt(const std::string& name, std::int32_t fallback) {
    return Remote<std::int32_t>(name, fallback);
}

std::int32_t ActionBarButtonSupport::RemoteThreshold(const std::string& name, std::int32_t fallback) {
    // Read as the unlock conditions read the same thresholds (64-bit): the remote settings keep one type
    // per variable for the whole session.
    const std::int64_t value = Remote<std::int64_t>(name, fallback);
    // Clamped before narrowing: a remote 3000000000 becomes 2147483647, where a plain cast would
    // give a negative threshold.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

bool ActionBarButtonSupport::RemoteBool(const std::string& name, bool fallback) { return Remote<bool>(name, fallback); }

std::string ActionBarButtonSupport::RemoteText(const std::string& name, const std::string& fallback) {
    return Remote<std::string>(name, fallback);
}

// With no statistics the player counts as having done nothing, so LeftToUnlock then returns the
// full threshold.
std::int64_t ActionBarButtonSupport::Statistic(std::string_view name) {
    auto statistics = GameSystems::TryGet<IStatistics>();
    return statistics ? statistics->Get(name) : 0;
}

// Plain messages are dropped when there is no debug service, whereas LogWarning falls back to the
// platform log.
void ActionBarButtonSupport::Log(const std::string& text) {
    if (auto debug = GameSystems::TryGet<IDebug>()) debug->Log(text, LogCategory);
}

void ActionBarButtonSupport::LogWarning(const std::string& text) {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->LogWarning(text, LogCategory);
    else
        Runtime::PlatformLog::Warning(std::string(LogCategory) + ": " + text);
}

}  // namespace Tarnwick::Spades
