#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/json/JsonMembers.h"

namespace OrrenvaleSDK::Services::Tournament {

// The device's own record of tournament results, kept as JSON text (plain profile) under one key of
// the engine's key-value store. Main thread only.
class RingTournamentStorage {
public:
    static constexpr std::string_view StorageKey = "tournamentStorage";

    struct Record {
        std::string tournamentId;
        std::string segment;
        std::int64_t finalScore = 0;
        std::int32_t totalRingPoints = 0;
        std::int32_t ringPointsEarned = 0;
        std::int32_t finalRank = 0;
        std::string ringAwarded;
        std::int32_t handsPlayed = 0;
        std::int32_t chipsSunk = 0;
        float durationPlayed = 0.0f;
        std::int32_t startTimeStamp = 0;

        bool operator==(const Record&) const = default;
    };

    struct SavedState {
        std::vector<Record> records;
        std::optional<Record> current;
        std::string displayName;
    };

    // Reads the saved state when the key is there. Text that does not read is logged as an error naming
    // the key and leaves the state empty, so the next write replaces it.
    void Load();
    // Each writes the whole state and saves the store at once.
    void AddRecord(Record record);
    void SetCurrent(Record record);
    void SetDisplayName(std::string name);
    // Writes the state without a current record; the store is saved by whoever saves it next.
    void ClearCurrent();

    const std::optional<Record>& GetCurrent() const { return _state.current; }
    const SavedState& State() const { return _state; }

private:
    void Write(bool commit) const;

    SavedState _state;
};

RUNTIME_JSON_MEMBERS(RingTournamentStorage::Record, (tournamentId, "tournamentId"), (segment, "segment"),
                     (finalScore, "finalScore"), (totalRingPoints, "totalRingPoints"),
                     (ringPointsEarned, "ringPointsEarned"), (finalRank, "finalRank"), (ringAwarded, "ringAwarded"),
                     (handsPlayed, "handsPlayed"), (chipsSunk, "chipsSunk"), (durationPlayed, "durationPlayed"),
                     (startTimeStamp, "startTimeStamp"))
RUNTIME_JSON_MEMBERS(RingTournamentStorage::SavedState, (records, "records"), (current, "current"),
                     (displayName, "displayName"))

}  // namespace OrrenvaleSDK::Services::Tournament
