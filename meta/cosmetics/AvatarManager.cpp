/*
 * Keeps one cosmetics controller per table seat, each built from a game-data row named after the
 * seat. Initialize must run once before the other operations; it also gives the player the avatars
 * that a remote list unlocks by default. Calls for a seat go to that seat's controller, while
 * questions about the avatar collection go to the player's. A controller's change comes back
 * through OnAvatarChanged, which tells direct subscribers and then posts a notification.
 */
#include "meta/cosmetics/AvatarManager.h"

#include <stdexcept>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "meta/cosmetics/ICosmeticsRemoteValues.h"
#include "rules/data/IGameData.h"
#include "rules/values/IInventory.h"
#include "runtime/json/JsonSerializer.h"

namespace Tarnwick {

using Spades::GameCosmetics::UnlockableCosmeticsController;

namespace {

// Turns a seat into an index of the controller array. An enum variable can hold a number without a
// name, so the range is checked first: 3 is accepted, 4 and -1 throw.
std::size_t SeatIndex(IAvatarManager::AvatarType type) {
    const auto seat = static_cast<std::int32_t>(type);
    if (seat < 0 || seat > 3)
        throw std::invalid_argument("No avatar seat " + std::to_string(seat) + ": seats are 0 to 3");
    return static_cast<std::size_t>(seat);
}

}  // namespace

std::string_view AvatarManager::AvatarTypeName(AvatarType type) {
    switch (type) {
        case AvatarType::Player: return "Player";
        case AvatarType::LeftOpponent: return "LeftOpponent";
        case AvatarType::Partner: return "Partner";
        case AvatarType::RightOpponent: return "RightOpponent";
    }
    // Reached when the value matches none of the named seats.
    throw std::invalid_argument("No avatar seat " + std::to_string(static_cast<std::int32_t>(type)) +
                                ": seats are 0 to 3");
}

// These seat names are part of the row names, so changing one makes Initialize look for a
// different row.
std::string AvatarManager::ParametersDataName(AvatarType type) {
    return std::string(ControllerParametersDataNamePrefix) + std::string(AvatarTypeName(type));
}

AvatarManager::AvatarManager() : AvatarManager(GameSystems::Get<IGameData>()) {}

AvatarManager::AvatarManager(std::shared_ptr<IGameData> gameData) : _gameData(std::move(gameData)) {
    if (!_gameData) throw std::invalid_argument("AvatarManager needs the game data");
}

void AvatarManager::Initialize() { Initialize(UnlockableCosmeticsController::Services::FromGameSystems()); }

void AvatarManager::Initialize(UnlockableCosmeticsController::Services services) {
    if (_initializeRan) throw std::logic_error("AvatarManager::Initialize ran twice");
    // Set before any work, so a run that throws further down counts as well and a second call is
    // refused.
    _initializeRan = true;
    for (const AvatarType type : AvatarTypes) {
        const auto row = _gameData->GetData<UnlockableCosmeticsController::Parameters>(ParametersDataName(type));
        // A seat without a row stays without a controller while the other seats are still set up;
        // Controller(type) reports it on first use.
        if (!row) continue;
        auto& controller = _controllerForType[SeatIndex(type)];
        // The services are copied for each controller, not moved, because the next seat and the
        // code after the loop still need them.
        controller =
            std::make_unique<UnlockableCosmeticsController>(*row, std::string(ControllerCosmeticType), services);
        // The seat is captured because all the controllers report to the same method, which could
        // not tell them apart otherwise.
        _controllerSubscriptions.push_back(controller->SubscribeCurrentValueChanged(
            [this, type](const DisplayDataPtr& displayData) { OnAvatarChanged(type, displayData); }));
    }

    // Read before the check for the player's controller, so a malformed list throws even when the
    // player has no row.
    const std::vector<std::string> unlockedList = ReadDefaultUnlockedList(services.remoteValues.get());
    auto& player = _controllerForType[SeatIndex(AvatarType::Player)];
    if (!player) return;
    player->AddUnlockedItems(unlockedList);
    // Names already in the inventory are skipped, so running this at a later start does not add
    // them a second time.
    for (const auto& name : unlockedList)
        if (!services.inventory->IsItemContain(name)) services.inventory->Add(name, 1);
}

// Takes the built-in list when there is no remote source, and otherwise passes it along as the
// fallback. The text must be a JSON array made up of strings: ["a","b"] gives two names, [] gives
// none, and ["a",1] throws without returning the first name.
std::vector<std::string> AvatarManager::ReadDefaultUnlockedList(const ICosmeticsRemoteValues* remoteValues) const {
    const std::string text = remoteValues
                                 ? remoteValues->GetString(std::string(DefaultUnlockedListVariable),
                                                           std::string(DefaultUnlockedList))
                                 : std::string(DefaultUnlockedList);
    // Builds the exception and leaves the throwing to the caller, so both checks below report the
    // same text.
    const auto fail = [&text]() {
        return std::runtime_error("AvatarManager: the remote text \"" + std::string(DefaultUnlockedListVariable) +
                                  "\" is not a JSON array of avatar names: " + text);
    };
    const auto parsed = Runtime::JsonSerializer::TryParse(text);
    if (!parsed || !parsed->is_array()) throw fail();
    std::vector<std::string> names;
    for (const auto& entry : *parsed) {
        if (!entry.is_string()) throw fail();
        names.push_back(entry.get<std::string>());
    }
    return names;
}

// Throws instead of returning null, so the forwarding methods below need no checks of their own.
// The message tells a missing row from a missing Initialize.
UnlockableCosmeticsController& AvatarManager::Controller(AvatarType type) {
    auto& controller = _controllerForType[SeatIndex(type)];
    if (!controller) {
        throw std::logic_error("AvatarManager has no controller for the seat " + std::string(AvatarTypeName(type)) +
                               ": " +
                               (_initializeRan ? "the row [" + ParametersDataName(type) + "] is missing"
                                               : std::string("Initialize has not run")));
    }
    return *controller;
}

IAvatarManager::DisplayDataPtr AvatarManager::GetAvatar(AvatarType type) { return Controller(type).GetCurrentItem(); }

// Like the other questions about the collection, this one asks the player's controller, so it
// throws if that seat has none even when the opponents' seats are set up.
std::vector<IAvatarManager::DisplayDataPtr> AvatarManager::GetAllAvatars() {
    return Controller(AvatarType::Player).GetAllItems();
}

bool AvatarManager::IsUnlocked(const std::string& avatarName) {
    return Controller(AvatarType::Player).IsUnlocked(avatarName);
}

IAvatarManager::DisplayDataPtr AvatarManager::RandomlyUnlockNewAvatar() {
    return Controller(AvatarType::Player).RandomlyUnlockNewItem();
}

// Just passes the name on; subscribers are told through the controller's change callback and not
// from here.
void AvatarManager::SetAvatar(AvatarType avatarType, const std::string& avatarName) {
    Controller(avatarType).SetCurrentItemName(avatarName);
}

std::int32_t AvatarManager::GetNumLocked() { return Controller(AvatarType::Player).GetNumLocked(); }

bool AvatarManager::IsUnlockButtonEnabled() { return Controller(AvatarType::Player).IsUnlockButtonEnabled(); }

Runtime::Subscription AvatarManager::SubscribeAvatarChanged(AvatarChanged handler) {
    // An empty handler is refused at once, where the caller can be found, and not later when a
    // change is delivered.
    if (!handler) throw std::invalid_argument("AvatarManager: an avatar-changed handler must be callable");
    return _onAvatarChanged.Subscribe(std::move(handler));
}

void AvatarManager::UnsubscribeAvatarChanged(Runtime::Subscription& subscription) { subscription.Unsubscribe(); }

void AvatarManager::OnAvatarChanged(AvatarType type, const DisplayDataPtr& displayData) {
    // Direct subscribers hear of the change before the notification is posted.
    _onAvatarChanged.Invoke(type, displayData);
    UnlockableCosmeticsController& controller = Controller(type);
    // Without display data the name is taken from the seat's controller, so the notification still
    // carries an id.
    const std::string name = displayData ? displayData->name : controller.CurrentItemName();
    // One context serves the posts for all seats, so it is cleared and refilled each time; an
    // observer that needs the values later has to copy them.
    _setAvatarContext->Clear();
    _setAvatarContext->Set("avatarId", name);
    _setAvatarContext->Set("avatarSeat", static_cast<std::int32_t>(type));
    _setAvatarContext->Set("avatarUnlockMethod", controller.GetUnlockMethod(name));
    NotificationManager::Post(this, std::string(SelectionNotification), _setAvatarContext);
}

}  // namespace Tarnwick
