#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "content/actions/ActionSupport.h"
#include "rules/objectives/ActionLibrary.h"

namespace Tarnwick::Actions {

// Hints over the table, plain actions only. Without a tooltip system (a scene without the table) the
// hint is logged and dropped.

// The localized text of the content, its "{key}" places filled from the context, queued as a text
// tooltip.
class Tooltip final : public IAction, ActionLibrary::ServiceAction {
public:
    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

// The partner's speech bubble in the first games, telling which bid to make: the localized text of the
// content with the context's "targetBid" as its one argument.
class ShowFtueBidTooltip final : public IAction, ActionLibrary::ServiceAction {
public:
    static constexpr float YOffset = 537.0f;

    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

// The partner's speech bubble telling which card to play: the localized text of the content with the
// localized rank name ("cardRank.14" for an ace) of the context's "targetCard".
class ShowFtueCardTooltip final : public IAction, ActionLibrary::ServiceAction {
public:
    static constexpr float YOffset = -325.0f;

    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

// The bubbles draw on the top sorting layer, so that no popup or card covers the partner's advice.
inline constexpr const char* FtueSpeechSortingLayer = "HandPointer";
inline constexpr int FtueSpeechSortingOrder = 1;

}  // namespace Tarnwick::Actions
