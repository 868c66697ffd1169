#pragma once

#include <memory>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IGameSystemsContainer.h"
#include "rules/objectives/ActionLibrary.h"

namespace Tarnwick {

// The action library the game registers as IActionLibrary: the generic actions, and the game's own
// ones written into the inherited maps after the base constructor (none of them reuses a generic name).
// The game's vocabulary comes with the subsystems that its actions drive; until then this library
// offers the generic actions alone.
class SpadesActionLibrary : public ActionLibrary {
public:
    // Uses the active service container; throws std::invalid_argument when none is installed.
    SpadesActionLibrary() : SpadesActionLibrary(GameSystems::Container()) {}
    explicit SpadesActionLibrary(const std::shared_ptr<IGameSystemsContainer>& gameSystems) : ActionLibrary(gameSystems) {}
};

}  // namespace Tarnwick
