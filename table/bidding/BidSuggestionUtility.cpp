/*
 * Turns remote switches, a stored player setting and a hand into one bid number. The inputs are
 * gathered once into a record, the record is resolved into a counting type and an offset, and the
 * last overload counts, adds and clamps. The overloads that take the record or the type read no
 * services, so the same arguments give the same bid.
 */
#include "table/bidding/BidSuggestionUtility.h"

#include <algorithm>
#include <string>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick::Spades {

using Dovrekant::Application::Configuration::RemoteConfigService;
using VorlundVariables::SuggestedBidCountType;

namespace {

// A service that is registered but not ready counts as absent, so its callers fall back to their
// defaults.
std::shared_ptr<RemoteConfigService> ReadyRemoteConfig() {
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    return remote && remote->IsReady() ? remote : nullptr;
}

bool IsKingOrAce(const Card& card) { return card.rank >= 13; }
// Spades only; beside IsKingOrAce, the ranks 10 to 12 are what this test adds.
bool IsHighSpade(const Card& card) { return card.suit == Suit::Spade && card.rank >= 10; }

}  // namespace

BidSuggestionInputs BidSuggestionUtility::ReadInputs() {
    BidSuggestionInputs inputs;
    if (auto remote = ReadyRemoteConfig()) {
        inputs.toggleOffered = remote->GetVariable<bool>("settingsPopup.bidSuggestionToggle.active", false);
        inputs.remoteType = remote->GetEnumVariable("sliderBidding.centerBid.type", SuggestedBidCountType::One);
        inputs.remoteAdditive = remote->GetVariable<std::int32_t>("sliderBidding.centerBid.additive", 0);
        inputs.manualHintActive = remote->GetVariable<bool>("bidding.ManualHint.active", false);
    }
    // Read outside the remote block, since the stored setting does not depend on the remote
    // configuration.
    inputs.playerEnabled = BidSuggestionEnabled();
    return inputs;
}

bool BidSuggestionUtility::BidSuggestionToggleEnabled() {
    auto remote = ReadyRemoteConfig();
    return remote && remote->GetVariable<bool>("settingsPopup.bidSuggestionToggle.active", false);
}

bool BidSuggestionUtility::BidSuggestionEnabled() {
    // No store, or a store without the key, means enabled.
    if (!Runtime::KeyValueStore::HasShared()) return true;
    return Runtime::KeyValueStore::Shared().GetInt(std::string(SuggestionEnabledPrefsKey), 1) > 0;
}

void BidSuggestionUtility::SetBidSuggestionEnabled(bool enabled) {
    Runtime::KeyValueStore::Shared().SetInt(std::string(SuggestionEnabledPrefsKey), enabled ? 1 : 0);
}

std::pair<SuggestedBidCountType, std::int32_t> BidSuggestionUtility::GetSuggestionTypeAndOffset() {
    return GetSuggestionTypeAndOffset(ReadInputs());
}

std::pair<SuggestedBidCountType, std::int32_t> BidSuggestionUtility::GetSuggestionTypeAndOffset(
    const BidSuggestionInputs& inputs) {
    // The player's switch, when offered, replaces the remote choice and its offset both.
    if (inputs.toggleOffered)
        return {inputs.playerEnabled ? SuggestedBidCountType::KingsAcesAndSpades : SuggestedBidCountType::One, 0};
    return {inputs.remoteType, inputs.remoteAdditive};
}

std::int32_t BidSuggestionUtility::GetSuggestedBid(std::span<const Card> hand) {
    return GetSuggestedBid(hand, ReadInputs());
}

std::int32_t BidSuggestionUtility::GetSuggestedBid(std::span<const Card> hand, const BidSuggestionInputs& inputs) {
    auto [type, offset] = GetSuggestionTypeAndOffset(inputs);
    // The hint button promises a count the player can check, so it always counts the strong cards.
    if (inputs.manualHintActive) {
        // Brings back the remote offset, which an offered toggle has replaced with 0. With an
        // additive of -1 and three strong cards the hint gives 2, while the toggle alone gives 3
        // or, switched off, 1.
        offset = inputs.remoteAdditive;
        type = SuggestedBidCountType::KingsAcesAndSpades;
    }
    return GetSuggestedBid(hand, type, offset);
}

std::int32_t BidSuggestionUtility::GetSuggestedBid(std::span<const Card> hand, SuggestedBidCountType type,
                                                   std::int32_t offset) {
    // Stands for One and for an unhandled type, so both still get the offset.
    std::int32_t count = 1;
    switch (type) {
        case SuggestedBidCountType::One: break;
        case SuggestedBidCountType::KingsAndAces:
            count = static_cast<std::int32_t>(std::count_if(hand.begin(), hand.end(), IsKingOrAce));
            break;
        case SuggestedBidCountType::KingsAcesAndSpades:
            // One test per card, so the king and ace of spades count once each. Spade ace, spade
            // ten and heart king give 3 here and 2 under KingsAndAces.
            count = static_cast<std::int32_t>(std::count_if(
                hand.begin(), hand.end(), [](const Card& card) { return IsKingOrAce(card) || IsHighSpade(card); }));
            break;
        default:
            Runtime::PlatformLog::Error("GameController: Tried to get a Suggested Bid of type [" +
                                            std::to_string(static_cast<std::int32_t>(type)) +
                                            "] that isn't handled, defaulting to 1");
            break;
    }
    // An empty hand with no offset counts 0 and is raised to 1; a count of 2 with an offset of -4
    // gives -2 and also becomes 1.
    return std::clamp(count + offset, MinimumSuggestion, MaximumSuggestion);
}

}  // namespace Tarnwick::Spades
