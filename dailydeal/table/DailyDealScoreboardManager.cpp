/*
 * Runs the two daily-deal scoreboards from the table's notifications. Start does its work only
 * while a deal is active: it dresses the table, registers three handlers and creates both boards
 * at their outside markers. BidMade adds up the bids of seats 0 and 2 and, on the second one,
 * slides the boards in and plays the stamp sequence; ChangeScores and BidMet then update the
 * player team's board, using the bid total BidMade left in currentBid. Each handler checks the
 * deal again and looks the board up through its Ref, so a missing board drops the update.
 */
#include "dailydeal/table/DailyDealScoreboardManager.h"

#include <fmt/format.h>

#include "dailydeal/IDailyDealService.h"
#include "dailydeal/table/DailyDealScoreBoardWidget.h"
#include "dailydeal/DealStamp.h"
#include "engine/board/ISpadesPlayer.h"
#include "foundation/assets/GameAssetType.h"
#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "table/IAnnouncementManager.h"
#include "table/layout/TableController.h"

namespace Tarnwick::Spades {

namespace {

constexpr std::string_view LogPrefix = "DailyDealScoreboardManager: ";

// The seat a notification names under "player": the table's player, or a seat number. -1 for none.
std::int32_t SeatOf(const ContextPtr& context) {
    // A null context and a missing key end the same way, as no seat.
    const Value* value = context ? context->Find("player") : nullptr;
    if (!value) return -1;
    std::shared_ptr<ISpadesPlayer> player;
    // A value that holds a player pointer is settled here even when that pointer is null: it gives
    // -1 and is not tried as a number.
    if (value->TryCast(player)) return player ? player->seat() : -1;
    std::int32_t seat = -1;
    return value->TryConvert(seat) ? seat : -1;
}

// The -1 that SeatOf gives for no seat fails this test too, so ChangeScores and BidMet need no
// check of their own for it.
bool IsPlayerTeamSeat(std::int32_t seat) { return seat == 0 || seat == 2; }

// An int the context holds under `key`; false when it is missing or not a number.
bool ReadInt(const ContextPtr& context, std::string_view key, std::int32_t& out) {
    const Value* value = context ? context->Find(key) : nullptr;
    return value && value->TryConvert(out);
}

// Moves the board along x and leaves its height alone. The marker's local x can be used as the
// target because boards and markers are children of the same parent. If either is gone, nothing
// moves.
void SlideTo(const Runtime::Ref<DailyDealScoreBoardWidget>& board, const RectRef& marker) {
    DailyDealScoreBoardWidget* view = board.Get();
    Runtime::RectTransform* place = marker.Get();
    if (view && place)
        Runtime::Tweens::LocalMoveX(view->GetTransform(), place->LocalPosition().x, DailyDealScoreboardManager::SlideSeconds);
}

}  // namespace

// Each lookup may come back empty. Without the deal service DealActive is false and the manager
// stays idle; without the other two ShowDailyDealScoreboard logs an error and makes no board.
void DailyDealScoreboardManager::Awake() {
    InstanceSlot() = Runtime::Ref<DailyDealScoreboardManager>(this);
    _dailyDealService = GameSystems::TryGet<IDailyDealService>();
    _assetInstantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    _gameAssetDataHolder = GameSystems::TryGet<GameAsset::IGameAssetData>();
}

Runtime::Task<> DailyDealScoreboardManager::Start() {
    // The scene is a deal's or it is not: a deal started later reloads the scene.
    if (!DealActive()) return {};
    DressTable();
    // This listener hands its task back, so whoever posts the bid can wait for the whole sequence.
    // The two observers below finish within the call.
    NotificationManager::AddAwaitableListener(*this, "BidMade",
                                              [this](NotificationPtr notification) { return BidMade(std::move(notification)); });
    NotificationManager::AddObserver("CardsMovedToScoreboard", *this,
                                     [this](const NotificationPtr& notification) { ChangeScores(notification); });
    NotificationManager::AddObserver("PlayerBidMetSpadeCollision", *this,
                                     [this](const NotificationPtr& notification) { BidMet(notification); });
    _armed = true;
    // The totals start from zero with the scene; BidMade relies on that to recognise the second
    // bid.
    currentBid = 0;
    playersBid = 0;
    // Both boards are made now, out of sight, so that BidMade has only to fill in the text and
    // slide them.
    ShowDailyDealScoreboard(true);
    ShowDailyDealScoreboard(false);
    return {};
}

void DailyDealScoreboardManager::OnDestroy() {
    // The registered lambdas capture this object, so they have to go before it does.
    NotificationManager::RemoveObserver(this);
    NotificationManager::RemoveAllAwaitableListener(this);
    // A newer manager may have taken the slot in its own Awake; clearing it without this check
    // would wipe out that one.
    if (InstanceSlot().Get() == this) InstanceSlot() = {};
}

bool DailyDealScoreboardManager::DealActive() const { return _dailyDealService && _dailyDealService->IsActive(); }

void DailyDealScoreboardManager::DressTable() const {
    TableController* table = TableController::Instance();
    if (!table) return;
    // A picture that is not there leaves the player's own table rather than a bare one.
    if (dailyDealTableSprite) table->ChangeBackgroundTemporarily(dailyDealTableSprite);
    if (dailyDealTableLogo) table->ShowTemporaryTableLogo(dailyDealTableLogo);
}

// Creates one team's board from its registered widget and keeps a Ref to it for the handlers. A
// failure is logged and leaves the Ref as it was, and the deal goes on without that board.
void DailyDealScoreboardManager::ShowDailyDealScoreboard(bool isPlayerTeam) {
    if (!DealActive()) return;
    const char* id = isPlayerTeam ? PlayerScoreBoardId : OpponentScoreBoardId;
    const GameAsset::ObjectReferencePtr reference =
        _gameAssetDataHolder ? _gameAssetDataHolder->GetAssetReferenceByName(GameAsset::GameAssetType::WidgetAssets, id)
                             : nullptr;
    if (!reference || !_assetInstantiator) {
        Runtime::PlatformLog::Error(std::string(LogPrefix) + "no asset services or no asset \"" + id + "\"; no board");
        return;
    }
    Runtime::GameObject* parent = targetScoreboardParent.Get();
    const RectRef& outside = isPlayerTeam ? outsidePlayerMarker : outsideOpponentMarker;
    Runtime::Vector3 at{};
    // The start position falls back from the outside marker to the parent, and from there to the
    // zero vector.
    if (Runtime::RectTransform* start = outside.Get())
        at = start->Position();
    else if (parent)
        at = parent->GetTransform().Position();
    const auto instance = _assetInstantiator->Instantiate(reference, at, Runtime::Quaternion::Identity(), parent);
    Runtime::GameObject* created = instance.Get();
    DailyDealScoreBoardWidget* board = created ? created->GetComponent<DailyDealScoreBoardWidget>() : nullptr;
    if (!board) {
        Runtime::PlatformLog::Error(std::string(LogPrefix) + "\"" + id + "\" made no scoreboard");
        // An object without the widget component would stay on the table with nothing holding it,
        // so it is removed.
        if (created) Runtime::Destroy(*created);
        return;
    }
    (isPlayerTeam ? currentPlayerDailyDealScoreBoard : currentOpponentDailyDealScoreBoard) =
        Runtime::Ref<DailyDealScoreBoardWidget>(board);
    board->InitializeScoreBoard(isPlayerTeam);
}

// The notification is taken by value, so it stays alive in the coroutine across the waits below.
Runtime::Task<> DailyDealScoreboardManager::BidMade(NotificationPtr notification) {
    if (!DealActive()) co_return;
    const ContextPtr data = notification ? notification->data : nullptr;
    const std::int32_t seat = SeatOf(data);
    std::int32_t bid = 0;
    if (seat < 0 || !ReadInt(data, "bid", bid)) co_return;
    // Only the bid that completes the player team's pair plays the sequence: an opponent bidding
    // afterwards must not play it again.
    if (!IsPlayerTeamSeat(seat)) co_return;
    // With bids of 3 and 4, the first call leaves a sum of 3 and a count of 1 and returns; the
    // second reaches 7 and 2 and goes on to show "0 / 7". The bid is counted even when there is no
    // board to show it.
    currentBid += bid;
    ++playersBid;
    if (playersBid != 2 || !currentPlayerDailyDealScoreBoard) co_return;

    DailyDealScoreBoardWidget* board = currentPlayerDailyDealScoreBoard.Get();
    const IDailyDealService::RecordPtr record = _dailyDealService->GetCurrentGameData();
    auto context = MakeContext();
    // A deal without a record gets the regular stamp.
    const StampType stamp = record ? DealStamp::Of(*record) : StampType::Regular;
    context->Set("stampType", static_cast<std::int32_t>(stamp));
    context->Set("targetTransform", std::make_shared<RectRef>(board->GetDailyStampTransform()));
    // The text is set before the slide, so the board comes into view already showing the bid.
    board->SetDailyDealText(fmt::format("0 / {0}", currentBid));
    SlideTo(currentPlayerDailyDealScoreBoard, visiblePlayerMarker);
    SlideTo(currentOpponentDailyDealScoreBoard, visibleOpponentMarker);

    // These 200 ms match SlideSeconds, so the stamp sets off once the boards stand still. The four
    // waits add up to 200 + 1200 + 200 + 100 = 1700 ms.
    auto slid = Runtime::Delay(200);
    co_await slid;
    // The board can be destroyed during a wait, so its Ref is read again after each one instead of
    // reusing the pointer from above.
    if (currentPlayerDailyDealScoreBoard)
        IAnnouncementManager::Instance()
            ->PlayAnnouncement(StartStampAnnouncement, 0, -1, AnnouncementStyle::DelayNoSkip, context)
            .Forget();
    // The announcement was started without being awaited, so this fixed wait is what leaves time
    // for the stamp's flight before the text makes room for it.
    auto flown = Runtime::Delay(1200);
    co_await flown;
    if (auto* landed = currentPlayerDailyDealScoreBoard.Get()) landed->SlideTextToRight();
    auto slide = Runtime::Delay(200);
    co_await slide;
    if (auto* stamped = currentPlayerDailyDealScoreBoard.Get()) stamped->ShowDailyStamp();
    auto shown = Runtime::Delay(100);
    co_await shown;
    if (auto* shining = currentPlayerDailyDealScoreBoard.Get()) shining->AnimateShinerMovement();
}

void DailyDealScoreboardManager::ChangeScores(const NotificationPtr& notification) {
    if (!DealActive()) return;
    const ContextPtr data = notification ? notification->data : nullptr;
    // teamTricks is the team's total so far, not an increment: a total of 4 against a bid of 7
    // replaces the text with "4 / 7". Without the number the old text stays.
    std::int32_t tricks = 0;
    if (!IsPlayerTeamSeat(SeatOf(data)) || !ReadInt(data, "teamTricks", tricks)) return;
    if (auto* board = currentPlayerDailyDealScoreBoard.Get())
        board->SetDailyDealText(fmt::format("{0} / {1}", tricks, currentBid));
}

void DailyDealScoreboardManager::BidMet(const NotificationPtr& notification) {
    if (!DealActive()) return;
    if (!IsPlayerTeamSeat(SeatOf(notification ? notification->data : nullptr))) return;
    if (auto* board = currentPlayerDailyDealScoreBoard.Get()) board->SetAsBidMet();
}

}  // namespace Tarnwick::Spades
