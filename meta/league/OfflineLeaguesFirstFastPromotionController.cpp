/*
 * Swaps remotely configured values into a user's first league season while a remote switch is on.
 * Initialize has to run before SetLeagueTiers: it latches the switch and parses the first-tier
 * override, which SetLeagueTiers then writes over the first row of its own copy of the tiers.
 * OverrideBeginnerIfNeeded writes the size and zones into the stored league, and
 * OverrideBeginnerTier lends out the changed table.
 */
#include "meta/league/OfflineLeaguesFirstFastPromotionController.h"

#include <stdexcept>
#include <utility>

#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"

namespace Tarnwick {

namespace {
const std::string ActiveVariable = "offlineLeauge.beginnerOverride.active";
const std::string ScoreVariable = "offlineLeague.beginnerScore";
const std::string SizeVariable = "offlineLeague.sizeBeginner";
const std::string PromotionVariable = "offlineLeague.promotionZoneBeginner";
const std::string DemotionVariable = "offlineLeague.demotionZoneBeginner";
}  // namespace

OfflineLeaguesFirstFastPromotionController::OfflineLeaguesFirstFastPromotionController(
    std::shared_ptr<const IOfflineLeagueRemoteValues> remote, std::shared_ptr<IDebug> debug)
    : _remote(std::move(remote)), _debug(std::move(debug)) {
    if (!_remote || !_debug)
        throw std::invalid_argument(
            "OfflineLeaguesFirstFastPromotionController needs the remote values and the logger");
}

bool OfflineLeaguesFirstFastPromotionController::SwitchOn() const { return _remote->GetBool(ActiveVariable, false); }

void OfflineLeaguesFirstFastPromotionController::Initialize(const OfflineLeagueTierData& offlineLeagueTierData) {
    _begginerFtueOvirridesActive = SwitchOn();
    // Cleared first so that a second Initialize with the switch off drops the earlier override.
    _cachedBeginnerTierDataOverride.reset();
    if (_begginerFtueOvirridesActive) _cachedBeginnerTierDataOverride = GetOverrideBeginnerScore(offlineLeagueTierData);
}

void OfflineLeaguesFirstFastPromotionController::SetLeagueTiers(const std::vector<OfflineLeagueTierData>& tiers) {
    _beginnerTiers = tiers;
    if (!_beginnerTiers.empty() && _cachedBeginnerTierDataOverride)
        _beginnerTiers.front() = *_cachedBeginnerTierDataOverride;
}

OfflineLeagueTierData OfflineLeaguesFirstFastPromotionController::GetOverrideBeginnerScore(
    const OfflineLeagueTierData& row) const {
    const std::string text = _remote->GetString(ScoreVariable, "");
    try {
        // Lands in the catch below, so empty text is logged and answered with the plain row, just
        // like text that fails to parse.
        if (text.empty()) throw std::runtime_error("The remote variable " + ScoreVariable + " is empty");
        OfflineLeagueTierData beginner = JsonExtensions::FromJson<OfflineLeagueTierData>(text, ScoreVariable);
        // These two fields come from the league's row, so whatever the remote text holds for them
        // is ignored.
        beginner.number = row.number;
        beginner.baseValueOverride = row.baseValueOverride;
        return beginner;
    } catch (const std::exception& e) {
        _debug->LogException(e);
        return row;
    }
}

bool OfflineLeaguesFirstFastPromotionController::OverrideBeginnerIfNeeded(
    IOfflineLeagueStorage::StoredOfflineLeague& storedOfflineLeague, const OfflineLeagueData& offlineLeagueData) const {
    if (!_begginerFtueOvirridesActive || !storedOfflineLeague.isFirstUserBegginerLeague) return false;
    // Each value falls back on its own: with only the size set remotely, both zones still come
    // from offlineLeagueData.
    storedOfflineLeague.currentSize = _remote->GetInt(SizeVariable, offlineLeagueData.size);
    storedOfflineLeague.currentPromotionZone = _remote->GetInt(PromotionVariable, offlineLeagueData.promotionZone);
    storedOfflineLeague.currentDemotionZone = _remote->GetInt(DemotionVariable, offlineLeagueData.demotionZone);
    return true;
}

const std::vector<OfflineLeagueTierData>* OfflineLeaguesFirstFastPromotionController::OverrideBeginnerTier(
    const IOfflineLeagueStorage::StoredOfflineLeague& storedOfflineLeague) const {
    // The switch is asked again here, so turning it off later withdraws the rows; turning it on
    // after Initialize gives none, as no override was cached.
    if (!SwitchOn() || !storedOfflineLeague.isFirstUserBegginerLeague || !_cachedBeginnerTierDataOverride ||
        _beginnerTiers.empty())
        return nullptr;
    // Points into this object, so a later SetLeagueTiers changes what the caller sees.
    return &_beginnerTiers;
}

void OfflineLeaguesFirstFastPromotionController::ResetLeagueCashedIfNeeded(
    IOfflineLeagueStorage::StoredOfflineLeague& storedOfflineLeague) const {
    if (storedOfflineLeague.isFirstUserBegginerLeague) storedOfflineLeague.currentCached = false;
}

}  // namespace Tarnwick
