#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "meta/IOfflineLeague.h"
#include "rules/display/EngineDisplayData.h"
#include "runtime/core/Task.h"
#include "runtime/math/Vector2.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/time/TimeSpan.h"
#include "runtime/tween/Tween.h"
#include "ui/localization/LocalizedString.h"
#include "ui/markers/RectRef.h"

namespace Runtime {
class Image;
class ScrollRect;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// The level of a repeated last tier, shown on its slot while the league is in it.
class LeagueIncrementalTierView : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Text> incrementalTierText;

protected:
    Runtime::Task<> Start() override;
};

// One tier of the ladder: its picture, enlarged and shining while it is the player's.
class LeagueSlotView : public Runtime::Component {
public:
    Runtime::Ref<LeagueIncrementalTierView> incrementalTierView;
    RectRef leagueTransform;
    RectRef shineObject;
    Runtime::Ref<Runtime::Image> leagueIcon;
    // The tier's number, shown on the slot's own look while the tier has no picture.
    Runtime::Ref<Runtime::Text> tierNumberText;
    float activeLeagueSize = 280;
    float inactiveLeagueSize = 220;
    double moveDuration = 1;
    double loopDelay = 2.5;
    std::shared_ptr<const Runtime::Sprite> lockedSprite;
    std::shared_ptr<const Runtime::Sprite> unlockedSprite;
    bool isUnlocked = false;
    bool isCurrentActiveLeague = false;
    Runtime::Vector2 startPosition{-196, -180};
    Runtime::Vector2 endPosition{170, 186};

    void SetupLeagueSlot(std::shared_ptr<const Runtime::Sprite> targetLockedSprite,
                         std::shared_ptr<const Runtime::Sprite> targetUnlockedSprite, bool isLeagueUnlocked,
                         bool isActiveLeague);
    void DoShine();

private:
    // A tier without its picture keeps the slot's own, greyed while locked.
    void ShowSprite(const std::shared_ptr<const Runtime::Sprite>& sprite, bool locked);
};

// The horizontally scrolled ladder of tiers.
class LeaguesScrollView : public Runtime::Component {
public:
    static constexpr double ScrollDuration = 0.5;

    Runtime::Ref<Runtime::GameObject> leagueSlotsContainer;
    Runtime::Ref<Runtime::ScrollRect> scrollRect;

    void ScrollToHorizontally(Runtime::RectTransform& slot, bool isInstant);
    void SetCurrentActiveLeagueTransform(Runtime::RectTransform* slot) { _currentActiveLeagueTransform = RectRef(slot); }
    Runtime::RectTransform* CurrentActiveLeagueTransform() const { return _currentActiveLeagueTransform.Get(); }

protected:
    Runtime::Task<> Start() override;

private:
    RectRef _currentActiveLeagueTransform;
};

// Builds the ladder from the league's tiers and writes the player's tier's title and subtitle.
class LeaguesScrollController : public Runtime::Component {
public:
    static constexpr const char* SlotTemplateId = "OfflineLeagueLeagueSlotTemplate";
    // Shown as the title while the player has no tier.
    static constexpr const char* NoTierTitleKey = "actionBar_leagues";

    Runtime::Ref<Runtime::GameObject> _leagueSlotsContainer;
    Runtime::Ref<LeaguesScrollView> _view;
    LocalizedString _subTitleLocString;
    Runtime::Ref<Runtime::Text> _leagueTitle;
    Runtime::Ref<Runtime::Text> _subTitle;

    void InitializeScrollView();
    void InitializeTextFields(const OfflineLeagueTierDisplayData& activeLeague, const std::string& tierName);

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    std::shared_ptr<IOfflineLeague> _offlineLeague;
};

// The time left in the season, refreshed whenever it changes.
class LeagueTimerController : public Runtime::Component {
public:
    static constexpr const char* DaysLeftLocKey = "leaguesTimer_daysLeft";
    static constexpr const char* DaysHoursLeftLocKey = "leaguesTimer_daysHoursLeft";
    static constexpr const char* HoursLeftLocKey = "leaguesTimer_hoursLeft";
    static constexpr const char* MinutesLeftLocKey = "leaguesTimer_minutesLeft";
    static constexpr const char* TimesUpLocKey = "leaguesTime_timesUp";

    Runtime::Ref<Runtime::Text> timerText;
    std::string iconString = "<size=45><voffset=0.35em><sprite=0 color=#FC8329></voffset></size>";

    void UpdateTimeRemaining();
    std::string FormatTimeLeft(Runtime::TimeSpan timeLeft) const;
    struct Entry {
        std::string key;
        std::vector<std::int64_t> numbers;  // after the icon
        bool operator==(const Entry&) const = default;
    };
    // Which entry a time left reads as, and its numbers.
    static Entry EntryFor(Runtime::TimeSpan timeLeft);

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void Update() override;

private:
    std::shared_ptr<IOfflineLeague> _offlineLeague;
    Runtime::TimeSpan timeRemaining;
    std::optional<Runtime::TimeSpan> lastUpdateTimespan;
};

// How many places the player has moved since the day began.
class LeaguesPlacementWidgetController : public Runtime::Component {
public:
    std::string positiveString = "<color=#4DB306><size=30><voffset=0.55em><sprite=0 color=#4DB306></voffset></size>";
    std::string negativeString =
        "<color=#A83846><size=30><voffset=0.55em><rotate=180><sprite=0 color=#A83846></rotate></voffset></size>";
    std::string neutralString = "<color=#F4CD42>";
    Runtime::Ref<Runtime::Text> placementText;
    LocalizedString _differenceLocString{"leaguesPlacement_difference"};
    LocalizedString _neutralLocString{"leaguesPlacement_neutral"};

    void UpdateView();

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<IOfflineLeague> _offlineLeague;
};

// What the player still has to do before the leagues open.
class LeagueContainerLocked : public Runtime::Component {
public:
    LocalizedString roundsToUnlockLocKey{"leaguesLocked_roundsToUnlock"};
    LocalizedString roundsToUnlockLocKeySingular{"leaguesLocked_roundToUnlock"};
    LocalizedString levelsToUnlockLocKey{"leaguesLocked_levelToUnlock"};
    Runtime::Ref<Runtime::Text> lockedTextBox;

    struct Shown {
        std::string key;
        std::int64_t number = 0;
        bool operator==(const Shown&) const = default;
    };
    Shown TextFor(std::int32_t roundUnlocked, std::int64_t lifetimeRounds, bool useLevelUnlock,
                  std::int32_t levelUnlocked) const;

protected:
    void Awake() override;
};

}  // namespace Tarnwick::Spades
