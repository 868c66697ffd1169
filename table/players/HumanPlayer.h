#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/board/ISpadesPlayer.h"
#include "rules/cards/Card.h"
#include "foundation/core/Context.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/Task.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/core/TaskOwner.h"
#include "runtime/scene/Ref.h"
#include "table/IHumanPlayer.h"

namespace Runtime {
class Canvas;
class GameObject;
}  // namespace Runtime

namespace Tarnwick {
class IDailyDealPopup;
class IFtueService;
class UIPointerController;
}  // namespace Tarnwick

namespace Tarnwick::Spades {

class CardController;
class CardSelectController;
class CarouselBidPopup;
class GameBoardArea;
class ISpadesBoostGameplay;
class IUIPointerManager;
class SpadesCardFanController;

// The local human's seat: the board's bid, card and blind-nil requests become a bid screen, the
// playable cards of the hand fan and a yes/no dialog, and each request waits, a frame at a time, until
// the human has answered. A queued Super Spade is played in place of a tap. A posted "RequestForfeit"
// answers a waiting bid or card request at once, so that the board can be finished.
//
// Its requests are bound to it: when it goes, a request still waiting goes with it. Main thread.
class HumanPlayer final : public ISpadesPlayer,
                          public ISpadesLocalPlayer,
                          public IHumanPlayer,
                          public Runtime::TaskOwner,
                          public std::enable_shared_from_this<HumanPlayer> {
    // A request waits at the table of the running scene: a scene load leaves no request waiting.
    struct InputState {
        static constexpr std::string_view Name = "HumanPlayer.isAwaitingInput";
        static constexpr StateLifetime Lifetime = StateLifetime::Scene;
        bool isAwaitingInput = false;
    };

public:
    static constexpr const char* ForfeitNotification = "RequestForfeit";
    static constexpr const char* ChosenKey = "chosen";
    static constexpr const char* OnboardingBidKey = "onboardingPlayerBidTarget";
    static constexpr const char* HotHandCurrentKey = "hotHandCurrentHighValueCount";
    static constexpr const char* HotHandPreviousKey = "hotHandPreviousHighValueCount";
    static constexpr const char* NoChosenBidMessage = "No 'chosen' found in context? what was found: \n";
    static constexpr const char* SuperSpadeFailedMessage =
        "Attempted to PlaySuperSpade but it failed very unexpectedly, please investigate";
    static constexpr float BlindNilFlipDelay = 0.25f;
    static constexpr int HighlightSortingOrder = 1;
    static constexpr double ScriptedPointerFadeSeconds = 0.5;

    // True while a bid or card request waits for the human; the Super Spade reads it to tell whether
    // the human is choosing right now.
    static bool& isAwaitingInput() { return ProcessState::Of<InputState>().isAwaitingInput; }

    // Where the running table's parts are found: the game controller's, for every part a test does not
    // set here.
    struct TableParts {
        std::function<ISpadesBoostGameplay*()> boostGameplay;
        std::function<GameBoardArea*()> trickArea;
    };

    // `dailyDealPopupController` may be null: the daily deal's bid is then placed without a screen.
    // `ftueService` may be null: no onboarding round is offered.
    HumanPlayer(Runtime::Ref<SpadesCardFanController> handController, std::int32_t seat, std::int32_t team,
                Runtime::Ref<Runtime::GameObject> bidLayoutGroup,
                Runtime::Ref<CardSelectController> cardSelectController,
                Runtime::Ref<CarouselBidPopup> bidPopupController,
                std::shared_ptr<IDailyDealPopup> dailyDealPopupController, std::shared_ptr<IFtueService> ftueService);
    ~HumanPlayer() override;
    // The table is going while a request may still wait: the request's contexts let go of this
    // player, which they name, so that nothing keeps it alive.
    void LeaveTable();
    HumanPlayer(const HumanPlayer&) = delete;
    HumanPlayer& operator=(const HumanPlayer&) = delete;

    std::int32_t seat() const override { return _seat; }
    std::int32_t team() const override { return _team; }

    Runtime::Task<std::int32_t> Bid(const std::vector<Card>& hand, std::int32_t minimum, std::int32_t maximum,
                                    ContextPtr gameContext) override;
    Runtime::Task<Card> PlayCard(const std::vector<Card>& hand, const std::vector<Card>& trick,
                                 std::int32_t bidCommitment, std::int32_t tricksWon, ContextPtr context) override;
    Runtime::Task<bool> PromptBlindRound() override;

    // The Super Spade when one is queued and the swap succeeds; none otherwise. A failed swap clears the
    // queue and posts "SuperSpadeFailed".
    Runtime::Task<std::optional<Card>> PlaySuperSpadeIfQueued(const std::vector<Card>& hand, ContextPtr context);
    // Swaps a card of the seat's hand for the Super Spade (or takes the swap a resumed game already made)
    // and tells the table, awaiting its awaitable listeners. None when the board refuses. The board swaps
    // its own record of the hand, so `hand` is not read.
    Runtime::Task<std::optional<Card>> PlaySuperSpade(const std::vector<Card>& hand, ContextPtr context);

    // The card views the current card request lets the human play.
    const std::vector<Runtime::Ref<CardController>>& PlayableCards() const { return playableControllers; }
    // Whether the view shows a card of `hand`; the view counts the ace as 1, the hand as 14.
    static bool HandContains(const std::vector<Card>& hand, const CardController& visualizedCard);
    // Spades from the ten, and the kings and aces of the other suits.
    static bool IsHighValue(const Card& card);

    // The context the bid screens get, and the one posted with each card request.
    const ContextPtr& ModifiableContext() const { return modifiableContext; }
    const ContextPtr& PromptContext() const { return promptContext; }
    // The hand pointing at the scripted card or bid while its step runs, null otherwise.
    UIPointerController* ScriptedPointer() const { return _scriptedPointer.get(); }

    TableParts tableParts;

private:
    enum class BidScreen { DailyDeal, Onboarding, Bidding };
    struct BidRequest {
        std::int32_t chosen = -1;
        BidScreen screen = BidScreen::Bidding;
        // Each opening of the screen counts; a close callback of an earlier opening is not listened to.
        std::uint64_t opening = 0;
        bool reopen = false;
        bool finished = false;
        // Completed when the bid is chosen, forfeited, or the screen must be shown again.
        std::weak_ptr<Runtime::TaskCompletionSource<>> answered;
    };
    struct CardRequest {
        std::optional<Card> cardChosen;
        bool forfeitRequested = false;
        // Completed when a card is chosen, at a forfeit and when a Super Spade is queued.
        std::weak_ptr<Runtime::TaskCompletionSource<>> answered;
    };
    // An object lifted over the tutorial overlay; whether the lift gave it its canvas, and whether it is
    // stripped (a trick card) rather than put back.
    struct LiftedObject {
        Runtime::Ref<Runtime::GameObject> object;
        bool addedCanvas = false;
        bool strip = false;
    };

    BidScreen ChooseBidScreen();
    Runtime::Task<> OpenBidScreen(const std::shared_ptr<BidRequest>& request);
    Runtime::Task<> WaitForBidAnswer(std::shared_ptr<BidRequest> request);
    // Waits for the bidding screen's entrance, then points at the scripted bid while that opening is
    // still unanswered.
    Runtime::Task<> PointAtScriptedBid(Runtime::Task<> shown, Runtime::Ref<CarouselBidPopup> screen,
                                       std::weak_ptr<BidRequest> weakRequest, std::uint64_t opening,
                                       std::int32_t scriptedBid);
    // The answer is taken up a frame after it came, out of the handler that gave it, so that the
    // board goes on from a frame of its own.
    static Runtime::Task<> WaitForAnswer(Runtime::Task<> answered);
    static void Wake(const std::weak_ptr<Runtime::TaskCompletionSource<>>& answered);
    static void OnBidScreenClosed(const std::weak_ptr<BidRequest>& weakRequest, std::uint64_t opening,
                                  const ContextPtr& context, std::string_view key, bool logMissing,
                                  std::optional<std::string_view> logCategory);

    void ShowScriptedCard(const Card& scriptedCard);
    void ShowScriptedBid(CarouselBidPopup& screen, std::int32_t scriptedBid);
    // Takes away the pointer and the lifts of the scripted card or bid step.
    void HideScriptedStep();
    void HighlightObject(Runtime::GameObject& object, bool strip);
    void FinishCardRequest(const std::shared_ptr<CardRequest>& request, const Card& chosen);
    // The contexts must not keep this player alive once a request is over.
    void ForgetSelf(Context& context) const;

    ISpadesBoostGameplay* BoostGameplay() const;
    GameBoardArea* TrickArea() const;

    std::int32_t _seat;
    std::int32_t _team;
    Runtime::Ref<CardSelectController> cardSelectController;
    Runtime::Ref<SpadesCardFanController> handController;
    Runtime::Ref<Runtime::GameObject> bidLayoutGroup;
    std::vector<Runtime::Ref<CardController>> playableControllers;
    std::vector<Runtime::Ref<CardController>> nonPlayableControllers;
    ContextPtr modifiableContext;
    Runtime::Ref<CarouselBidPopup> bidPopupController;
    std::shared_ptr<IDailyDealPopup> dailyDealPopupController;
    std::shared_ptr<IFtueService> ftueService;
    ContextPtr promptContext;
    std::vector<LiftedObject> _highlights;
    // The hand pointing at the scripted card or bid, and the manager that made it.
    std::unique_ptr<UIPointerController> _scriptedPointer;
    std::shared_ptr<IUIPointerManager> _pointers;
    // The sources a waiting request wakes on. The player holds them, not the request's coroutine, so
    // that a table that goes while the human is asked takes the waiting coroutine with it.
    std::shared_ptr<Runtime::TaskCompletionSource<>> _bidAnswer;
    std::shared_ptr<Runtime::TaskCompletionSource<>> _cardAnswer;
};

}  // namespace Tarnwick::Spades
