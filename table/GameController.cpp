#include "table/GameController.h"

namespace Tarnwick::Spades {

SpadesCardFanController* GameController::GetPlayerHandController(std::int32_t) const { return nullptr; }
GameBoardArea* GameController::GetGameBoardArea() const { return nullptr; }

}  // namespace Tarnwick::Spades
