#pragma once

#include <memory>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IGameSystemsContainer.h"
#include "rules/objectives/ActionLibrary.h"

namespace Tarnwick {

// The action library the game registers as IActionLibrary: the generic actions, and the game's own
// ones written into the inherited maps after the base constructor (none of them reuses a generic name).
// Each family of the game's actions registers itself through one function of content/actions/; an
// action in both maps is one object in both.
class SpadesActionLibrary : public ActionLibrary {
public:
    // Uses the active service container; throws std::invalid_argument when none is installed.
    SpadesActionLibrary() : SpadesActionLibrary(GameSystems::Container()) {}
    explicit SpadesActionLibrary(const std::shared_ptr<IGameSystemsContainer>& gameSystems);
};

}  // namespace Tarnwick
