/*
 * Shows one month's stamp count as a bar with its trophies, and plays the announcements of
 * trophies that are owed. SetupTrophyMonth starts the read of the month's count, and ApplyMonth
 * then writes the texts, the fill, the pictures and the trophies' places from it.
 * AddStampToTrophyProgress waits for that read, raises the count and animates the bar, after which
 * the grants the service lists as unannounced go through AnnounceGrants one by one. The coroutines
 * share setupGeneration, shownMonth, stampPending and monthApplied, which tell them after a wait
 * what still applies to the bar.
 */
#include "dailydeal/trophies/TrophiesView.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/trophies/TrophySets.h"
#include "foundation/core/Context.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/core/Awaitables.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "table/IAnnouncementManager.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades {

namespace {

// The order matches the slots of trophyImages and trophyContainers and the results of TrophyIndex;
// all of them have to change together.
constexpr TrophyType Grades[] = {TrophyType::Bronze, TrophyType::Silver, TrophyType::Gold};
constexpr Runtime::PunchOptions Punch{5, 1};
constexpr float PunchSize = 0.15f;
constexpr double PunchSeconds = 0.5;
constexpr double ShineFadeSeconds = 0.2;
constexpr double FillSeconds = 0.2;
constexpr int AfterPulseMilliseconds = 500;

// Drops the day and the time: 17 March 14:30 becomes 1 March 00:00, of local kind.
Runtime::DateTime FirstOfMonth(Runtime::DateTime date) {
    return Runtime::DateTime(date.Year(), date.Month(), 1, 0, 0, 0, Runtime::DateTimeKind::Local);
}

bool SameMonth(Runtime::DateTime a, Runtime::DateTime b) { return a.Year() == b.Year() && a.Month() == b.Month(); }

void LogError(const std::string& text) {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->LogError(text, "TrophiesView");
    else
        Runtime::PlatformLog::Error(text);
}

// Guards the cast to TrophyType in AnnounceGrants: a stored grade of 0 or 4 is skipped there.
bool IsGrade(std::int32_t grade) { return grade >= 1 && grade <= 3; }

}  // namespace

// The services are fetched first because ReadTrophyCount asks calendarService. The fill is set to
// 0 before PlaceShiner, which derives the shine's place from it.
void TrophiesView::Awake() {
    GameSystems::TryGet(dailyDealService);
    GameSystems::TryGet(calendarService);
    ReadTrophyCount();
    if (auto* texts = LocalizationManager::Instance())
        texts->OnLanguageChanged().Subscribe(*this, [this] { WriteTitle(); });
    WriteTitle();
    if (auto* shiner = shinerCanvasGroup.Get()) shiner->SetAlpha(0);
    if (auto* bar = trophyProgressImage.Get()) bar->SetFillAmount(0);
    PlaceShiner();
}

// Makes the generation held by a waiting ApplyWhenRead stale, so its count is not applied.
void TrophiesView::OnDestroy() { ++setupGeneration; }

// Falls back to three trophies without a calendar service. Under any other rule the bronze and
// silver containers are hidden and gold stands alone. SetupTrophyMonth calls this again, so a
// changed setting shows with the next month laid out.
void TrophiesView::ReadTrophyCount() {
    trophiesAmount = calendarService ? calendarService->GetTrophyCountPerMonth() : TrophyRule::ThreeTrophies;
    const bool three = trophiesAmount == TrophyRule::ThreeTrophies;
    for (int i = 0; i < 2; ++i)
        if (auto* container = trophyContainers[static_cast<std::size_t>(i)].Get()) container->SetActive(three);
    if (auto* gold = trophyContainers[2].Get()) gold->SetActive(true);
}

TrophyRule TrophiesView::Rule() const { return TrophyRule{trophiesAmount, unlockBronzeLevel, unlockSilverLevel}; }

// Gives the slot in the arrays ordered bronze, silver, gold, or -1 for a type without one, which a
// caller must check before indexing.
int TrophiesView::TrophyIndex(TrophyType trophyType) {
    switch (trophyType) {
        case TrophyType::Bronze:
            return 0;
        case TrophyType::Silver:
            return 1;
        case TrophyType::Gold:
            return 2;
        case TrophyType::None:
            break;
    }
    return -1;
}

void TrophiesView::WriteTitle() {
    if (auto* title = trophiesTitleText.Get()) title->SetText(LocalizationManager::Localize(TitleKey));
}

// ---- the month ----

