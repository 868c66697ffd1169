#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/core/Context.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/core/TaskOwner.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Ref.h"
#include "ui/localization/LocalizedString.h"
#include "ui/popups/PopupType.h"

namespace Runtime {
class Button;
class Component;
class RectTransform;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

class ToolTipStyle_ActionBarTooltip;

// What the action bar's feature buttons share: the window toggle's popup calls, the unlock tooltip, the
// lock at the end of a round, and the reads of conditions, remote variables and statistics. No wait on a
// popup outlives it: each ends however the popup goes, closed by any path, never shown, or the button
// destroyed.
class ActionBarButtonSupport {
public:
    static constexpr std::string_view LogCategory = "ActionBar";
    static constexpr const char* PopupNameKey = "popupName";
    static constexpr const char* LastPlayerCardPlayed = "LastPlayerCardPlayed";
    static constexpr const char* RoundStart = "RoundStart";
    static constexpr float OverlayAlpha = 1.0f;

    ActionBarButtonSupport() = delete;

    // --- Windows ---
    // The current popup of the Window layer is the one shown under `windowName`.
    static bool IsWindowOpen(std::string_view windowName);
    // Asks the popup manager for the popup and waits until its layer has handled the request. False
    // when it could not be shown (no popup manager, no template, a view that failed): logged once, with
    // nothing left waiting.
    static Runtime::Task<bool> ShowPopup(Runtime::BoundTo owner, PopupType type, std::string popupName);
    // Shows the popup through the popup manager's shared wait, which ends once the popup has closed by
    // any path or could not show (and says why). Without a popup manager it is logged and ends at once.
    // Destroying `owner` ends the wait too.
    static Runtime::Task<> ShowPopupAndWaitForClose(Runtime::BoundTo owner, PopupType type, std::string popupName,
                                                    ContextPtr context);
    // Closes the current Window popup and waits for its close; ends at once without one.
    static Runtime::Task<> CloseCurrentWindow(Runtime::BoundTo owner);

    // --- Unlock tooltip ---
    // The rounds, games or levels still missing: never below 0, however far past its threshold the
    // player is.
    static std::int32_t LeftToUnlock(std::int32_t needed, std::int64_t done);
    // No tooltip open: shows `text` with `number` above `button` for `showDuration` and keeps it in
    // `currentTooltip` until it closes by itself. A tooltip open: fades it out and forgets it.
    static void ToggleUnlockTooltip(Runtime::Ref<ToolTipStyle_ActionBarTooltip>& currentTooltip,
                                    Runtime::Subscription& closedSubscription, const LocalizedString& text,
                                    Runtime::RectTransform* button, std::int32_t number, float showDuration);
    static void CloseTooltip(Runtime::Ref<ToolTipStyle_ActionBarTooltip>& currentTooltip,
                             Runtime::Subscription& closedSubscription);

    // --- Round lock ---
    // Calls `apply(true)` on "LastPlayerCardPlayed" and `apply(false)` on "RoundStart", for as long as
    // `owner` lives.
    static void ObserveRoundLock(const Runtime::Component& owner, std::function<void(bool locked)> apply);
    // The padlock in place of the button's icon while `unlocked` says no, looked at when this is called
    // and at each round's start, for as long as `owner` lives. The button stays tappable: its tap tells
    // what the feature waits for.
    static void FollowFeatureLock(const Runtime::Component& owner, std::function<bool()> unlocked);
    // The label in the colour of the state and the button clickable only while unlocked.
    static void ApplyLock(bool locked, Runtime::Text* label, Runtime::Button* button, const Runtime::Color& lockedColour,
                          const Runtime::Color& unlockedColour);

    // --- Reads ---
    // The named condition against the game's external context; false without a condition system.
    static bool IsConditionMet(std::string_view conditionName);
    // Remote variables, or the default while the service is missing or not ready.
    static std::int32_t RemoteInt(const std::string& name, std::int32_t fallback);
    // A threshold an unlock condition also reads (as a 64-bit value), held to the 32-bit range.
    static std::int32_t RemoteThreshold(const std::string& name, std::int32_t fallback);
    static bool RemoteBool(const std::string& name, bool fallback);
    static std::string RemoteText(const std::string& name, const std::string& fallback);
    // A lifetime statistic; 0 without the statistics.
    static std::int64_t Statistic(std::string_view name);

    static void Log(const std::string& text);
    static void LogWarning(const std::string& text);
};

}  // namespace Tarnwick::Spades
