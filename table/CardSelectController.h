#pragma once

#include <cstdint>

#include "foundation/core/MultiLock.h"
#include "runtime/scene/Component.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick::Spades {

// Why the human player may not play a card right now.
enum class CardSelectControllerLock : std::int32_t {
    ActivePopup = 0,
    ActiveTutorial = 1,
    GamesBar = 2,
};

}  // namespace Tarnwick::Spades

RUNTIME_ENUM_NAMES(Tarnwick::Spades::CardSelectControllerLock, "Tarnwick.Spades.CardSelectControllerLock",
                   ActivePopup, ActiveTutorial, GamesBar)

namespace Tarnwick::Spades {

// Reads the human's touches on the hand. Card play is shared state: any part of the game may hold it
// locked for a reason, and it stays locked until every hold of every reason is released.
class CardSelectController : public Runtime::Component {
public:
    // One more hold of the reason.
    static void LockPlaying(CardSelectControllerLock lock) { CanPlayLock.Lock(lock); }
    // One hold less; releasing a reason nobody holds only logs a warning.
    static void UnlockPlaying(CardSelectControllerLock lock) { CanPlayLock.Unlock(lock); }
    static bool IsLocked() { return CanPlayLock.IsLocked(); }
    static bool CanPlay() { return !CanPlayLock.IsLocked(); }

    static inline MultiLock<CardSelectControllerLock> CanPlayLock;
};

}  // namespace Tarnwick::Spades