Runtime::Task<> TrophiesView::SetupTrophyMonth(Runtime::DateTime targetDate, bool triggerStampAnimation) {
    // Only the newest setup is applied: a count read for a month paged away from arrives to nothing.
    const std::uint64_t generation = ++setupGeneration;
    const Runtime::DateTime month = FirstOfMonth(targetDate);
    shownMonth = month;
    stampPending = triggerStampAnimation;
    ReadTrophyCount();
    // The length is known before the count is read, for example 29 for February 2024.
    maxStampsAmount = DailyDealCalendar::DaysInMonth(month.Year(), month.Month());
    currentTrophySprite = TrophySets::MonthPicture(trophyDisplayData, month.Month());
    // Without the service there is nothing to wait for: the month is laid out at once with no
    // stamps.
    if (!dailyDealService) {
        ApplyMonth(month, 0);
        return Runtime::CompletedTask();
    }
    // Until the count arrives the bar may still show the former month, so AnnounceGrants must not
    // pulse a trophy on it.
    monthApplied = false;
    Runtime::Task<std::int32_t> read = dailyDealService->GetCurrentStampCount(month);
    Runtime::Task<> setup = ApplyWhenRead(std::move(read), generation, month, triggerStampAnimation);
    // Kept so that AddStampToTrophyProgress can wait for this setup even though the caller did
    // not.
    currentSetup = setup;
    return setup;
}

Runtime::Task<> TrophiesView::ApplyWhenRead(Runtime::Task<std::int32_t> read, std::uint64_t generation,
                                            Runtime::DateTime month, bool triggerStampAnimation) {
    // Stays 0 when the read throws, so the month is still laid out, as an empty one.
    std::int32_t count = 0;
    try {
        count = co_await read;
    } catch (const std::exception& error) {
        LogError(std::string("The stamp count of the shown month could not be read: ") + error.what());
    }
    // If April is set up while March is being read, March holds generation 1 and the member is
    // already 2, so March's count is dropped here.
    if (generation != setupGeneration) co_return;
    // The stamp the calendar is about to land is added by AddStampToTrophyProgress.
    if (count != 0 && triggerStampAnimation) --count;
    // With 12 stamps read and one about to land, 11 is shown now and adding 1 later brings back
    // 12. A count of 0 is left alone, so it never becomes -1.
    ApplyMonth(month, count);
}

// The order matters: the count is stored before LayOutTrophies compares levels with it, and the
// fill is set before PlaceShiner reads it. monthApplied comes last, once the bar really shows the
// month.
void TrophiesView::ApplyMonth(Runtime::DateTime month, std::int32_t stampCount) {
    currentStampCount = std::max(stampCount, 0);
    if (auto* end = endOfMonthText.Get()) end->SetText(std::to_string(maxStampsAmount));
    SetStampAmountText(currentStampCount, month);
    if (auto* bar = trophyProgressImage.Get())
        bar->SetFillAmount(CalculateFillAmount(currentStampCount, maxStampsAmount));
    const TrophyRule rule = Rule();
    for (int i = 0; i < 3; ++i) {
        auto* image = trophyImages[static_cast<std::size_t>(i)].Get();
        if (image) image->SetSprite(TrophySets::MonthPicture(TrophySets::SetOf(Grades[i], rule), month.Month()));
    }
    LayOutTrophies();
    PlaceShiner();
    monthApplied = true;
}

// Depends on currentStampCount and maxStampsAmount being up to date. Without a bar the width
// counts as 0, which puts the trophies at x 0.
void TrophiesView::LayOutTrophies() {
    const TrophyRule rule = Rule();
    const auto* bar = trophyProgressImageTransform.Get();
    const float width = bar ? bar->GetRect().width : 0;
    for (int i = 0; i < 3; ++i) {
        const TrophyType grade = Grades[i];
        const std::int32_t level = rule.LevelOf(grade, maxStampsAmount);
        if (auto* container = trophyContainers[static_cast<std::size_t>(i)].Get(); container && maxStampsAmount > 0) {
            auto& place = container->GetTransform();
            // A level beyond the month's days is held at the bar's right end.
            const float fraction =
                std::clamp(static_cast<float>(level) / static_cast<float>(maxStampsAmount), 0.0f, 1.0f);
            // Measured from the bar's middle: on a bar 600 wide in a 30-day month, level 10 lies
            // at -300 + 600 * 10 / 30 = -100. The template's y is kept.
            place.SetAnchoredPosition({-width / 2 + width * fraction, place.AnchoredPosition().y});
        }
        if (auto* image = trophyImages[static_cast<std::size_t>(i)].Get())
            image->SetColor(maxStampsAmount > 0 && currentStampCount >= level ? reachedTint : unreachedTint);
    }
}

// The new generation keeps a count still being read from refilling the emptied bar. The texts and
// shownMonth stay as they are until the next setup.
void TrophiesView::ResetTrophyBar() {
    ++setupGeneration;
    monthApplied = false;
    if (auto* bar = trophyProgressImage.Get()) bar->SetFillAmount(0);
    PlaceShiner();
}

