/*
 * Keeps one kind of cosmetic: its current choice, which items are unlocked, and the list to pick
 * from. The choice comes from the local store if it is unlocked, otherwise from the remote
 * configuration, otherwise from a fallback group in the game data; ownership lives in the
 * inventory. Results are cached in members on first use, so later changes of the sources are not
 * seen by the same controller. A new choice is cached, saved and then passed to the subscribed
 * handlers.
 */
#include "meta/cosmetics/UnlockableCosmeticsController.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "foundation/assets/UIExtensions.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/PrefsManager.h"
#include "meta/cosmetics/ICosmeticsRemoteValues.h"
#include "meta/cosmetics/RemoteConfigCosmeticsValues.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/GroupedContentData.h"
#include "rules/data/IGameData.h"
#include "rules/display/GenericDisplayDataProvider.h"
#include "rules/values/IInventory.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/util/Random.h"
#include "table/GameController.h"
#include "ui/themes/ThemeService.h"

namespace Tarnwick::Spades::GameCosmetics {

namespace {

using RemoteConfigService = Dovrekant::Application::Configuration::RemoteConfigService;

constexpr std::string_view EmptyConfigObject = "{}";

// Turns a missing service into an exception at construction that names it, instead of a null
// access at some later call.
template <class T>
std::shared_ptr<T> Require(std::shared_ptr<T> service, const char* what) {
    if (!service) throw std::invalid_argument(std::string("UnlockableCosmeticsController needs ") + what);
    return service;
}

}  // namespace

UnlockableCosmeticsController::Services UnlockableCosmeticsController::Services::FromGameSystems() {
    Services services;
    services.gameData = GameSystems::Get<IGameData>();
    // The debug log and the remote values are optional: logging falls back to the platform log,
    // and without remote values the defaults come from the game data.
    services.debug = GameSystems::TryGet<IDebug>();
    services.remoteValues = GameSystems::TryGet<ICosmeticsRemoteValues>();
    if (!services.remoteValues) {
        // A registered ICosmeticsRemoteValues wins; the adapter is built only around a service
        // that was found, since its constructor throws for a null one.
        if (auto remoteConfig = GameSystems::TryGet<RemoteConfigService>())
            services.remoteValues = std::make_shared<RemoteConfigCosmeticsValues>(std::move(remoteConfig));
    }
    services.inventory = GameSystems::Get<IInventory>();
    services.conditionSystem = GameSystems::Get<IConditionSystem>();
    return services;
}

UnlockableCosmeticsController::UnlockableCosmeticsController(Parameters parameters, std::string targetCosmeticType)
    : UnlockableCosmeticsController(std::move(parameters), std::move(targetCosmeticType),
                                    Services::FromGameSystems()) {}

UnlockableCosmeticsController::UnlockableCosmeticsController(Parameters parameters, std::string targetCosmeticType,
                                                             Services services)
    : _services(std::move(services)),
      _parameters(std::move(parameters)),
      _targetCosmetic(std::move(targetCosmeticType)),
      // The built-in avatars: the last resort of every kind when neither the remote text nor the
      // fallback group names a default.
      _emergencyUnlocksFallback{"avatarPitbullGrey", "avatarCatCream", "avatarBulldogBlack", "avatarTabbyBrown"} {
    Require(_services.gameData, "the game data");
    Require(_services.inventory, "the inventory");
    Require(_services.conditionSystem, "the condition system");
    // The aliasing pointer refers to this object but shares the lifetime of _alive, so handing it
    // over does not make the observer list an owner of the controller.
    NotificationManager::AddObserver(std::string(DebugResetNotification),
                                     std::shared_ptr<const UnlockableCosmeticsController>(_alive, this),
                                     [this](const NotificationPtr&) { OnDebugReset(); });
}

// The observer's callback holds a bare this, so it has to be removed before the object goes.
UnlockableCosmeticsController::~UnlockableCosmeticsController() { NotificationManager::RemoveObserver(this); }

// The row's name is part of the key, so controllers with different rows, such as the seats'
// avatars, keep separate choices.
std::string UnlockableCosmeticsController::StorageKey() const {
    return std::string(StorageKeyPrefix) + _parameters.name + std::string(StorageKeySuffix);
}

// Resolves the choice once and answers from the cache afterwards. This is not a plain read: the
// first call may grant the default item to the inventory, and it throws when the fallback index is
// out of range.
std::string UnlockableCosmeticsController::CurrentItemName() {
    if (_savedItemName) return *_savedItemName;

    Runtime::IKeyValueStore& store = Runtime::KeyValueStore::Shared();
    const std::string key = StorageKey();
    if (store.HasKey(key)) {
        std::string stored = store.GetString(key);
        // The store can be edited outside the game: a stored name the player does not own must not
        // hand out a locked item.
        if (!stored.empty() && IsUnlocked(stored)) {
            _savedItemName = std::move(stored);
            return *_savedItemName;
        }
        LogWarning("The stored choice [" + stored + "] of [" + _parameters.name +
                   "] is not unlocked; the default is used");
    }

    const std::optional<std::string> configured = ConfiguredItem();
    // ConfiguredItem is empty only when there are no remote values at all; otherwise it has
    // already put the fallback in place of a missing entry.
    _savedItemName = configured ? *configured : FallbackValue();
    // The default must count as owned, but only once: it is not stored, so every start without a
    // stored choice comes here again.
    if (_services.inventory->GetCurrentAmount(*_savedItemName) <= 0) _services.inventory->Add(*_savedItemName, 1);
    return *_savedItemName;
}

void UnlockableCosmeticsController::SetCurrentItemName(const std::string& value) {
    // Choosing the item already in use neither saves nor raises the event. A default that is
    // confirmed this way therefore stays unstored.
    if (CurrentItemName() == value) return;
    // Cache and store are updated before the handlers run, so a handler that asks for
    // CurrentItemName gets the new name. Handlers may receive null when the name has no display
    // row.
    _savedItemName = value;
    PrefsManager::Save(StorageKey(), value);
    _onCurrentValueChanged.Invoke(DisplayDataOf(value));
}

UnlockableCosmeticsController::DisplayDataPtr UnlockableCosmeticsController::GetCurrentItem() {
    return DisplayDataOf(CurrentItemName());
}

// Evaluated afresh at each call, so the lock state of the items follows the condition as it
// changes.
bool UnlockableCosmeticsController::IsUnlockButtonEnabled() {
    return _services.conditionSystem->Evaluate(_parameters.isRandomButtonActiveConditionName,
                                               *GameController::externalContext());
}

// With the unlock switch off everything counts as unlocked and the inventory is not asked.
// GetLockedItemNames is then empty, and a stored choice is accepted whatever the inventory holds.
bool UnlockableCosmeticsController::IsUnlocked(std::string_view itemName) {
    return !IsUnlockButtonEnabled() || _services.inventory->GetCurrentAmount(itemName) > 0;
}

const std::vector<UnlockableCosmeticsController::DisplayDataPtr>& UnlockableCosmeticsController::GetAllItems() {
    if (_allDisplayData) return *_allDisplayData;
    std::vector<DisplayDataPtr> items;
    auto themes = GameSystems::TryGet<ThemeSystem::ThemeService>();
    auto provider = themes ? themes->CurrentDisplayDataProvider() : nullptr;
    if (!provider) {
        // Not kept: the list is read again once the theme has its display assets.
        LogError("No display assets for [" + _parameters.name + "]: the theme service has no display data provider");
        static const std::vector<DisplayDataPtr> none;
        return none;
    }
    // The kind is recognized by a case-sensitive part of the asset's name: "avatar" keeps
    // "avatarCatCream" and drops a name without that text.
    for (const auto& asset : provider->displayData)
        if (asset && asset->name.find(_targetCosmetic) != std::string::npos) items.push_back(asset);
    const std::vector<std::string>& defaults = DefaultUnlockedValues();
    const auto isDefault = [&defaults](const DisplayDataPtr& item) {
        return std::find(defaults.begin(), defaults.end(), item->name) != defaults.end();
    };
    // Defaults move to the front while both halves keep the provider's order: with B and D as
    // defaults, A B C D becomes B D A C. The result is cached, so AddUnlockedItems must run before
    // the first call to affect the order.
    std::stable_partition(items.begin(), items.end(), isDefault);
    _allDisplayData = std::move(items);
    return *_allDisplayData;
}

// Works from the content group in the game data, not from the theme's display assets that
// GetAllItems lists. An empty or missing group gives no locked items.
std::vector<std::string> UnlockableCosmeticsController::GetLockedItemNames() {
    std::vector<std::string> locked;
    for (auto& name : GroupMembers(_parameters.allItemsDataName))
        if (!IsUnlocked(name)) locked.push_back(std::move(name));
    return locked;
}

std::int32_t UnlockableCosmeticsController::GetNumLocked() {
    return static_cast<std::int32_t>(GetLockedItemNames().size());
}

// Grants one locked item without making it the current choice, so no change event is raised.
UnlockableCosmeticsController::DisplayDataPtr UnlockableCosmeticsController::RandomlyUnlockNewItem() {
    const std::vector<std::string> locked = GetLockedItemNames();
    if (locked.empty()) {
        LogError(NothingLockedError);
        return nullptr;
    }
    // The index goes straight into the list, so this relies on Range leaving out its upper bound:
    // three locked names need 0, 1 or 2.
    const auto index = Runtime::Random::Shared().Range(0, static_cast<std::int32_t>(locked.size()));
    const std::string& chosen = locked[static_cast<std::size_t>(index)];
    _services.inventory->Add(chosen, 1);
    return DisplayDataOf(chosen);
}

// Three sources are tried in order, and the first that yields a name is used alone; they are not
// merged.
const std::vector<std::string>& UnlockableCosmeticsController::DefaultUnlockedValues() {
    if (_defaultUnlockedValues) return *_defaultUnlockedValues;
    std::vector<std::string> names;
    // A text that reads as anything but an object names no default, like the empty object.
    if (const auto config = ConfigObject()) {
        // Every text value of the object counts, not just the one under this controller's key:
        // {"a":"x","b":3,"c":"y"} gives x and y.
        for (const auto& value : *config)
            if (value.is_string()) names.push_back(value.get<std::string>());
    }
    if (names.empty()) names = GroupMembers(_parameters.fallbackDataName);
    if (names.empty()) names = _emergencyUnlocksFallback;
    _defaultUnlockedValues = std::move(names);
    return *_defaultUnlockedValues;
}

void UnlockableCosmeticsController::AddUnlockedItems(const std::vector<std::string>& unlockedItemNames) {
    // Called for its effect: it fills the cached list, which the insert below dereferences. The
    // new names are appended with duplicates kept, and the inventory is not touched.
    DefaultUnlockedValues();
    _defaultUnlockedValues->insert(_defaultUnlockedValues->end(), unlockedItemNames.begin(), unlockedItemNames.end());
}

// The switch is tested first, so while it is off even a default reports as all-unlocked. Ownership
// is not checked: any name outside the defaults reports as rewarded video.
std::string UnlockableCosmeticsController::GetUnlockMethod(std::string_view itemName) {
    if (!IsUnlockButtonEnabled()) return std::string(UnlockMethodAllUnlocked);
    const std::vector<std::string>& defaults = DefaultUnlockedValues();
    if (std::find(defaults.begin(), defaults.end(), itemName) != defaults.end())
        return std::string(UnlockMethodDefault);
    return std::string(UnlockMethodRewardedVideo);
}

Runtime::Subscription UnlockableCosmeticsController::SubscribeCurrentValueChanged(CurrentValueChanged callback) {
    // An empty function would otherwise fail only when a change is raised, far from the code that
    // subscribed it.
    if (!callback) throw std::invalid_argument("UnlockableCosmeticsController: a change handler must be callable");
    return _onCurrentValueChanged.Subscribe(std::move(callback));
}

std::optional<std::string> UnlockableCosmeticsController::ConfiguredItem() {
    if (_configVariableValue) return *_configVariableValue;
    if (!_services.remoteValues) {
        _configVariableValue = std::optional<std::string>();
        return std::nullopt;
    }
    const auto config = ConfigObject();
    // The key is tested before it is read because the object is const here and the access cannot
    // create a missing entry.
    if (config && config->contains(_parameters.configKey) && (*config)[_parameters.configKey].is_string()) {
        _configVariableValue = (*config)[_parameters.configKey].get<std::string>();
    } else {
        Log(FallbackConfigLine);
        _configVariableValue = FallbackValue();
    }
    return *_configVariableValue;
}

const std::string& UnlockableCosmeticsController::FallbackValue() {
    if (_fallbackValue) return *_fallbackValue;
    const std::vector<std::string> members = GroupMembers(_parameters.fallbackDataName);
    const auto index = _parameters.fallbackDataIndex;
    // The negative test comes first, since a negative index cast to an unsigned size would turn
    // into a huge one. Four members allow 0 to 3; a missing or empty group has none, so every
    // index throws. Unlike DefaultUnlockedValues, this does not go on to the built-in names.
    if (index < 0 || static_cast<std::size_t>(index) >= members.size()) {
        throw std::out_of_range("UnlockableCosmeticsController [" + _parameters.name + "]: fallbackDataIndex " +
                                std::to_string(index) + " is outside the " +
                                std::to_string(members.size()) + " members of [" + _parameters.fallbackDataName + "]");
    }
    _fallbackValue = members[static_cast<std::size_t>(index)];
    return *_fallbackValue;
}

// Reads and parses the text at each call; the callers cache what they take from it. The empty
// object as default lets an unset variable parse normally and simply name nothing.
std::optional<Runtime::OrderedJson> UnlockableCosmeticsController::ConfigObject() {
    if (!_services.remoteValues) return std::nullopt;
    const std::string text =
        _services.remoteValues->GetString(_parameters.defaultConfigVorlundVariable, std::string(EmptyConfigObject));
    // Text that is not JSON at all is the remote configuration's fault and goes to the caller.
    Runtime::OrderedJson parsed = Runtime::JsonSerializer::Parse(text, _parameters.defaultConfigVorlundVariable);
    if (!parsed.is_object()) return std::nullopt;
    return parsed;
}

std::vector<std::string> UnlockableCosmeticsController::GroupMembers(const std::string& groupName) {
    std::vector<std::string> names;
    // An unset group name is answered without a lookup, and a missing row also gives an empty
    // list, so callers have one case to handle.
    if (groupName.empty()) return names;
    const auto group = _services.gameData->GetData<GroupedContentData>(groupName);
    if (!group) return names;
    for (const auto& member : group->members) names.push_back(member.content);
    return names;
}

UnlockableCosmeticsController::DisplayDataPtr UnlockableCosmeticsController::DisplayDataOf(std::string_view itemName) {
    return UIExtensions::GetEngineDisplayData<GenericDisplayData>(*_services.gameData, itemName);
}

// The platform log gets the category as a text prefix, because it takes only the one string.
void UnlockableCosmeticsController::Log(std::string_view text) {
    if (_services.debug)
        _services.debug->Log(text, DebugCategory);
    else
        Runtime::PlatformLog::Info(std::string(DebugCategory) + ": " + std::string(text));
}

void UnlockableCosmeticsController::LogWarning(std::string_view text) {
    if (_services.debug)
        _services.debug->LogWarning(text, DebugCategory);
    else
        Runtime::PlatformLog::Warning(std::string(DebugCategory) + ": " + std::string(text));
}

void UnlockableCosmeticsController::LogError(std::string_view text) {
    if (_services.debug)
        _services.debug->LogError(text, DebugCategory);
    else
        Runtime::PlatformLog::Error(std::string(DebugCategory) + ": " + std::string(text));
}

// Only the stored choice is deleted. The cached name stays, so the running session keeps its
// choice, and a later SetCurrentItemName with another name stores one again.
void UnlockableCosmeticsController::OnDebugReset() {
    // At once rather than queued: a reset is followed by a restart, which must find nothing.
    Runtime::KeyValueStore::Shared().DeleteKey(StorageKey());
}

}  // namespace Tarnwick::Spades::GameCosmetics
