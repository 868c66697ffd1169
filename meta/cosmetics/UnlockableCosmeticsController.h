#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/data/UnlockableCosmeticsParameters.h"
#include "rules/display/EngineDisplayData.h"
#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"
#include "runtime/json/JsonAdapter.h"

class IDebug;

namespace Tarnwick {
class IConditionSystem;
class IGameData;
class IInventory;
class ICosmeticsRemoteValues;
}  // namespace Tarnwick

namespace Tarnwick::Spades::GameCosmetics {

// One kind of cosmetic (the avatars of one seat role, the card backs or the table backs), configured by
// its row: which items are unlocked, the current choice and where it is kept, the random unlock and how
// an item came to be unlocked. Ownership is the inventory's: an item's type there is its asset name,
// and it is owned while the inventory holds more than 0 of it.
//
// Caches are filled on first use and kept for the controller's lifetime, so a later theme or remote
// change does not move a list or a default that was already built. Main thread only.
class UnlockableCosmeticsController {
public:
    using Parameters = UnlockableCosmeticsParameters;
    using DisplayDataPtr = std::shared_ptr<const GenericDisplayData>;
    using CurrentValueChanged = std::function<void(const DisplayDataPtr&)>;

    static constexpr std::string_view DebugCategory = "UnlockableCosmeticsController";
    static constexpr std::string_view StorageKeyPrefix = "UnlockableCosmeticsController.";
    static constexpr std::string_view StorageKeySuffix = ".current";
    static constexpr std::string_view DebugResetNotification = "DebugReset";
    static constexpr std::string_view UnlockMethodAllUnlocked = "rvDisabledAllUnlocked";
    static constexpr std::string_view UnlockMethodDefault = "default";
    static constexpr std::string_view UnlockMethodRewardedVideo = "rewardedVideo";
    static constexpr std::string_view NothingLockedError =
        "Attempted to RandomlyUnlockNewItem but all items are already unlocked!";
    static constexpr std::string_view FallbackConfigLine =
        "Invalid (or purposefully empty) configuration. Loading the fallback config";

    // What a controller works with. `remoteValues` may be null: there is then no configured default.
    // `debug` may be null: lines then go to the platform log.
    struct Services {
        std::shared_ptr<IGameData> gameData;
        std::shared_ptr<IDebug> debug;
        std::shared_ptr<ICosmeticsRemoteValues> remoteValues;
        std::shared_ptr<IInventory> inventory;
        std::shared_ptr<IConditionSystem> conditionSystem;

        // From the service locator; fails for a missing game data, inventory or condition system. The
        // remote texts come from a registered ICosmeticsRemoteValues, else from the remote
        // configuration service when there is one.
        static Services FromGameSystems();
    };

    // Takes its services from the service locator.
    UnlockableCosmeticsController(Parameters parameters, std::string targetCosmeticType);
    // Throws std::invalid_argument for a missing game data, inventory or condition system.
    UnlockableCosmeticsController(Parameters parameters, std::string targetCosmeticType, Services services);
    ~UnlockableCosmeticsController();
    UnlockableCosmeticsController(const UnlockableCosmeticsController&) = delete;
    UnlockableCosmeticsController& operator=(const UnlockableCosmeticsController&) = delete;

    const Parameters& GetParameters() const { return _parameters; }
    const std::string& TargetCosmetic() const { return _targetCosmetic; }
    // "UnlockableCosmeticsController." + row name + ".current".
    std::string StorageKey() const;

    // The current choice: the stored one while it is unlocked, otherwise the kind's default, which is
    // then granted (1 of it) unless the inventory already owns it.
    std::string CurrentItemName();
    // The same name again changes nothing; another is kept, queued for storage and announced. Whether
    // it is unlocked is the caller's to check.
    void SetCurrentItemName(const std::string& value);
    DisplayDataPtr GetCurrentItem();

    // Whether locking and the random unlock are on; evaluated afresh at every call.
    bool IsUnlockButtonEnabled();
    bool IsUnlocked(std::string_view itemName);
    // The display assets of this kind, the default-unlocked ones first.
    const std::vector<DisplayDataPtr>& GetAllItems();
    // Members of the unlock pool that are not unlocked, in member order.
    std::vector<std::string> GetLockedItemNames();
    std::int32_t GetNumLocked();
    // Grants 1 of a locked pool member chosen with equal chance; none (with an error line) when nothing
    // is locked. The current choice stays.
    DisplayDataPtr RandomlyUnlockNewItem();
    const std::vector<std::string>& DefaultUnlockedValues();
    void AddUnlockedItems(const std::vector<std::string>& unlockedItemNames);
    std::string GetUnlockMethod(std::string_view itemName);

    Runtime::Subscription SubscribeCurrentValueChanged(CurrentValueChanged callback);

private:
    std::optional<std::string> ConfiguredItem();
    const std::string& FallbackValue();
    // The remote object of default choices; none when the text reads as something else.
    std::optional<Runtime::OrderedJson> ConfigObject();
    std::vector<std::string> GroupMembers(const std::string& groupName);
    DisplayDataPtr DisplayDataOf(std::string_view itemName);
    void Log(std::string_view text);
    void LogWarning(std::string_view text);
    void LogError(std::string_view text);
    void OnDebugReset();

    Runtime::Event<const DisplayDataPtr&> _onCurrentValueChanged;
    Services _services;
    Parameters _parameters;
    std::string _targetCosmetic;
    std::vector<std::string> _emergencyUnlocksFallback;
    std::optional<std::string> _fallbackValue;
    std::optional<std::optional<std::string>> _configVariableValue;
    std::optional<std::string> _savedItemName;
    std::optional<std::vector<DisplayDataPtr>> _allDisplayData;
    std::optional<std::vector<std::string>> _defaultUnlockedValues;
    // Owns the bus subscription: the bus drops it when this anchor goes with the controller.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Tarnwick::Spades::GameCosmetics