// Also resets maxStampsAmount to the length of the given month, so later fills and levels are
// reckoned with that month.
void TrophiesView::SetStampAmountText(std::int32_t currentAmount, Runtime::DateTime targetDate) {
    maxStampsAmount = DailyDealCalendar::DaysInMonth(targetDate.Year(), targetDate.Month());
    if (auto* text = stampAmountText.Get())
        text->SetText(LocalizationManager::Format("{0} / {1}", {currentAmount, maxStampsAmount}));
}

void TrophiesView::PulstateStampIcon() {
    if (auto* particles = stampParticles.Get()) particles->Play();
    if (auto* icon = stampIconTransform.Get()) {
        // An earlier punch may still have the icon enlarged; starting from scale 1 keeps punches
        // from building on each other.
        icon->SetLocalScale({1, 1, 1});
        Runtime::Tweens::PunchScale(*icon, {PunchSize, PunchSize, PunchSize}, PunchSeconds, Punch);
    }
}

// Writes a number over the localized title in the same text; the next language change puts the
// title back through WriteTitle.
void TrophiesView::SetupTrophiesTitle(std::int32_t targetTrophies) {
    if (auto* title = trophiesTitleText.Get()) title->SetText(std::to_string(targetTrophies));
}

void TrophiesView::SetDateText(const std::string& targetDate) {
    if (auto* text = dateText.Get()) text->SetText(targetDate);
}

// ---- a stamp landed ----

Runtime::Task<> TrophiesView::AddStampToTrophyProgress(std::int32_t stampAmount) {
    // The month's count must be in before a stamp is added to it.
    if (currentSetup.IsValid() && !currentSetup.IsCompleted()) {
        // A copy is awaited because another SetupTrophyMonth may replace currentSetup during the
        // wait.
        Runtime::Task<> setup = currentSetup;
        co_await setup;
    }
    // Cleared before the animation, so from here on PlayPendingTrophies no longer holds back the
    // shown month's grants.
    stampPending = false;
    currentStampCount += stampAmount;
    auto fill = FillStampsBar();
    co_await fill;
}

// Runs strictly in turn: new count text, shine in, bar growth, shine out, trophies, announcements.
// A missing shine or bar only skips its own step. The target is fixed before the first wait: 13
// stamps of 30 days give about 0.43.
Runtime::Task<> TrophiesView::FillStampsBar() {
    const float target = CalculateFillAmount(currentStampCount, maxStampsAmount);
    SetStampAmountText(currentStampCount, shownMonth);
    if (auto* shiner = shinerCanvasGroup.Get()) {
        auto show = Runtime::Tweens::Fade(*shiner, 1, ShineFadeSeconds);
        co_await show;
    }
    if (auto* bar = trophyProgressImage.Get()) {
        auto grow = Runtime::Tweens::FillAmount(*bar, target, FillSeconds);
        // The shine has to be moved on every update to stay on the growing edge.
        grow.OnUpdate([this] { PlaceShiner(); });
        co_await grow;
        // Settles the bar on the exact target whatever the last update left, then puts the shine
        // on that edge.
        bar->SetFillAmount(target);
        PlaceShiner();
    }
    if (auto* shiner = shinerCanvasGroup.Get()) {
        auto hide = Runtime::Tweens::Fade(*shiner, 0, ShineFadeSeconds);
        co_await hide;
    }
    // Done after the growth, so a trophy loses its grey only once the bar has reached it.
    LayOutTrophies();
    auto check = CheckTrophyUnlock();
    co_await check;
}

Runtime::Task<> TrophiesView::CheckTrophyUnlock() {
    if (!dailyDealService) co_return;
    // The service granted them as the stamp was added; the bar announces those of the shown month.
    std::vector<IDailyDealService::TrophyGrant> owed;
    // Grants of other months are left with the service, where PlayPendingTrophies can pick them
    // up.
    for (const auto& grant : dailyDealService->GetUnannouncedTrophies())
        if (SameMonth(grant.month, shownMonth)) owed.push_back(grant);
    auto announce = AnnounceGrants(std::move(owed), true);
    co_await announce;
}

// Announces without a pulse, since these grants may belong to months the bar does not show.
Runtime::Task<> TrophiesView::PlayPendingTrophies() {
    if (!dailyDealService) co_return;
    std::vector<IDailyDealService::TrophyGrant> owed;
    for (const auto& grant : dailyDealService->GetUnannouncedTrophies()) {
        // The trophies of a stamp still to land are announced when it lands.
        if (stampPending && SameMonth(grant.month, shownMonth)) continue;
        owed.push_back(grant);
    }
    auto announce = AnnounceGrants(std::move(owed), false);
    co_await announce;
}

