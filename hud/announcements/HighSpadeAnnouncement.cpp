/*
 * Places the burst beside the card of the seat that took the lead. SetSpadePosition finds two
 * points, the seat's card and the trick's middle, from the card markers when that seat has one and
 * otherwise from the board area's card slots. It then moves out from the card, away from the
 * middle, along the axis on which the two differ more. If a needed piece is missing, the burst
 * stays where it is.
 */
#include "hud/announcements/HighSpadeAnnouncement.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "runtime/scene/GameObject.h"
#include "table/GameController.h"
#include "table/choreography/TableCardChoreographer.h"
#include "table/hand/GameBoardArea.h"

namespace Tarnwick::Spades {

namespace {

constexpr std::size_t Seats = 4;

}  // namespace

void HighSpadeAnnouncement::SetSpadePosition() {
    if (!_announcementTeam || !_repositionObject) return;
    Runtime::RectTransform* burst = _repositionObject->targetRectTransform.Get();
    if (!burst || _announcementTeam->currentPlayer < 0) return;
    const auto seat = static_cast<std::size_t>(_announcementTeam->currentPlayer);
    // Also bounds the index into _playerCardPositions further down, which has no size check of its
    // own there.
    if (seat >= Seats) return;

    // The seat's card and the trick's middle, in the burst's parent's space.
    std::optional<Runtime::Vector2> card;
    Runtime::Vector2 middle{0, 0};
    auto* markers = PositionMarkers::Instance();
    if (markers && seat < markers->playerCardMarkers.size() && markers->playerCardMarkers[seat]) {
        const Runtime::Vector3 at = markers->playerCardMarkers[seat]->MarkerPosition();
        card = Runtime::Vector2{at.x, at.y};
        int counted = 0;
        // Averages just the markers that exist, so an absent one does not drag the middle towards
        // the origin.
        for (const auto& marker : markers->playerCardMarkers)
            if (marker) {
                const Runtime::Vector3 p = marker->MarkerPosition();
                middle = {middle.x + p.x, middle.y + p.y};
                ++counted;
            }
        if (counted > 0) middle = {middle.x / static_cast<float>(counted), middle.y / static_cast<float>(counted)};
    } else {
        GameBoardArea* trick = trickArea.Get();
        if (!trick)
            if (auto* controller = GameController::instance(); controller && controller->choreographer)
                trick = controller->choreographer->GetGameBoardArea();
        Runtime::GameObject* slot = trick ? trick->_playerCardPositions[seat].Get() : nullptr;
        const Runtime::RectTransform* parent = burst->Parent();
        if (slot && parent) {
            // Slot and trick positions are converted into the burst's parent's space, since the
            // result is set as a local position.
            const Runtime::Vector3 at = parent->InverseTransformPoint(slot->GetTransform().Position());
            const Runtime::Vector3 centre = parent->InverseTransformPoint(trick->GetTransform().Position());
            card = Runtime::Vector2{at.x, at.y};
            middle = {centre.x, centre.y};
        }
    }
    if (!card) return;
    const float dx = card->x - middle.x, dy = card->y - middle.y;
    Runtime::Vector2 to = *card;
    // With the default distance (142, 168), a card at (0, -200) and the middle at (0, 0) give dx 0
    // and dy -200, so the burst goes to (0, -368). On a tie it goes sideways.
    if (std::abs(dx) >= std::abs(dy))
        to.x += dx < 0 ? -besideDistance.x : besideDistance.x;
    else
        to.y += dy < 0 ? -besideDistance.y : besideDistance.y;
    burst->SetLocalPosition({to.x, to.y, 0});
}

}  // namespace Tarnwick::Spades
