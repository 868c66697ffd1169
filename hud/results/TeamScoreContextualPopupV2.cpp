/*
 * Pauses the table, runs the base show step, then tints the background by the team named in the
 * context.
 */
#include "hud/results/TeamScoreContextualPopupV2.h"

#include "hud/results/ResultContextReads.h"
#include "hud/results/TeamScoreContextualPopup.h"
#include "runtime/ui/Image.h"

namespace Tarnwick::Spades {

void TeamScoreContextualPopupV2::ShowImpl() {
    PauseTable();
    PopupBase::ShowImpl();
    bool player = false;
    // Shares the first form's key, so the same context entry serves both; without it the
    // background keeps its colour.
    if (!ResultContextReads::Read(CurrentContext(), TeamScoreContextualPopup::IsPlayerWidgetKey, player, PopupId))
        return;
    isPlayer = player;
    if (auto* background = widgetBackground.Get()) background->SetColor(isPlayer ? playerTeamColor : opponentTeamColor);
}

}  // namespace Tarnwick::Spades
