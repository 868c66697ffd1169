#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "rules/cards/Card.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick::Spades {

namespace VorlundVariables {
// How the suggested bid counts a hand. Default is One: a suggestion that is plainly a starting point.
enum class SuggestedBidCountType : std::int32_t { One = 0, KingsAcesAndSpades = 1, KingsAndAces = 2, Default = 0 };
}  // namespace VorlundVariables

// What decides the counting: the remote switches and the player's own setting, read once per suggestion.
struct BidSuggestionInputs {
    bool toggleOffered = false;   // "settingsPopup.bidSuggestionToggle.active"
    bool playerEnabled = true;    // the stored "BidSuggestionEnabled" setting
    VorlundVariables::SuggestedBidCountType remoteType = VorlundVariables::SuggestedBidCountType::One;
    std::int32_t remoteAdditive = 0;  // "sliderBidding.centerBid.additive"
    bool manualHintActive = false;    // "bidding.ManualHint.active"
};

// The bid the bidding screen preselects and its hint button moves to: the hand's high cards counted one
// of three ways, plus an offset, kept between 1 and 13.
class BidSuggestionUtility {
public:
    static constexpr std::string_view SuggestionEnabledPrefsKey = "BidSuggestionEnabled";
    static constexpr std::int32_t MinimumSuggestion = 1;
    static constexpr std::int32_t MaximumSuggestion = 13;

    // The remote configuration (when ready) and the key-value store; defaults where either is missing.
    static BidSuggestionInputs ReadInputs();

    static bool BidSuggestionToggleEnabled();
    static bool BidSuggestionEnabled();
    static void SetBidSuggestionEnabled(bool enabled);

    static std::pair<VorlundVariables::SuggestedBidCountType, std::int32_t> GetSuggestionTypeAndOffset();
    static std::pair<VorlundVariables::SuggestedBidCountType, std::int32_t> GetSuggestionTypeAndOffset(
        const BidSuggestionInputs& inputs);

    static std::int32_t GetSuggestedBid(std::span<const Card> hand);
    static std::int32_t GetSuggestedBid(std::span<const Card> hand, const BidSuggestionInputs& inputs);
    // The count of one counting type with the offset, clamped; an unknown type is logged and counts 1.
    static std::int32_t GetSuggestedBid(std::span<const Card> hand, VorlundVariables::SuggestedBidCountType type,
                                        std::int32_t offset);
};

}  // namespace Tarnwick::Spades

RUNTIME_ENUM_NAMES(Tarnwick::Spades::VorlundVariables::SuggestedBidCountType,
                   "Tarnwick.Spades.VorlundVariables.SuggestedBidCountType", One, KingsAcesAndSpades, KingsAndAces)
