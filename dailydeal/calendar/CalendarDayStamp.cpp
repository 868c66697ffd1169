/*
 * Flies an earned stamp onto its calendar day and then on to the trophy bar, where the month's
 * stamp count is written. Start takes the day, the stamp type and the two views from the context
 * and sets _ready, without which StartStampAnimation does nothing. From there each finished
 * sequence calls the next step: OnLandedOnDay, then OnReachedTrophyBar. Views and transforms are
 * fetched from their references again at each step, and a missing optional one only skips its own
 * effect.
 */
#include "dailydeal/calendar/CalendarDayStamp.h"

#include <exception>
#include <string>

#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/calendar/CalendarDayView.h"
#include "dailydeal/trophies/TrophiesView.h"
#include "foundation/core/GameSystems.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "ui/audio/AudioSystem.h"

namespace Tarnwick::Spades {

namespace {

// The context holds references behind a shared pointer. A missing key, another type or a null
// pointer all give an empty reference, which callers test through Get.
template <class T>
Runtime::Ref<T> RefFrom(const Context& context, const char* key) {
    std::shared_ptr<Runtime::Ref<T>> held;
    const Value* value = context.Find(key);
    if (!value || !value->TryCast(held) || !held) return {};
    return *held;
}

}  // namespace

Runtime::Task<> CalendarDayStamp::Start() {
    dailyDealService = GameSystems::TryGet<IDailyDealService>();
    if (Runtime::CanvasGroup* group = announcementStampCanvasGroup.Get())
        Runtime::Tweens::Fade(*group, 1.0f, FadeSeconds).SetEase(Runtime::Ease::Linear);

    const ContextPtr context = contextSetter ? contextSetter->context : nullptr;
    if (!context) co_return;
    std::int32_t type = -1;
    std::shared_ptr<CalendarView::DayRuntimeData> day;
    const Value* typeValue = context->Find(StampTypeKey);
    const Value* dayValue = context->Find(DayRuntimeDataKey);
    if (!typeValue || !typeValue->TryConvert(type) || !dayValue || !dayValue->TryCast(day) || !day) co_return;
    // The number is compared with the known stamp types before it is cast, so stampType holds no
    // other value.
    if (type != static_cast<std::int32_t>(StampType::Regular) && type != static_cast<std::int32_t>(StampType::Jeweled))
        co_return;
    // Both keys must be present, but a value that does not unpack only leaves its reference empty,
    // and the stamp then flies without that view.
    if (!context->Contains(CalendarViewKey) || !context->Contains(TrophiesViewKey)) co_return;
    calendarView = RefFrom<CalendarView>(*context, CalendarViewKey);
    trophiesView = RefFrom<TrophiesView>(*context, TrophiesViewKey);
    stampType = static_cast<StampType>(type);
    dayData = *day;
    // Set last, after every early return, so the animation cannot start on half-read data.
    _ready = true;

    // The count is shown when the stamp reaches the bar: whatever has been read by then.
    ReadStampCount(dayData.date).Forget();
    if (Runtime::Image* image = announcementStampImage.Get())
        if (CalendarView* calendar = calendarView.Get())
            if (auto sprite = calendar->GetStampSprite(stampType)) image->SetSprite(std::move(sprite));
    // The day stays selected until OnReachedTrophyBar deselects it.
    if (CalendarDayView* view = dayData.dayView.Get()) view->SetDayAsSelected();
}

// Start does not wait for this. If the stamp reaches the bar before the answer, currentStampCount
// still has its earlier value there.
Runtime::Task<> CalendarDayStamp::ReadStampCount(Runtime::DateTime day) {
    if (!dailyDealService) co_return;
    // The service is asked by month, through its first day: 17 March becomes 1 March, 00:00 local
    // time.
    const Runtime::DateTime first(day.Year(), day.Month(), 1, 0, 0, 0, Runtime::DateTimeKind::Local);
    auto read = dailyDealService->GetCurrentStampCount(first);
    currentStampCount = co_await read;
}

// The day cell and the trophy icon need not share the stamp's parent, so their world positions are
// converted to that parent's space before the stamp is moved. A stamp without a parent uses world
// x and y as they are.
Runtime::Vector2 CalendarDayStamp::InStampSpace(const Runtime::RectTransform& target) const {
    const Runtime::RectTransform* stamp = announcementStampTransform.Get();
    const Runtime::RectTransform* parent = stamp ? stamp->Parent() : nullptr;
    const Runtime::Vector3 world = target.Position();
    if (!parent) return {world.x, world.y};
    const Runtime::Vector3 local = parent->InverseTransformPoint(world);
    return {local.x, local.y};
}

void CalendarDayStamp::StartStampAnimation() {
    Runtime::RectTransform* stamp = announcementStampTransform.Get();
    Runtime::RectTransform* cell = dayData.dayTransform.Get();
    if (!_ready || !stamp || !cell) return;
    const Runtime::Vector2 target = InStampSpace(*cell);
    if (CalendarDayView* view = dayData.dayView.Get()) view->ScaleDownText();
    if (Runtime::RectTransform* sparkles = smallSparklesTransform.Get()) sparkles->SetAnchoredPosition(target);
    Runtime::Sequence drop = Runtime::Tweens::MakeSequence();
    drop.Append(Runtime::Tweens::AnchorPos(*stamp, target, FlightSeconds).SetEase(Runtime::Ease::InBack));
    // Joined, not appended, so the stamp reaches its landing scale at the moment it reaches the
    // day.
    drop.Join(Runtime::Tweens::Scale(*stamp, LandingScale, FlightSeconds).SetEase(Runtime::Ease::InBack));
    drop.SetTarget(stamp->GetGameObject());
    drop.OnComplete([this] { OnLandedOnDay(); });
}

void CalendarDayStamp::OnLandedOnDay() {
    Runtime::Image* image = announcementStampImage.Get();
    if (CalendarDayView* view = dayData.dayView.Get()) {
        view->StampDay(image ? image->GetSprite() : nullptr, stampType);
        _stampedDay = true;
    }
    if (Runtime::ParticleSystem* sparks = sparkburst.Get()) sparks->Play();
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlaySFX(audio->gameAudioDB.bidMet, false);

    Runtime::RectTransform* stamp = announcementStampTransform.Get();
    TrophiesView* trophies = trophiesView.Get();
    Runtime::RectTransform* icon = trophies ? trophies->StampIconTransform() : nullptr;
    if (!stamp) return;
    Runtime::Sequence onward = Runtime::Tweens::MakeSequence();
    onward.AppendInterval(RestOnDaySeconds);
    onward.AppendCallback([this] {
        if (Runtime::ParticleSystem* sparks = sparkburst.Get()) sparks->Stop();
    });
    // The icon's position is taken on landing. Without an icon the sequence is only the rest on
    // the day, and OnReachedTrophyBar still runs to fade the stamp and deselect the day.
    if (icon)
        onward.Append(
            Runtime::Tweens::AnchorPos(*stamp, InStampSpace(*icon), FlightSeconds).SetEase(Runtime::Ease::InBack));
    onward.SetTarget(stamp->GetGameObject());
    onward.OnComplete([this] { OnReachedTrophyBar(); });
}

void CalendarDayStamp::OnReachedTrophyBar() {
    if (TrophiesView* trophies = trophiesView.Get()) {
        trophies->SetStampAmountText(currentStampCount, dayData.date);
        trophies->PulstateStampIcon();
    }
    if (Runtime::CanvasGroup* group = announcementStampCanvasGroup.Get())
        Runtime::Tweens::Fade(*group, 0.0f, FadeSeconds).SetEase(Runtime::Ease::Linear);
    if (Runtime::CanvasGroup* glow = glowCanvasGroup.Get())
        Runtime::Tweens::Fade(*glow, 0.0f, FadeSeconds).SetEase(Runtime::Ease::Linear);
    if (CalendarDayView* view = dayData.dayView.Get()) view->SetDayAsDeselected();
}

}  // namespace Tarnwick::Spades
