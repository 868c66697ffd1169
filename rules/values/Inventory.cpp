/*
 * Keeps item amounts in memory as one list of entries per type, hands each change to the storage
 * as a difference for the same entry, and then announces it. Add and WatchRvToAdd meet in
 * AddUnchecked, which works on entry 0, while Remove may draw on several entries. Both follow the
 * order memory, storage, Report, so a listener that reads the inventory sees the finished change.
 * LoadFromStorage swaps the whole map, so whatever the loaded map lacks is gone afterwards.
 */
#include "rules/values/Inventory.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "runtime/core/Awaitables.h"
#include "runtime/util/SaturatingMath.h"
#include "services/ads/IAdManager.h"

namespace Tarnwick {

namespace {

using Runtime::SaturatingAdd;
using Runtime::SaturatingSubtract;

// Item amounts are fed by data: sums stick at the ends of the range rather than overflowing.
std::int64_t Sum(const std::vector<InventoryItem>& entries) {
    std::int64_t sum = 0;
    for (const auto& entry : entries) sum = SaturatingAdd(sum, entry.amount);
    return sum;
}

// Called before a list is touched, so a refused call changes nothing; zero passes. Remove also
// depends on it for `-amount`, since the lowest 64-bit value has no positive counterpart.
void RequireNotNegative(const char* operation, std::string_view itemType, std::int64_t amount) {
    if (amount < 0)
        throw std::invalid_argument(std::string("Inventory ") + operation + " of a negative amount (" +
                                    std::to_string(amount) + ") of [" + std::string(itemType) + "]");
}

template <class T>
std::shared_ptr<T> Require(std::shared_ptr<T> service, const char* name) {
    if (!service) throw std::invalid_argument(std::string("Inventory needs ") + name);
    return service;
}

}  // namespace

Inventory::Inventory()
    : Inventory(GameSystems::Get<IInventoryStorage>(), GameSystems::Get<IObjectiveSystem>(),
                GameSystems::Get<Ads::IAdManager>()) {}

Inventory::Inventory(std::shared_ptr<IInventoryStorage> storage, std::shared_ptr<IObjectiveSystem> objectiveSystem,
                     std::shared_ptr<Ads::IAdManager> adManager)
    : _storage(Require(std::move(storage), "an inventory storage")),
      _objectiveSystem(Require(std::move(objectiveSystem), "the objective system")),
      _adManager(Require(std::move(adManager), "the ad manager")) {}

// Creates an empty list for an unknown type, so even a read through GetCurrentAmount makes
// IsItemContain true from then on. The reference survives the adding of other types, because
// std::map does not move its elements, but not the swap in LoadFromStorage.
std::vector<InventoryItem>& Inventory::ListOf(std::string_view itemType) {
    auto found = itemsByType.find(itemType);
    if (found == itemsByType.end()) found = itemsByType.emplace(std::string(itemType), std::vector<InventoryItem>{}).first;
    return found->second;
}

Runtime::Task<> Inventory::LoadFromStorage(std::string playerIdToLoad) {
    auto load = _storage->Load(std::move(playerIdToLoad));
    InventoryItemsByType loaded = co_await load;
    // The storage handed over its own copy; nothing of it is shared with the storage's lists.
    itemsByType = std::move(loaded);
}

std::int64_t Inventory::GetCurrentAmount(std::string_view itemType) { return Sum(ListOf(itemType)); }

std::vector<InventoryItem> Inventory::GetAllOfType(std::string_view itemType) {
    // Looks the type up directly instead of through ListOf, so asking does not create a list.
    auto found = itemsByType.find(itemType);
    return found == itemsByType.end() ? std::vector<InventoryItem>{} : found->second;
}

std::vector<InventoryItem> Inventory::GetAll() {
    std::vector<InventoryItem> all;
    for (const auto& [type, entries] : itemsByType) all.insert(all.end(), entries.begin(), entries.end());
    return all;
}

bool Inventory::IsItemContain(std::string_view itemType) { return itemsByType.find(itemType) != itemsByType.end(); }

bool Inventory::CanAfford(std::string_view itemType, std::int64_t amount) {
    // Remove refuses a negative amount, so nothing negative is affordable either.
    return amount >= 0 && GetCurrentAmount(itemType) >= amount;
}

bool Inventory::CanAdd(std::string_view /*itemType*/, std::int64_t /*amount*/, std::int64_t& overflow) {
    overflow = 0;
    return true;
}

InventoryItem Inventory::AddUnchecked(const std::string& itemType, std::int64_t amount) {
    auto& entries = ListOf(itemType);
    if (entries.empty())
        entries.push_back({itemType, amount});
    else
        entries.front() = InventoryItem{itemType, SaturatingAdd(entries.front().amount, amount)};
    // Copied before Report, whose listeners may change this same entry again; the caller still
    // gets the state this call produced.
    const InventoryItem result = entries.front();
    _storage->ItemChange(itemType, 0, amount, playerId);
    Report(AddedEventName, amount, result);
    return result;
}

InventoryItem Inventory::Add(std::string_view itemType, std::int64_t amount) {
    RequireNotNegative("Add", itemType, amount);
    return AddUnchecked(std::string(itemType), amount);
}

InventoryItem Inventory::Remove(std::string_view itemType, std::int64_t amount) {
    RequireNotNegative("Remove", itemType, amount);
    const std::string type(itemType);
    auto& entries = ListOf(type);
    if (Sum(entries) < amount) return InventoryItem{std::string(NotEnoughPrefix) + type, -1};

    InventoryItem result{type, 0};
    // The first entry that covers the amount pays alone: with entries 2, 8, 9 and an amount of 5,
    // the second becomes 3 and the storage is told index 1, -5.
    auto covering = std::find_if(entries.begin(), entries.end(), [&](const InventoryItem& e) { return e.amount >= amount; });
    if (covering != entries.end()) {
        *covering = InventoryItem{type, covering->amount - amount};
        result = *covering;
        _storage->ItemChange(type, static_cast<std::int32_t>(covering - entries.begin()), -amount, playerId);
    } else {
        // No entry holds enough by itself, but together they do: take from each in turn.
        std::int64_t remaining = amount;
        // With entries 5 and 4 and an amount of 7, the first gives 5 and the second 2. The storage
        // gets -5 for index 0 and -2 for index 1, and the result is the last entry touched, here
        // 2, not the type's remaining sum.
        for (std::size_t i = 0; i < entries.size() && remaining > 0; ++i) {
            // An entry below 0 counts as 0 here, so it is skipped rather than made to raise
            // `remaining`.
            const std::int64_t taken = std::min(std::max<std::int64_t>(entries[i].amount, 0), remaining);
            if (taken == 0) continue;
            entries[i] = InventoryItem{type, entries[i].amount - taken};
            remaining -= taken;
            result = entries[i];
            _storage->ItemChange(type, static_cast<std::int32_t>(i), -taken, playerId);
        }
    }
    // One report with the whole amount, however many entries paid for it.
    Report(RemovedEventName, amount, result);
    return result;
}

Runtime::Task<> Inventory::WatchRvToAdd(std::string itemName, std::int64_t amount) {
    // Checked before the player is shown anything: a grant that would fail must not cost a video.
    RequireNotNegative("WatchRvToAdd", itemName, amount);
    // Makes the type known up front, so it counts as contained even if no video gets watched.
    ListOf(itemName);
    auto load = _adManager->LoadRewardedVideoAndWait(_adManager->RvTimeout(), true);
    const bool loaded = co_await load;
    if (loaded) {
        // A loaded video earns nothing by itself: only one watched to its end does.
        auto show = _adManager->ShowRewardedVideo();
        const bool watchedToEnd = co_await show;
        if (watchedToEnd) AddUnchecked(itemName, amount);
    }
    // Also reached when no video loaded or it was broken off; the task then ends normally without
    // a grant.
    auto pause = Runtime::Delay(AfterRewardedVideoDelayMilliseconds);
    co_await pause;
}

// The amount is positive for removals too, so only the event name tells the direction. The
// objective system and the bus get the same context object, the objective system first.
void Inventory::Report(std::string_view eventName, std::int64_t amount, const InventoryItem& entry) {
    auto context = MakeContext();
    context->Set("amount", amount);
    context->Set("itemAmount", entry.amount);
    context->Set("itemType", entry.type);
    // Once the objective system is gone its event is skipped, but the bus post still goes out.
    if (auto objectives = _objectiveSystem.lock()) objectives->DataEvent(eventName, context);
    NotificationManager::Post(this, std::string(UpdatedNotificationName), context);
}

}  // namespace Tarnwick
