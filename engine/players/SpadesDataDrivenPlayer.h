#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ai/IDataDrivenProcessor.h"
#include "engine/ai/WeightedChoice.h"
#include "engine/board/ISpadesPlayer.h"
#include "foundation/core/Context.h"
#include "rules/data/DataAIProfile.h"
#include "runtime/util/Random.h"

namespace Tarnwick::Spades {

// A computer seat. Every decision first asks the scripted first-game moves (IOnTheRailsManager) and
// hands a scripted answer back unchanged; otherwise it fills its move context, weighs one candidate
// per possible answer (each bid from the minimum to the maximum, each playable card) with the
// profile's "Bid" or "PlayCard" weight tree and lets the processor draw one of those that reach the
// profile's threshold. Two fixed rules stand above the profile: during onboarding and in a daily
// deal the partner seat (seat 2) bids 1, and no computer seat ever bids blind nil.
//
// Answers are ready at once. Services are taken from the service locator at every decision:
// IOnTheRailsManager, IFtueService and IDailyDealService (bids only) and IDebug. Main thread.
class SpadesDataDrivenPlayer final : public ISpadesPlayer, public std::enable_shared_from_this<SpadesDataDrivenPlayer> {
public:
    static constexpr std::string_view bidEventName = "Bid";
    static constexpr std::string_view playCardEventName = "PlayCard";
    static constexpr std::string_view fallbackProfileName = "newAwesomeAi";
    static constexpr std::int32_t partnerSeat = 2;

    // Without a random source the player makes one of its own. Without a profile (the table found
    // none by the name it was given) the seat plays the "newAwesomeAi" profile of the profile store,
    // or the store's first profile when it has no "newAwesomeAi", with an error in the log, rather
    // than failing its first decision. Throws std::invalid_argument for no processor, or for no
    // profile when the store holds none at all.
    SpadesDataDrivenPlayer(std::shared_ptr<const DataAIProfile> aiProfile, std::int32_t seat, std::int32_t team,
                           std::unique_ptr<IDataDrivenProcessor> dataProcessor,
                           std::shared_ptr<Runtime::Random> random = nullptr);

    std::int32_t seat() const override { return _seat; }
    std::int32_t team() const override { return _team; }

    Runtime::Task<std::int32_t> Bid(const std::vector<Card>& hand, std::int32_t minimum, std::int32_t maximum,
                                    ContextPtr context) override;
    Runtime::Task<Card> PlayCard(const std::vector<Card>& hand, const std::vector<Card>& trick,
                                 std::int32_t bidCommitment, std::int32_t tricksWon, ContextPtr context) override;
    // Always false: computer seats never bid blind nil.
    Runtime::Task<bool> PromptBlindRound() override;

    // The synchronous decisions behind Bid and PlayCard. Errors (a profile without the decision's
    // weight tree, no candidate left by the threshold) are thrown to the caller.
    std::int32_t DecideBid(const std::vector<Card>& hand, std::int32_t minimum, std::int32_t maximum,
                           const Context& context);
    Card DecideCard(const std::vector<Card>& hand, const std::vector<Card>& trick, std::int32_t bidCommitment,
                    std::int32_t tricksWon, const Context& context);

    const DataAIProfile& Profile() const { return *aiProfile; }
    // What the last weighed decision saw and weighed; its "player" entry is emptied once a card
    // decision is over, since the player cannot keep a reference to itself.
    const Context& MoveContext() const { return moveContext; }
    const std::vector<WeightedChoice>& WeightedChoices() const { return weightedChoices; }

private:
    const DataWeight& WeightTree(std::string_view eventName) const;
    // Logs a scripted move the board would refuse.
    void ReportUnplayableScript(const std::string& move) const;

    std::int32_t _seat;
    std::int32_t _team;
    std::shared_ptr<const DataAIProfile> aiProfile;
    std::unique_ptr<IDataDrivenProcessor> dataProcessor;
    std::shared_ptr<Runtime::Random> random;
    Context moveContext;
    std::vector<WeightedChoice> weightedChoices;
};

}  // namespace Tarnwick::Spades
