#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "rules/objectives/IObjectiveStorage.h"

namespace Tarnwick {

// The objectives' progress in the key-value store, as one JSON array under "ObjectiveStorage".
class EngineObjectiveStorage final : public IObjectiveStorage {
public:
    static constexpr std::string_view key = "ObjectiveStorage";
    // Where stored text that could not be read is kept, so that a fault in it can still be looked into
    // (and the progress mended by hand) after the game has started afresh. A text kept at an earlier
    // start stays: a later one goes to ".2", ".3" and so on.
    static constexpr std::string_view backupKey = "ObjectiveStorage.unreadable";

    EngineObjectiveStorage() = default;

    // Queued through PrefsManager and written at the end of the frame; a later save in the same frame
    // replaces this one.
    void Save(std::vector<std::shared_ptr<ObjectiveInstance>> objectives) override;
    // Reads the store at once ("[]" when the key is absent; a write still queued is not seen) and
    // parses on a worker. Text that is not an array of objectives is logged as an error in
    // "Objectives", kept under `backupKey` and read as no objectives, so the game goes on and saves
    // its progress again from then on.
    Runtime::Task<std::vector<std::shared_ptr<ObjectiveInstance>>> Load() override;
};

}  // namespace Tarnwick
