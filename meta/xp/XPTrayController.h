#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/NotificationManager.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "table/IAnnouncementManager.h"
#include "ui/localization/LocalizedString.h"
#include "ui/markers/RectRef.h"

namespace Runtime {
class CanvasGroup;
class Image;
class ParticleSystem;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// The player's experience level on the table: a tray that slides in from the top when experience is
// earned, counts the bar up, plays the level-up when the level is reached and slides out again. The data
// tables post "ExperienceEarned" and "LevelUp" awaitably, so whoever posts them waits for the tray.
//
// The bar and its "experience / limit" text measure the current level only: the experience counter keeps
// growing from level to level, so the tray takes the level's start (the statistics' limit start of
// "experience") off every figure it is given, as the next-level percent does.
//
// With `isPlayerProfile` it is a still bar that the profile writes with SetLevelText and SetXP.
class XPTrayController : public Runtime::Component {
public:
    static constexpr std::string_view ExperienceEarnedNotification = "ExperienceEarned";
    static constexpr std::string_view LevelUpNotification = "LevelUp";
    static constexpr std::string_view CollectAnnouncementId = "Announcement.XPCollect";
    static constexpr std::string_view LevelUpAnnouncementId = "Announcement.XPLevelUp";
    static constexpr std::string_view LevelUpStyleVariable = "experiences.levelup";
    static constexpr std::string_view ExperienceStatistic = "experience";
    static constexpr std::string_view LevelStatistic = "level";
    // How long the tray stays on screen once a count has ended.
    static constexpr int SettleMilliseconds = 1200;
    static constexpr double ShineFadeSeconds = 0.2;
    static constexpr double FlashSeconds = 0.2;
    static constexpr double StarPulseSeconds = 0.2;

    // Template values.
    bool isPlayerProfile = false;
    RectRef trayTransform;
    float hiddenYPosition = 98;
    float visibleYPosition = -98;
    float resetBarAnimDuration = 0.1f;
    float animationSpeed = 0.5f;
    float shinerOffset = 20;
    LocalizedString xpLevelString;
    Runtime::Ref<Runtime::Text> levelTMPRO;
    Runtime::Ref<Runtime::Text> xpTMPRO;
    RectRef yellowBarTransform;
    Runtime::Ref<Runtime::Image> yellowBar;
    Runtime::Ref<Runtime::CanvasGroup> greenBarBG;
    RectRef shinerImageTransform;
    Runtime::Ref<Runtime::CanvasGroup> shinerCanvasGroup;
    RectRef xpStarTransform;
    Runtime::Ref<Runtime::Image> starImage;
    Runtime::Ref<Runtime::ParticleSystem> starIconParticles;
    Runtime::Ref<Runtime::ParticleSystem> shinerParticles;
    // Raised as each sequence begins.
    Runtime::Event<> OnExperienceEarned;
    Runtime::Event<> OnLevelUp;
    // Where the level-up announcement's style comes from; unset, the remote variable "experiences.levelup".
    std::function<AnnouncementStyle()> levelUpStyleSource;

    // What the tray believes, in figures of the current level.
    std::int64_t currentLevel = 1;
    std::int64_t currentXPAmount = 0;
    std::int64_t currentMaxXPAmount = 0;
    float initialShinePosition = 0;
    bool isTrayOpen = false;

    void SetLevelText(std::int64_t level);
    // `xp` of `max`, both measured from the level's start.
    void SetXP(std::int64_t xp, std::int64_t max);
    // currentXP / maximumXP held to 0..1; 0 without a maximum.
    static float CalculateFillAmount(std::int64_t currentXP, std::int64_t maximumXP);

    Runtime::Task<> ShowXPTray();
    Runtime::Task<> HideXPTray();
    void ShowTray() { ShowXPTray().Forget(); }
    void HideTray() { HideXPTray().Forget(); }
    Runtime::Task<> AnimateXPAsync(std::int64_t newNumber, std::int64_t newMaxXP);
    Runtime::Task<> AnimateXPDownAsync(std::int64_t fromNumber, std::int64_t toNumber);

    void ScaleStar(float targetScale);
    void TriggerStarScaleAndParticles();
    void EnableStarParticles();
    void DisableStarParticles();
    void AddXPTestButton();

    // The sequences, as the bus runs them.
    Runtime::Task<> OnExperienceEarnedEvent(NotificationPtr notification);
    Runtime::Task<> OnLevelUpEvent(NotificationPtr notification);

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    enum class Direction { Up, Down };

    void FillXPBar(float fill);
    void FadeInShiner();
    void FadeOutShiner();
    Runtime::Task<> FadeOutShinerAsync();
    void Flash(double holdSeconds);
    Runtime::Task<> ResetBarAsync();
    // Counts the text and the bar from `start` to `end` against `max`, one step a frame; with a token,
    // stops where it is once the token is cancelled.
    Runtime::Task<> Count(std::int64_t start, std::int64_t end, std::int64_t max, double duration,
                          Runtime::CancellationToken token);
    Runtime::Task<> AnimateXPTask(std::int64_t start, std::int64_t end, std::int64_t max, Direction direction,
                                  Runtime::CancellationToken token);
    Runtime::Task<> Slide(float toY, bool opens);
    void StopAnimation();
    void OnAnnouncementSkipped(const NotificationPtr& notification);
    AnnouncementStyle LevelUpStyle() const;
    // Where the current level starts on the experience counter (0 without statistics).
    std::int64_t LevelStart() const;

    std::shared_ptr<IStatistics> statistics;
    Runtime::CancellationTokenSource _xpAnimationCancellationTokenSource;
    Runtime::CancellationTokenSource _levelUpAnimationCancellationTokenSource;
    Runtime::Subscription _localeChanged;
    Runtime::Tween _slide;
    Runtime::Tween _barReset;
    Runtime::Tween _shine;
    Runtime::Tween _flash;
    Runtime::Tween _starPulse;
    std::string _levelText;
    std::string _xpText;
    bool _registered = false;
};

}  // namespace Tarnwick::Spades
