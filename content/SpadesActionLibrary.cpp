#include "content/SpadesActionLibrary.h"

#include "content/actions/ads/AdActions.h"
#include "content/actions/emotes/EmoteActions.h"
#include "content/actions/game/RegisterGameActions.h"
#include "content/actions/league/LeagueActions.h"
#include "content/actions/popups/RegisterPopupActions.h"

namespace Tarnwick {

SpadesActionLibrary::SpadesActionLibrary(const std::shared_ptr<IGameSystemsContainer>& gameSystems)
    : ActionLibrary(gameSystems) {
    // The actions hold the container weakly (_gameSystems): the library is one of its services.
    Actions::RegisterPopupActions(_gameSystems, _actionByType, _awaitableActionByType);
    Actions::RegisterGameActions(_gameSystems, _actionByType, _awaitableActionByType);

    // ---- the league, streak, progression, advert, audio, attribution and emote families ----
    Actions::RegisterLeagueActions(_gameSystems, _actionByType, _awaitableActionByType);
    Actions::RegisterAdActions(_gameSystems, _actionByType, _awaitableActionByType);
    Actions::RegisterEmoteActions(_gameSystems, _actionByType, _awaitableActionByType);
}

}  // namespace Tarnwick
