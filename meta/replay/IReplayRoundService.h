#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/core/Context.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick {

namespace Spades {
class IDeck;
}

// The look of a boost offer's button: a plain one or one that counts down.
enum class BoostButtonStyle { Regular = 0, Timed = 1 };

// The rules of replaying a lost round to keep the league win streak: whether the offer may show,
// how its button looks, the deck of the replayed round and the flag that makes the next game start
// load the saved round.
class IReplayRoundService {
public:
    virtual ~IReplayRoundService() = default;

    virtual bool GetReplayRoundActive() const = 0;
    // A streak of at least 2 is at stake.
    virtual bool CanShowReplayRoundPopup() const = 0;
    virtual BoostButtonStyle GetButtonStyle() const = 0;
    virtual float GetTimedButtonDuration() const = 0;
    virtual std::int32_t GetMinimalHvCards() const = 0;
    // Posts "ReplayRoundTriggered" with the context as its data.
    virtual void StartReplayRound(ContextPtr context) = 0;
    virtual std::shared_ptr<Spades::IDeck> GetDeck() const = 0;
    virtual std::string GetSaveKey() const = 0;
    virtual bool IsLoadReplayRound() const = 0;
    virtual void SetLoadState(std::int32_t value) = 0;
    virtual std::int32_t GetLoadState() const = 0;
    virtual std::string GetLoggingTag() const = 0;
};

}  // namespace Tarnwick

RUNTIME_ENUM_NAMES(Tarnwick::BoostButtonStyle, "Tarnwick.BoostButtonStyle", Regular, Timed)