Runtime::Task<> TrophiesView::AnnounceGrants(std::vector<IDailyDealService::TrophyGrant> grants, bool pulse) {
    for (const auto& grant : grants) {
        if (!IsGrade(grant.grade)) continue;
        if (std::find(announcing.begin(), announcing.end(), grant) != announcing.end()) continue;
        // Entered before the first wait, so that a call running meanwhile finds the grant here and
        // skips it.
        announcing.push_back(grant);
        const auto type = static_cast<TrophyType>(grant.grade);
        // Worked out anew for each grant, as the calendar may have been paged during the previous
        // announcement.
        const bool shown = SameMonth(grant.month, shownMonth) && monthApplied;
        const auto sprite = TrophySets::MonthPicture(trophyDisplayData, grant.month.Month());
        auto play = AnnounceOne(type, sprite, pulse && shown);
        co_await play;
        announcing.erase(std::remove(announcing.begin(), announcing.end(), grant), announcing.end());
        // Marked only after the announcement has played, so one that is cut short is not recorded
        // as seen.
        if (dailyDealService) dailyDealService->MarkTrophyAnnounced(grant.month, grant.grade);
    }
}

Runtime::Task<> TrophiesView::AnnounceOne(TrophyType trophyType, std::shared_ptr<const Runtime::Sprite> sprite,
                                          bool pulse) {
    if (pulse) {
        auto pulsate = PulsateTrophy(trophyType);
        co_await pulsate;
    }
    // Set after the pulse, right before it is used: SetupTrophyMonth writes the same field and
    // could replace the picture during the wait.
    currentTrophySprite = std::move(sprite);
    auto announcement = PlayAnnouncementAsync(trophyType);
    co_await announcement;
}

Runtime::Task<> TrophiesView::PulsateTrophy(TrophyType trophyType) {
    const int index = TrophyIndex(trophyType);
    if (index < 0) co_return;
    const std::array<Runtime::Ref<Runtime::Image>, 3> places = {bronzeTrophyImage, silverTrophyImage, goldTrophyImage};
    auto* particles = trophyParticles.Get();
    auto* place = places[static_cast<std::size_t>(index)].Get();
    if (particles && place) {
        auto& sparks = particles->GetGameObject().GetTransform();
        const Runtime::Vector3 at = place->GetGameObject().GetTransform().Position();
        const Runtime::Vector3 from = sparks.Position();
        // Only x follows the trophy; the sparks keep their own height, and z is set to 0.
        sparks.SetPosition({at.x, from.y, 0});
        particles->Play();
    }
    if (auto* image = trophyImages[static_cast<std::size_t>(index)].Get()) {
        auto& transform = image->GetGameObject().GetTransform();
        transform.SetLocalScale({1, 1, 1});
        auto punch = Runtime::Tweens::PunchScale(transform, {PunchSize, PunchSize, PunchSize}, PunchSeconds, Punch);
        co_await punch;
    }
    // Leaves the pulse half a second to be seen before the announcement, and runs even when there
    // is no image to punch.
    auto pause = Runtime::Delay(AfterPulseMilliseconds);
    co_await pause;
}

Runtime::Task<> TrophiesView::PlayAnnouncementAsync(TrophyType trophyType) {
    auto context = MakeContext();
    context->Set("trophyMonth", currentTrophySprite);
    context->Set("trophyType", trophyType);
    // Awaited to its end, which is what makes several grants play one after another.
    auto play = IAnnouncementManager::Instance()->PlayAnnouncement(AnnouncementName, 0, -1,
                                                                   AnnouncementStyle::DelayNoSkip, context);
    co_await play;
}

// ---- the shine ----

float TrophiesView::CalculateFillEdgePosition(const Runtime::Image& filledImage) const {
    const auto& transform = filledImage.GetGameObject().GetTransform();
    const float width = transform.GetRect().width;
    // The edge is measured from the pivot: with width 600, pivot 0.5 and fill 0.75 it is 450 - 300
    // = 150.
    return width * filledImage.FillAmount() - width * transform.Pivot().x;
}

// Uses the bar's own coordinates as the shine's local x, so the shine's parent must have its
// origin at the bar's pivot. Must be called after each change of the fill.
void TrophiesView::PlaceShiner() {
    auto* shiner = shinerImageTransform.Get();
    auto* bar = trophyProgressImage.Get();
    if (!shiner || !bar) return;
    Runtime::Vector3 position = shiner->LocalPosition();
    position.x = CalculateFillEdgePosition(*bar);
    shiner->SetLocalPosition(position);
}

}  // namespace Tarnwick::Spades
