/*
 * Turns power-up button presses into effects on the table, with notifications carrying one request
 * context from step to step. A press with stock goes straight to the execute notification named in
 * the request; a press without stock waits for a rewarded video, whose success fills the inventory
 * and then posts that same name. The executors then change the table or the board. Three pieces of
 * state stop an item from running twice: the requests awaiting a video, the items used this round,
 * and the number of the Change Bid now showing. The opening of bidding resets the last two.
 */
#include "hud/powerups/PowerUpActionLibrary.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/board/ISpadesBoostGameplay.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "rules/values/DataExtensions.h"
#include "rules/values/IInventory.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/FrameLoop.h"
#include "table/GameController.h"
#include "table/model/UIHelper.h"
#include "table/players/HumanPlayer.h"

namespace Tarnwick::Spades {

namespace {

constexpr const char* MismatchMessage = "Some how this method was executed for a power up that does not match this id: ";

// Without a configuration service this returns an empty reader, which GetRvGrantAmount takes to
// mean one item per video. Otherwise the reader shares ownership of the service and the log, so
// both live as long as it does.
PowerUpActionLibrary::RemoteIntReader ReaderOf(std::shared_ptr<PowerUpActionLibrary::RemoteConfigService> remote,
                                               std::shared_ptr<IDebug> debug) {
    if (!remote) return nullptr;
    return [remote = std::move(remote), debug = std::move(debug)](const std::string& name, std::int64_t fallback) {
        // Either being ready or allowing early fetches is enough to ask the service; the fallback
        // is used only when neither holds.
        if (!remote->IsReady() && !remote->UninitializedFetchesAllowed()) {
            if (debug)
                debug->LogWarning("the remote configuration is not ready; \"" + name + "\" takes its default",
                                  PowerUpActionLibrary::LogCategory);
            return fallback;
        }
        return remote->GetVariable<std::int64_t>(name, fallback);
    };
}

// For log lines: a request may carry the table's objects (the seats' players), which have no text form.
std::string Json(const ContextPtr& context, bool pretty = false) {
    if (!context) return "null";
    try {
        return pretty ? JsonExtensions::ToJsonPretty(*context) : JsonExtensions::ToJson(*context);
    } catch (const std::exception& e) {
        // A context that cannot be printed becomes text in the log line, so that writing a log
        // message does not abort the handler that wanted it.
        return std::string("(not printable: ") + e.what() + ")";
    }
}
std::string PrettyJson(const ContextPtr& context) { return Json(context, true); }

}  // namespace

PowerUpActionLibrary::PowerUpActionLibrary()
    : PowerUpActionLibrary(GameSystems::TryGet<IDebug>(), GameSystems::Get<IInventory>(),
                           GameSystems::TryGet<RemoteConfigService>()) {}

// The log is copied rather than moved, because it is used twice in one call and the order in which
// arguments are evaluated is not fixed; a move could leave the reader without it.
PowerUpActionLibrary::PowerUpActionLibrary(std::shared_ptr<IDebug> debug, std::shared_ptr<IInventory> inventory,
                                           std::shared_ptr<RemoteConfigService> remoteConfigService)
    : PowerUpActionLibrary(debug, std::move(inventory), ReaderOf(std::move(remoteConfigService), debug)) {}

PowerUpActionLibrary::PowerUpActionLibrary(std::shared_ptr<IDebug> debug, std::shared_ptr<IInventory> inventory,
                                           RemoteIntReader remoteReader)
    : _debug(std::move(debug)), _inventory(std::move(inventory)), _remoteReader(std::move(remoteReader)) {
    if (!_inventory) throw std::invalid_argument("PowerUpActionLibrary needs an inventory");
    // Looked up on each call rather than stored, since the library can exist with no game on the
    // table; a null result means just that.
    tableParts.boostGameplay = []() -> ISpadesBoostGameplay* {
        auto* controller = GameController::instance();
        return controller ? controller->GetSpadesBoostGameplay() : nullptr;
    };
    tableParts.gameContext = []() -> ContextPtr {
        auto* model = UIHelper::Instance();
        return model ? model->GameContext() : nullptr;
    };
    Runtime::FrameLoop::RunOnMainThread(_alive, [this] { Observe(); });
}

// The observers hold a plain pointer to this object, so they must go before it does.
PowerUpActionLibrary::~PowerUpActionLibrary() { NotificationManager::RemoveObserver(this); }

void PowerUpActionLibrary::Observe(const char* name, void (PowerUpActionLibrary::*handler)(const NotificationPtr&)) {
    // The shared pointer points at the library but shares the count of _alive, so it registers an
    // observer without owning the library.
    NotificationManager::AddObserver(name, std::shared_ptr<const PowerUpActionLibrary>(_alive, this),
                                     [this, handler](const NotificationPtr& notification) { (this->*handler)(notification); });
}

void PowerUpActionLibrary::Observe() {
    // The executors register before any button exists, so they run before the buttons' reactions.
    Observe(PressedNotification, &PowerUpActionLibrary::OnPowerUpButtonPressed);
    Observe(RvSuccessNotification, &PowerUpActionLibrary::OnRvRewardSuccessful);
    Observe(SuperSpadeExecute, &PowerUpActionLibrary::ExecuteSuperSpade);
    Observe(HotHandExecute, &PowerUpActionLibrary::ExecuteHotHand);
    Observe(PointDoublerExecute, &PowerUpActionLibrary::ExecutePointDoubler);
    Observe(ChangeBidExecute, &PowerUpActionLibrary::ExecuteChangeBid);
    Observe(AutoPlayExecute, &PowerUpActionLibrary::ExecuteAutoPlay);
    Observe(RvFailedNotification, &PowerUpActionLibrary::OnRvRewardFailed);
    Observe(BiddingOpenedNotification, &PowerUpActionLibrary::OnBiddingOpened);
}

// The four listed items read "<item id>.rvItemCount" from the remote configuration, with 1 as the
// default; other items are granted one per video and are not looked up.
std::int32_t PowerUpActionLibrary::GetRvGrantAmount(const std::string& powerUpId) const {
    if (powerUpId != SuperSpadeItem && powerUpId != HotHandItem && powerUpId != PointDoublerItem &&
        powerUpId != ChangeBidItem)
        return 1;
    if (!_remoteReader) return 1;
    return static_cast<std::int32_t>(_remoteReader(powerUpId + ".rvItemCount", 1));
}

// An item is busy while its video is awaited or once it is marked as used this round. Super Spade
// and Change Bid have markers of their own: the queued flag on the player, and a non-zero showing
// number.
bool PowerUpActionLibrary::IsUnderWay(std::string_view itemType) const {
    if (_awaitingVideo.contains(itemType) || _usedThisRound.contains(itemType)) return true;
    if (itemType == SuperSpadeItem) return HumanPlayer::isSuperSpadeQueued;
    if (itemType == ChangeBidItem) return _changeBidShowing != 0;
    return false;
}

// The amount is checked here only for being present; callers that need it read it again. On false
// the output strings may be partly filled, so callers must stop.
bool PowerUpActionLibrary::ReadRequest(const ContextPtr& request, std::string& itemType, std::string& executeName) {
    std::int64_t amount = 0;
    if (request && request->TryGetAs(ItemTypeKey, itemType) && request->TryGetAs(ItemAmountKey, amount) &&
        request->TryGetAs(ExecuteNameKey, executeName))
        return true;
    if (_debug) _debug->LogError("Missing params in data: " + Json(request) + ". Investigate", LogCategory);
    return false;
}

void PowerUpActionLibrary::OnPowerUpButtonPressed(const NotificationPtr& notification) {
    const ContextPtr request = notification ? notification->data : nullptr;
    std::string itemType;
    std::string executeName;
    if (!ReadRequest(request, itemType, executeName)) return;
    // Tested before the stock, so a double tap neither asks for a second video nor spends a second
    // item.
    if (IsUnderWay(itemType)) {
        if (_debug) _debug->Log("\"" + itemType + "\" is still under way; the press is dropped", LogCategory);
        return;
    }
    std::int64_t amount = 0;
    request->TryGetAs(ItemAmountKey, amount);
    if (amount <= 0) {
        // Stored before the video is requested, so that an answer arriving while the notification
        // is still being posted finds its request. With an amount of 0 the press ends here; with 3
        // it goes straight to the executor.
        _awaitingVideo.insert_or_assign(itemType, request);
        NotificationManager::Post(this, RvRequestNotification, request);
        return;
    }
    NotificationManager::Post(this, executeName, request);
}

void PowerUpActionLibrary::OnRvRewardSuccessful(const NotificationPtr& notification) {
    const ContextPtr request = notification ? notification->data : nullptr;
    // Requests are matched by identity, not by content: the video must hand back the very context
    // it was given. A null request matches nothing and runs to the end.
    auto awaited = _awaitingVideo.begin();
    while (awaited != _awaitingVideo.end() && (!request || awaited->second != request)) ++awaited;
    if (awaited == _awaitingVideo.end()) {
        // Another feature's video, or one of ours that has been paid for already.
        if (_debug) _debug->Log("a rewarded video this library did not ask for paid out; nothing is granted", LogCategory);
        return;
    }
    // Removed before anything is granted, so a second success for the same request finds no entry
    // and pays nothing.
    _awaitingVideo.erase(awaited);
    std::string itemType;
    std::string executeName;
    if (!ReadRequest(request, itemType, executeName)) return;
    const std::int32_t amount = GetRvGrantAmount(itemType);
    _inventory->Add(itemType, amount);
    if (_debug) _debug->Log("Granted: " + std::to_string(amount) + " " + itemType + " power ups", LogCategory);
    // The request keeps its old amount of 0 or less, so the grant travels under its own key;
    // ExecuteSuperSpade needs it to work out the balance. The inventory is filled before the
    // execute notification, because the executors that spend check it first.
    request->Set(GrantAmountKey, amount);
    NotificationManager::Post(this, executeName, request);
}

// Forgetting the request makes the item available for another press; nothing was added, so there
// is nothing to take back.
void PowerUpActionLibrary::OnRvRewardFailed(const NotificationPtr& notification) {
    const ContextPtr request = notification ? notification->data : nullptr;
    if (!request) return;
    for (auto awaited = _awaitingVideo.begin(); awaited != _awaitingVideo.end(); ++awaited) {
        if (awaited->second != request) continue;
        _awaitingVideo.erase(awaited);
        return;
    }
}

// A Change Bid whose showing never ended (its table went) does not outlive its round either.
void PowerUpActionLibrary::OnBiddingOpened(const NotificationPtr&) {
    // Requests still awaiting a video are kept, so a video that runs into the next round can still
    // pay out.
    _usedThisRound.clear();
    _changeBidShowing = 0;
}

ISpadesBoostGameplay* PowerUpActionLibrary::Board(const char* powerUp) {
    ISpadesBoostGameplay* board = tableParts.boostGameplay ? tableParts.boostGameplay() : nullptr;
    if (!board && _debug)
        _debug->LogError(std::string(powerUp) + " was executed with no game on the table; nothing changes", LogCategory);
    return board;
}

// Takes one item if the player can afford it. On false the inventory is untouched and the caller
// must not apply the effect.
bool PowerUpActionLibrary::Spend(const char* itemType) {
    if (_inventory->CanAfford(itemType, 1)) {
        _inventory->Remove(itemType, 1);
        return true;
    }
    if (_debug)
        _debug->LogWarning(std::string("a \"") + itemType + "\" use was asked for without the item; nothing changes",
                           LogCategory);
    return false;
}

void PowerUpActionLibrary::ExecuteSuperSpade(const NotificationPtr& notification) {
    if (HumanPlayer::isSuperSpadeQueued) return;
    const ContextPtr request = notification ? notification->data : nullptr;
    const ContextPtr& external = GameController::externalContext();
    external->Set("isPlayerTurnSS", HumanPlayer::isAwaitingInput());
    // Set before the notification goes out, so a press or a second execution caused by it is
    // turned away.
    HumanPlayer::isSuperSpadeQueued = true;
    if (auto statistics = GameSystems::TryGet<IStatistics>()) statistics->Increment("SuperSpadeUsed", 1, external);
    std::int64_t amount = 0;
    if (request && request->TryGetAs(ItemAmountKey, amount)) {
        std::int32_t granted = 0;
        // The balance counts this use as already taken: a held amount of 3 gives 2, while an
        // amount of 0 with 1 granted by a video gives 0.
        if (amount > 0)
            external->Set("powerUpBalance", amount - 1);
        else if (request->TryGetAs(GrantAmountKey, granted))
            external->Set("powerUpBalance", granted - 1);
    }
    NotificationManager::Post(this, SuperSpadePressedNotification, external);
}

void PowerUpActionLibrary::ExecuteHotHand(const NotificationPtr& notification) {
    ISpadesBoostGameplay* board = Board("Hot Hand");
    const ContextPtr request = notification ? notification->data : nullptr;
    auto statistics = GameSystems::TryGet<IStatistics>();
    std::int32_t minHighCards = statistics ? static_cast<std::int32_t>(statistics->Get("playerHighValueCardNum")) : 0;
    const ContextPtr& external = GameController::externalContext();
    if (statistics) statistics->Increment("HotHandUsed", 1, external);
    // A one-time value in the external context overrides the statistic: with a statistic of 2 and
    // a one-time 4, this deal asks for 4 and the next for 2 again. It is copied out before
    // removal, since the pointer refers into the context.
    if (const Value* oneShot = external->Find("oneShotHotHandCards")) {
        std::int32_t cards = 0;
        if (oneShot->TryConvert(cards)) {
            minHighCards = cards;
            external->Remove("oneShotHotHandCards");
        }
    }
    if (_debug)
        _debug->Log("Starting HotHand Experience with a minimum high value cards of: " + std::to_string(minHighCards),
                    LogCategory);
    if (!board || !request) return;
    std::int32_t bid = 0;
    // Marked first: the board tells the table of the re-deal while it runs.
    _usedThisRound.insert(HotHandItem);
    // A refused re-deal takes the mark back, so Hot Hand can be pressed again in the same round.
    if (!board->HotHandBidRedeal(*_inventory, request, bid, minHighCards)) _usedThisRound.erase(HotHandItem);
}

void PowerUpActionLibrary::ExecutePointDoubler(const NotificationPtr& notification) {
    const ContextPtr request = notification ? notification->data : nullptr;
    if (!request) return;
    // The game's context is merged in before the multiplier is read, so the board and the log
    // lines below see the request together with the state of the round.
    if (const ContextPtr game = tableParts.gameContext ? tableParts.gameContext() : nullptr)
        DataExtensions::ShallowCopyTo(*game, *request);
    float multiplier = 0;
    if (!request->TryGetAs(MultiplierKey, multiplier)) {
        if (_debug)
            _debug->LogWarning("Point Doubler multiplier is not provided in the context, please investigate. Here's the "
                               "context:\n" +
                               PrettyJson(request));
        return;
    }
    // A multiplier of x1 or less gains nothing, or takes points away: nothing is spent and the board is left.
    if (!(multiplier > 1)) {
        if (_debug)
            _debug->LogWarning("Point Doubler multiplier " + std::to_string(multiplier) +
                               " would gain nothing; the points stay as they are. Here's the context:\n" +
                               PrettyJson(request));
        return;
    }
    ISpadesBoostGameplay* board = Board("Point Doubler");
    // The board is looked up first, so no item is spent when there is no game to apply it to.
    if (!board || !Spend(PointDoublerItem)) return;
    // Spent before the board reports the remaining uses, and given back when nothing was doubled.
    if (!board->EndOfRoundPointDoubler(0, *_inventory, request, multiplier)) {
        // Restores the count: a player with 1 goes to 0 on spending and back to 1 here. The item
        // is not marked as used, so another try stays possible.
        _inventory->Add(PointDoublerItem, 1);
        if (_debug)
            _debug->LogError("Failed to apply Point Doubler, please investigate. Here's the context:\n" +
                             PrettyJson(request));
        return;
    }
    _usedThisRound.insert(PointDoublerItem);
}

void PowerUpActionLibrary::ExecuteChangeBid(const NotificationPtr& notification) {
    const ContextPtr request = notification ? notification->data : nullptr;
    std::string itemType;
    if (!request || !request->TryGetAs(ItemTypeKey, itemType)) {
        if (_debug)
            _debug->LogError(std::string(MismatchMessage) + itemType + ". See data: " + PrettyJson(request), LogCategory);
        return;
    }
    if (!Spend(ChangeBidItem)) return;
    // Each use gets its own number, so the end of an old showing can be told from a newer one. It
    // is set before the notification, so presses made in response already count as repeats.
    const std::uint64_t use = ++_lastChangeBid;
    _changeBidShowing = use;
    NotificationManager::Post(this, ChangedBidNotification, request);
    auto objectives = GameSystems::TryGet<IObjectiveSystem>();
    if (!objectives) {
        // With no objective system nothing would report the end of the showing, and Change Bid
        // would stay blocked until the next bidding.
        _changeBidShowing = 0;
        return;
    }
    ClearWhenDone(_alive, this, objectives->DataEventAwaitable(ChangeBidAnimationEvent, GameController::externalContext()),
                  use)
        .Forget();
}

void PowerUpActionLibrary::ExecuteAutoPlay(const NotificationPtr&) {}

// Runs detached and may outlive the library, so it holds only a weak token and must not touch self
// until that token has been checked after the wait.
Runtime::Task<> PowerUpActionLibrary::ClearWhenDone(std::weak_ptr<int> alive, PowerUpActionLibrary* self,
                                                    Runtime::Task<> shown, std::uint64_t use) {
    std::exception_ptr failure;
    try {
        co_await shown;
    } catch (...) {
        // Kept rather than handled at once, because a failed wait must also release the marker,
        // and logging needs the library to be alive.
        failure = std::current_exception();
    }
    if (alive.expired()) co_return;
    // If use 1 ends after bidding has reset the marker and use 2 has begun, the numbers differ and
    // the newer showing stays marked.
    if (self->_changeBidShowing == use) self->_changeBidShowing = 0;
    if (failure && self->_debug) self->_debug->LogException(failure, LogCategory);
}

}  // namespace Tarnwick::Spades
