/*
 * Fills the popup in one pass as it is shown. The context supplies the team and its score text,
 * the in-game model turns these into a standing, and the explanation built from that standing
 * supplies the header, tricks line and help text. Whether the bid is met picks one of two looks
 * for the miniature, and both read the score from the member stored beforehand.
 */
#include "hud/results/TeamScoreContextualPopup.h"

#include "hud/results/ResultContextReads.h"
#include "hud/results/TeamScoreExplanation.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "table/IUIHelper.h"

namespace Tarnwick::Spades {

void TeamScoreContextualPopup::ShowImpl() {
    PauseTable();
    PopupBase::ShowImpl();
    const ContextPtr context = CurrentContext();
    bool player = false;
    // Without the team flag no standing can be built, so the texts stay untouched, although the
    // table is already paused.
    if (!ResultContextReads::Read(context, IsPlayerWidgetKey, player, PopupId)) return;
    isPlayer = player;
    std::string score;
    // A missing score doesn't stop the popup: currentScore keeps its earlier value.
    if (ResultContextReads::Read(context, CurrentScoreKey, score, PopupId)) currentScore = score;

    const auto standing = TeamScoreExplanation::FromModel(*IUIHelper::Instance(), isPlayer, currentScore);
    nilBidActive = standing.nilBidActive;
    bustedNilBid = standing.bustedNilBid;
    const TeamScoreExplanation explanation = TeamScoreExplanation::Explain(standing);
    if (auto* header = headerText.Get()) header->SetText(explanation.header);
    if (explanation.bidMet)
        ApplyBidMetLook(explanation.tricksBidText);
    else
        ApplyBidNotMetLook(explanation.tricksBidText);
    if (auto* help = helpText.Get()) help->SetText(explanation.helpText);
}

void TeamScoreContextualPopup::ApplyBidMetLook(const std::string& tricksLine) {
    if (auto* background = widgetBackground.Get()) {
        background->SetColor(Runtime::Color(1, 1, 1, 1));
        background->SetSprite(greenOverlay);
    }
    if (auto* score = bidPenaltyText.Get()) {
        score->SetText(currentScore);
        score->SetFontStyle(boldFont);
        score->SetFontSize(static_cast<float>(bidMetPenaltySize));
    }
    if (auto* tricks = tricksBidText.Get()) {
        tricks->SetText(tricksLine);
        tricks->SetFontStyle(normalFont);
        tricks->SetFontSize(static_cast<float>(trickBidSize));
    }
}

// Only the tint tells the teams apart here; sprite, font styles and sizes stay as they are.
void TeamScoreContextualPopup::ApplyBidNotMetLook(const std::string& tricksLine) {
    if (auto* background = widgetBackground.Get()) background->SetColor(isPlayer ? playerTeamColor : opponentTeamColor);
    if (auto* score = bidPenaltyText.Get()) score->SetText(currentScore);
    if (auto* tricks = tricksBidText.Get()) tricks->SetText(tricksLine);
}

}  // namespace Tarnwick::Spades
