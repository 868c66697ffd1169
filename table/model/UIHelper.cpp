/*
 * Keeps running bids, tricks, bags and scores for two teams, and bid and nil flags for four seats,
 * and answers questions about them. Each event's context is kept as the latest one, its values are
 * read by key with a type check, and the matching team is updated; values that are missing or of
 * the wrong type leave their figures as they were. Bids, tricks, bag penalties and nil bonuses are
 * summed, so ResetRoundData has to run between rounds and before SetTeamData adds a saved frame's
 * figures. Awake registers the object as the shared instance and as a notification observer, and
 * OnDestroy undoes both.
 */
#include "table/model/UIHelper.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/Value.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "table/model/PresentationUtil.h"

namespace Tarnwick::Spades {

namespace {

// Team numbers as players and saved entries report them. InjectScoredData and InjectRoundOverData
// go by seat instead, where seat 0 stands for blue and seat 1 for red.
constexpr std::int32_t BlueTeam = 0;
constexpr std::int32_t RedTeam = 1;

// Reads 0 both when no shared store exists yet and when the key was never written, so callers
// cannot tell these from a stored 0.
std::int32_t StoredInt(const char* key) {
    return Runtime::KeyValueStore::HasShared() ? Runtime::KeyValueStore::Shared().GetInt(key, 0) : 0;
}

// A present value of the wrong type is bad data from whoever built the context: it reads as absent, so
// that the update is skipped as for a missing key, and says so.
template <class T>
std::optional<T> Read(const Context& context, std::string_view key, std::string& problem) {
    // TryGetAs fills this in place, so T has to be default constructible.
    T value{};
    try {
        if (!context.TryGetAs(key, value)) return std::nullopt;
    } catch (const ConversionError& error) {
        // A later failure overwrites an earlier one. Callers pass one string to several reads and
        // log it once at the end, so the log names the last bad value.
        problem = error.what();
        return std::nullopt;
    }
    return value;
}

// The error text is built precisely when the player may be null, so the seat cannot be read
// directly there.
std::string SeatText(const std::shared_ptr<ISpadesPlayer>& player) {
    return player ? std::to_string(player->seat()) : std::string("null");
}

}  // namespace

// Lifecycle ------------------------------------------------------------------------------------------

void UIHelper::Awake() {
    // A second object marks itself before asking to be destroyed, so that its OnDestroy leaves the
    // first one's registration alone. It returns before it has registered anything of its own.
    if (InstanceSlot() && InstanceSlot().Get() != this) {
        _duplicate = true;
        Runtime::Destroy(GetGameObject());
        return;
    }
    InstanceSlot() = Runtime::Ref<UIHelper>(this);
    // The rules layer holds the model through a shared pointer; the object owns it, so the pointer
    // must not delete it.
    IUIHelper::SetInstance(std::shared_ptr<IUIHelper>(static_cast<IUIHelper*>(this), [](IUIHelper*) {}));
    // Applied to an object without a parent; one placed under a parent is not marked here.
    if (!GetTransform().Parent()) Runtime::DontDestroyOnLoad(GetGameObject());
    // Looked up once. If the service is not there at this moment, this object's messages go to the
    // platform log for good.
    _debug = GameSystems::TryGet<IDebug>();
    // The callback captures this, so the observer must be removed before the object goes;
    // OnDestroy does that.
    NotificationManager::AddObserver(std::string(ScoreRollbackNotification), *this,
                                     [this](const NotificationPtr& notification) { OnScoreRollback(notification); });
}

void UIHelper::OnDestroy() {
    if (_duplicate) return;
    NotificationManager::RemoveObserver(this);
    // A destroyed object's references already read null here, so the instance is told by the flag.
    InstanceSlot() = {};
    // The instance is cleared if it is still this object. The cast matters because the interface
    // is a second base class, whose address can differ from that of the component.
    if (IUIHelper::Instance().get() == static_cast<IUIHelper*>(this)) IUIHelper::SetInstance(nullptr);
}

void UIHelper::Log(const std::string& text) const {
    if (_debug)
        _debug->Log(text, Tag);
    else
        Runtime::PlatformLog::Info(std::string(Tag) + ": " + text);
}

void UIHelper::LogWarning(const std::string& text) const {
    if (_debug)
        _debug->LogWarning(text, Tag);
    else
        Runtime::PlatformLog::Warning(std::string(Tag) + ": " + text);
}

void UIHelper::LogError(const std::string& text) const {
    if (_debug)
        _debug->LogError(text, Tag);
    else
        Runtime::PlatformLog::Error(std::string(Tag) + ": " + text);
}

// The range is checked before the cast, because a negative seat would turn into a huge unsigned
// index. The seat getters and setters go through here and so throw on a bad seat, while the event
// handlers test the range themselves and skip.
std::size_t UIHelper::Index(std::int32_t seat) {
    if (seat < 0 || seat >= SeatCount)
        throw std::out_of_range("UIHelper holds the statuses of seats 0 to 3, not of seat " + std::to_string(seat));
    return static_cast<std::size_t>(seat);
}

// Null for any other team number, which callers take as nothing to add.
TeamData* UIHelper::TeamOf(std::int32_t team) {
    if (team == BlueTeam) return &_playerTeamData;
    if (team == RedTeam) return &_opponentTeamData;
    return nullptr;
}

// Feeding --------------------------------------------------------------------------------------------

void UIHelper::SetTeamData(const std::vector<std::shared_ptr<ISpadesPlayer>>& players,
                           const std::optional<SpadesGameBoardFrame>& savedGameFrame) {
    // Without a frame even the rules stay as they are, so a fresh game has to get its rules
    // through SetCurrentGameConfig.
    if (!savedGameFrame) return;
    CurrentGameBoardFrame = savedGameFrame;
    SetCurrentGameConfig(savedGameFrame->config);

    for (const auto& player : players) {
        // The players decide which entries count: an entry whose seat is not among them adds
        // nothing to its team.
        if (!player) continue;
        const SpadesGameBoardPlayerFrame* entry = nullptr;
        // The loop runs to the end, so if two entries share a seat the last one is used.
        for (const auto& frame : savedGameFrame->playerFrames)
            if (frame.seat == player->seat()) entry = &frame;
        if (!entry) {
            LogError("the saved frame holds no entry for seat " + std::to_string(player->seat()));
            continue;
        }
        const bool blue = entry->team == BlueTeam;
        if (TeamData* team = TeamOf(entry->team)) {
            // The score is assigned while bids and tricks are summed. With seats 0 and 2 both
            // saved at score 120, with bids 3 and 4, the team ends at score 120 and bids 7.
            team->totalScore = entry->score;
            // A negative bid means the seat has not bid yet. Adding it would lower the team's sum.
            if (entry->bid >= 0) team->bids += entry->bid;
            team->tricks += entry->tricksWon;
            team->roundBags = StoredInt(blue ? BlueTeamRoundBags : RedTeamRoundBags);
            team->totalBags = StoredInt(blue ? BlueTeamTotalBags : RedTeamTotalBags);
        }
        // Checked before the arrays are indexed. The entry's team figures above are counted even
        // when its seat has no flags.
        if (entry->seat < 0 || entry->seat >= SeatCount) continue;
        const auto seat = static_cast<std::size_t>(entry->seat);
        _playerBidStatuses[seat] = entry->bid >= 0;
        // A nil stands until its first trick. Bid 0 with 0 tricks sets this flag, bid 0 with 2
        // tricks sets the bust flag below, and a bid of 3 sets neither.
        _nilBidStatuses[seat] = entry->bid == 0 && entry->tricksWon == 0;
        _nilBidBustStatus[seat] = entry->bid == 0 && entry->tricksWon > 0;
    }

    Log(fmt::format("loaded player team data. bids: {0}, tricks: {1}", _playerTeamData.bids, _playerTeamData.tricks) +
        fmt::format(" totalScore: {0}, roundsBags: {1}, totalBags: {2}", _playerTeamData.totalScore,
                    _playerTeamData.roundBags, _playerTeamData.totalBags));
    Log(fmt::format("loaded opponent team data. bids: {0}, tricks: {1}", _opponentTeamData.bids,
                    _opponentTeamData.tricks) +
        fmt::format(" totalScore: {0}, roundsBags: {1}, totalBags: {2}", _opponentTeamData.totalScore,
                    _opponentTeamData.roundBags, _opponentTeamData.totalBags));
}

// The rules are held twice: whole for the score prediction, and as plain figures for the screens.
// Assigning CurrentGameConfig directly would leave the plain figures at the old rules, so changes
// should come through here.
void UIHelper::SetCurrentGameConfig(const SpadesGameBoardConfig& config) {
    CurrentGameConfig = config;
    _currentGameConfigData.scoreTarget = config.ScoreTarget();
    _currentGameConfigData.nilBidBonus = config.NilBidScore();
    _currentGameConfigData.nilBidPenalty = config.NilBidPenaltyScore();
    _currentGameConfigData.bagPenaltyTarget = config.BagPenaltyTarget();
    _currentGameConfigData.bagPenaltyScore = config.BagPenaltyScore();
    _currentGameConfigData.useBrokenSpades = config.UseBrokenSpades();
    _currentGameConfigData.scoreBottom = config.ScoreBottom();
    _currentGameConfigData.bidMetPoints = config.BidMetPoints();
    _currentGameConfigData.bidFailPenalty = config.BidFailPenalty();
}

void UIHelper::SetGameContext(ContextPtr eventContext) {
    if (eventContext) _gameContext = std::move(eventContext);
}

void UIHelper::InjectBidMadeData(ContextPtr eventContext) {
    // Passed as a copy, not moved, because the values are still read from it below.
    SetGameContext(eventContext);
    if (!eventContext) return;
    std::string problem;
    // A missing player, one of the wrong type and a stored null all end up as null here, so one
    // test covers them.
    const auto player = Read<std::shared_ptr<ISpadesPlayer>>(*eventContext, "player", problem).value_or(nullptr);
    const auto bid = Read<std::int32_t>(*eventContext, "bid", problem);
    // The test on bid asks whether a value is present, so a nil bid of 0 passes.
    if (!player || !bid) {
        LogError(fmt::format("cannot find player: {0} or bid in the bid made context", SeatText(player)) +
                 (problem.empty() ? "" : " (" + problem + ")"));
        return;
    }
    // Adds to the team's sum alone. The seat's flags are set separately, through
    // SetPlayerBidStatus and SetNilBidStatus.
    if (TeamData* team = TeamOf(player->team())) team->bids += *bid;
}

void UIHelper::InjectTrickWonData(ContextPtr eventContext) {
    SetGameContext(eventContext);
    if (!eventContext) return;
    std::string problem;
    const auto player = Read<std::shared_ptr<ISpadesPlayer>>(*eventContext, "player", problem).value_or(nullptr);
    const auto teamBid = Read<std::int32_t>(*eventContext, "teamBid", problem);
    const auto teamTricks = Read<std::int32_t>(*eventContext, "teamTricks", problem);
    const auto bid = Read<std::int32_t>(*eventContext, "bid", problem);
    const auto tricksWonTotal = Read<std::int32_t>(*eventContext, "tricksWonTotal", problem);
    if (!problem.empty()) LogError("the trick won context does not read: " + problem);
    // All or nothing: if one figure is missing, the trick is not counted either.
    if (!player || !teamBid || !teamTricks || !bid || !tricksWonTotal) return;

    if (TeamData* team = TeamOf(player->team())) {
        // The trick is counted here, one per event, and not taken from teamTricks, so handling the
        // same event twice would count it twice.
        team->tricks += 1;
        // Team bid 5 with 7 tricks gives 2 bags. Up to the bid nothing is written, and the count
        // stays as it was.
        if (*teamTricks > *teamBid) team->roundBags = *teamTricks - *teamBid;
    }
    if (player->seat() >= 0 && player->seat() < SeatCount)
        _nilBidBustStatus[static_cast<std::size_t>(player->seat())] = *bid == 0 && *tricksWonTotal > 0;
}

void UIHelper::InjectScoredData(ContextPtr eventContext) {
    SetGameContext(eventContext);
    if (!eventContext) return;
    std::string problem;
    const auto player = Read<std::shared_ptr<ISpadesPlayer>>(*eventContext, "player", problem).value_or(nullptr);
    // Seats 2 and 3 end here quietly; a message is logged only when the player value was of the
    // wrong type.
    if (!player || (player->seat() != 0 && player->seat() != 1)) {
        if (!problem.empty()) LogError("the scored context does not read: " + problem);
        return;
    }
    const bool blue = player->seat() == 0;
    TeamData& team = blue ? _playerTeamData : _opponentTeamData;

    if (const auto breakdown = Read<ContextPtr>(*eventContext, "scoreBreakdown", problem).value_or(nullptr)) {
        // Only the key's presence is tested. The total comes from the key-value store, which
        // therefore has to hold the new count before this event is handed over.
        if (breakdown->Contains("overTrickScore")) {
            team.totalBags = StoredInt(blue ? BlueTeamTotalBags : RedTeamTotalBags);
        } else {
            // A team that missed its bid has no overtricks to show.
            team.roundBags = 0;
            Log(fmt::format("didn't find overTrickScore: {0} for player: {1}", 0, player->seat()));
        }
    }
    const auto scoreAdded = Read<std::int32_t>(*eventContext, "scoreAdded", problem);
    const auto scoreTotal = Read<std::int32_t>(*eventContext, "scoreTotal", problem);
    if (!problem.empty()) LogError("the scored context does not read: " + problem);
    // Both figures are needed, since the previous total is worked out from them. An added score of
    // -40 with a total of 210 gives 250 before the round, whatever totalScore held until now.
    if (scoreAdded && scoreTotal) {
        team.roundScore = *scoreAdded;
        team.totalScore = *scoreTotal;
        team.previousTotalScore = *scoreTotal - *scoreAdded;
    }
}

void UIHelper::InjectRoundOverData(ContextPtr eventContext) {
    SetGameContext(eventContext);
    if (!eventContext) return;
    std::string problem;
    const auto seats = Read<std::shared_ptr<ContextArray>>(*eventContext, "scoreContextBySeat", problem);
    if (!problem.empty()) LogError("the round over context does not read: " + problem);
    // The first test is for a missing or unreadable key, the second for a null array stored under
    // it.
    if (!seats || !*seats) return;

    for (std::size_t i = 0; i < (*seats)->size(); ++i) {
        const ContextPtr& seatContext = (**seats)[i];
        if (!seatContext) continue;
        // A fresh string for each entry, so that one entry's problem is not reported again for the
        // next.
        std::string entryProblem;
        const auto player =
            Read<std::shared_ptr<ISpadesPlayer>>(*seatContext, "player", entryProblem).value_or(nullptr);
        const auto breakdown = Read<ContextPtr>(*seatContext, "scoreBreakdown", entryProblem).value_or(nullptr);
        // One seat speaks for each team. Letting the partner's entry through would add the same
        // penalty and bonus a second time.
        if (!player || !breakdown || (player->seat() != 0 && player->seat() != 1)) continue;
        TeamData& team = player->seat() == 0 ? _playerTeamData : _opponentTeamData;

        if (const auto penalty = Read<std::int32_t>(*breakdown, "bagPenaltyScore", entryProblem))
            team.bagPenaltyScore += *penalty;
        else
            LogWarning(fmt::format("didn't find 'bagPenaltyScore' for player: {0}", i));
        // The blind part is optional and is looked for only beside a nil score. A nilScore of 100
        // with a nilBlindScore of 50 adds 150, and without the blind part it adds 100.
        if (const auto nilScore = Read<std::int32_t>(*breakdown, "nilScore", entryProblem)) {
            team.nilBonus += *nilScore;
            if (const auto blind = Read<std::int32_t>(*breakdown, "nilBlindScore", entryProblem))
                team.nilBonus += *blind;
        } else {
            LogWarning(fmt::format("didn't find 'nilScore' for player: {0}", i));
        }
        if (!entryProblem.empty()) LogError("the round over context does not read: " + entryProblem);
    }
}

// Clears what is summed or shown for one round and every seat flag. The running totals of score
// and bags are left, because they carry over to the next round.
void UIHelper::ResetRoundData() {
    for (TeamData* team : {&_playerTeamData, &_opponentTeamData}) {
        team->bids = 0;
        team->tricks = 0;
        team->roundScore = 0;
        team->boostedRoundScore = 0;
        team->bagPenaltyScore = 0;
        team->nilBonus = 0;
        team->roundBags = 0;
        team->boostedFinalScore = 0;
    }
    _playerBidStatuses.fill(false);
    _nilBidStatuses.fill(false);
    _nilBidBustStatus.fill(false);
}

// Clears the totals that ResetRoundData keeps, and nothing else. A new game needs both calls, and
// the board, saved frame, rules and context are left untouched by either.
void UIHelper::ResetGameData() {
    for (TeamData* team : {&_playerTeamData, &_opponentTeamData}) {
        team->totalScore = 0;
        team->previousTotalScore = 0;
        team->totalBags = 0;
    }
}

void UIHelper::SetPlayerBidStatus(std::int32_t seat, bool value) { _playerBidStatuses.at(Index(seat)) = value; }

void UIHelper::SetNilBidStatus(std::int32_t seat, bool value) { _nilBidStatuses.at(Index(seat)) = value; }

void UIHelper::SetNilBustStatus(std::int32_t seat, bool value) { _nilBidBustStatus.at(Index(seat)) = value; }

// Starts from the round score, which InjectScoredData must have set first. With a round score of
// 62, adding 62 gives 124; a repeated call starts from 62 again and does not pile up.
void UIHelper::SetPlayerTeamBoostedRoundScore(std::int32_t scoreAdded) {
    _playerTeamData.boostedRoundScore = _playerTeamData.roundScore + scoreAdded;
}

void UIHelper::OnScoreRollback(const NotificationPtr& notification) {
    if (!notification || !notification->data) return;
    std::string problem;
    const auto player = Read<std::int32_t>(*notification->data, "newPlayerTeamScore", problem);
    const auto opponent = Read<std::int32_t>(*notification->data, "newOpponentTeamScore", problem);
    if (!problem.empty()) LogError("the score rollback does not read: " + problem);
    // The totals change together or not at all, so the two teams cannot end up on different sides
    // of a rollback. Round scores and previous totals keep their values.
    if (!player || !opponent) return;
    _playerTeamData.totalScore = *player;
    _opponentTeamData.totalScore = *opponent;
}

// Reading --------------------------------------------------------------------------------------------

std::int32_t UIHelper::GetBlueTeamBids() const {
    Log(fmt::format("returning: {0} for blue team bids", _playerTeamData.bids));
    return _playerTeamData.bids;
}

std::int32_t UIHelper::GetBlueTeamTricks() const {
    Log(fmt::format("returning: {0} for blue team tricks", _playerTeamData.tricks));
    return _playerTeamData.tricks;
}

std::int32_t UIHelper::GetRedTeamBids() const {
    Log(fmt::format("returning: {0} for red team bids", _opponentTeamData.bids));
    return _opponentTeamData.bids;
}

std::int32_t UIHelper::GetRedTeamTricks() const {
    Log(fmt::format("returning: {0} for red team tricks", _opponentTeamData.tricks));
    return _opponentTeamData.tricks;
}

// A broken nil by either partner fails the team even when its tricks cover the bid: bids 4 and
// tricks 5 is not met if seat 2 bid nil and took one. Before any bid, 0 against 0 counts as met.
bool UIHelper::PlayerTeamBidMet() const {
    return _playerTeamData.tricks >= _playerTeamData.bids && !_nilBidBustStatus[0] && !_nilBidBustStatus[2];
}

// The same rule for the opponents, whose flags sit at seats 1 and 3.
bool UIHelper::OpponentTeamBidMet() const {
    return _opponentTeamData.tricks >= _opponentTeamData.bids && !_nilBidBustStatus[1] && !_nilBidBustStatus[3];
}

// Seat 0's own bid and tricks come from the board, the team's sums from this model, so a bid set
// by SetPlayerTeamBids changes the prediction. With 10 points per bid trick, a team bid of 7 and 8
// tricks, where no nil was broken, predicts 7 * 10 + 1 = 71.
std::int32_t UIHelper::GetPlayerTeamRoundScorePrediction() const {
    if (!CurrentGameBoard) return 0;
    return PresentationUtil::FinalScorePrediction(CurrentGameBoard->GetPlayerBid(0),
                                                  CurrentGameBoard->GetPlayerTricks(0), _playerTeamData.bids,
                                                  _playerTeamData.tricks, CurrentGameConfig);
}

// The running board comes first, as its round moves on while the resumed frame keeps the one it
// was saved with. With neither, the answer is 0.
std::int32_t UIHelper::GetCurrentRound() const {
    if (CurrentGameBoard) return CurrentGameBoard->GetCurrentSavedFrame().round;
    return CurrentGameBoardFrame ? CurrentGameBoardFrame->round : 0;
}

bool UIHelper::GetSpadesBroken() const {
    // The board knows from the first spade of the round; the resumed frame only what was saved.
    if (CurrentGameBoard) return CurrentGameBoard->SpadesBroken();
    // Reached while no board is set. With no frame either, false is returned and an error is
    // logged.
    if (CurrentGameBoardFrame) return CurrentGameBoardFrame->spadesBroken;
    LogError("CurrentGameBoard is null as there may not be a game running yet. Returning False by default");
    return false;
}

}  // namespace Tarnwick::Spades
