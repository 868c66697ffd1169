#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dailydeal/ICalendarService.h"
#include "dailydeal/IDailyDealService.h"
#include "dailydeal/TrophyDisplayData.h"
#include "dailydeal/trophies/TrophyRule.h"
#include "runtime/core/Task.h"
#include "runtime/math/Color.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/time/DateTime.h"
#include "ui/markers/RectRef.h"

namespace Runtime {
class CanvasGroup;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// The bar under the calendar: how many days of the shown month carry a stamp, out of the month's days,
// and the month's trophies (bronze, silver and gold, or gold alone). When the calendar lands a freshly
// won stamp the bar grows by one with a shine along its edge, and the trophies the service granted for
// the month are pulsed and announced. The bar earns nothing itself: the service grants a trophy when the
// stamp that reaches its level is added, and the bar plays the announcements it still owes.
class TrophiesView : public Runtime::Component {
public:
    // --- Template values ---
    Runtime::Ref<Runtime::Text> trophiesTitleText;
    Runtime::Ref<Runtime::Text> dateText;
    Runtime::Ref<Runtime::Text> endOfMonthText;
    Runtime::Ref<Runtime::Text> stampAmountText;
    RectRef stampIconTransform;
    Runtime::Ref<Runtime::ParticleSystem> stampParticles;
    TrophyDisplayData trophyDisplayData;
    RectRef shinerImageTransform;
    Runtime::Ref<Runtime::CanvasGroup> shinerCanvasGroup;
    RectRef trophyProgressImageTransform;
    Runtime::Ref<Runtime::Image> trophyProgressImage;  // filled horizontally, 0 to 1
    Runtime::Ref<Runtime::Image> bronzeTrophyImage;
    Runtime::Ref<Runtime::Image> silverTrophyImage;
    Runtime::Ref<Runtime::Image> goldTrophyImage;
    Runtime::Ref<Runtime::ParticleSystem> trophyParticles;
    std::int32_t unlockBronzeLevel = TrophyRule::DefaultBronzeLevel;
    std::int32_t unlockSilverLevel = TrophyRule::DefaultSilverLevel;
    std::array<Runtime::Ref<Runtime::Image>, 3> trophyImages;           // bronze, silver, gold
    std::array<Runtime::Ref<Runtime::GameObject>, 3> trophyContainers;  // bronze, silver, gold
    // Each trophy stands over the bar where its level lies; a trophy the count has not reached yet is
    // greyed.
    Runtime::Color reachedTint = Runtime::Color::White();
    Runtime::Color unreachedTint = Runtime::Color(0.55f, 0.55f, 0.55f, 0.75f);
    static constexpr const char* TitleKey = "trophiesView_title";
    static constexpr const char* AnnouncementName = "Announcement.TrophyEarned";

    // Lays out the month of `targetDate`: its length, its stamp count (one less while the calendar is
    // about to land a stamp on it) and its trophy picture. Started without awaiting; when months are
    // paged faster than the counts are read, only the shown month's count is applied.
    Runtime::Task<> SetupTrophyMonth(Runtime::DateTime targetDate, bool triggerStampAnimation);
    // Empties the bar before the calendar pages to another month.
    void ResetTrophyBar();
    // Grows the bar by `stampAmount` stamps, then pulses and announces the trophies the service granted
    // for the shown month that have not been announced yet. Awaited by the calendar's stamp sequence.
    Runtime::Task<> AddStampToTrophyProgress(std::int32_t stampAmount);
    // Plays the trophy announcements still owed (of any month), as at the calendar's opening when no
    // stamp is landed.
    Runtime::Task<> PlayPendingTrophies();
    // "{0} / {1}": the count over the days of `targetDate`'s month.
    void SetStampAmountText(std::int32_t currentAmount, Runtime::DateTime targetDate);
    void PulstateStampIcon();
    void SetupTrophiesTitle(std::int32_t targetTrophies);
    void SetDateText(const std::string& targetDate);
    // Where the calendar's flying stamp lands.
    Runtime::RectTransform* StampIconTransform() const { return stampIconTransform.Get(); }

    std::int32_t CurrentStampCount() const { return currentStampCount; }
    std::int32_t MaxStampsAmount() const { return maxStampsAmount; }
    // The bar's fill: 0 when the month has no days, else count / days.
    static float CalculateFillAmount(std::int32_t current, std::int32_t maximum) {
        return maximum <= 0 ? 0.0f : static_cast<float>(current) / static_cast<float>(maximum);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Runtime::Task<> FillStampsBar();
    Runtime::Task<> CheckTrophyUnlock();
    Runtime::Task<> PulsateTrophy(TrophyType trophyType);
    Runtime::Task<> PlayAnnouncementAsync(TrophyType trophyType);
    Runtime::Task<> ApplyWhenRead(Runtime::Task<std::int32_t> read, std::uint64_t generation, Runtime::DateTime month,
                                  bool triggerStampAnimation);
    Runtime::Task<> AnnounceOne(TrophyType trophyType, std::shared_ptr<const Runtime::Sprite> sprite, bool pulse);
    // Announces the grants in turn (skipping any another call is announcing) and marks each announced.
    Runtime::Task<> AnnounceGrants(std::vector<IDailyDealService::TrophyGrant> grants, bool pulse);
    float CalculateFillEdgePosition(const Runtime::Image& filledImage) const;
    TrophyRule Rule() const;
    void ReadTrophyCount();
    void ApplyMonth(Runtime::DateTime month, std::int32_t stampCount);
    // Places the trophies over their levels and greys those `currentStampCount` has not reached.
    void LayOutTrophies();
    void PlaceShiner();
    void WriteTitle();
    static int TrophyIndex(TrophyType trophyType);

    std::shared_ptr<const Runtime::Sprite> currentTrophySprite;
    std::int32_t currentStampCount = 0;
    std::int32_t maxStampsAmount = 0;
    std::int32_t trophiesAmount = TrophyRule::ThreeTrophies;
    Runtime::DateTime shownMonth;
    std::uint64_t setupGeneration = 0;
    Runtime::Task<> currentSetup;
    bool monthApplied = false;
    // Set up with a stamp still to land, until it lands.
    bool stampPending = false;
    std::shared_ptr<IDailyDealService> dailyDealService;
    std::shared_ptr<ICalendarService> calendarService;
    // The grants being announced now, so that two callers never announce one twice.
    std::vector<IDailyDealService::TrophyGrant> announcing;
};

}  // namespace Tarnwick::Spades
