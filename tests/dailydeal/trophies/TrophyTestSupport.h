#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dailydeal/IDailyDealService.h"
#include "foundation/core/Context.h"
#include "runtime/core/Task.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/input/Input.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/DateTime.h"
#include "table/IAnnouncementManager.h"
#include "tests/dailydeal/screens/DailyDealScreenWorld.h"

namespace TrophyTests {

// The announcements played, in order; each is over at once, or, with `hold`, when the test releases it.
class RecordingAnnouncements final : public Tarnwick::Spades::IAnnouncementManager {
public:
    struct Played {
        std::string name;
        Tarnwick::ContextPtr context;
        Tarnwick::Spades::AnnouncementStyle style;
    };

    Runtime::Task<> PlayAnnouncement(std::string name, std::int32_t, std::int32_t,
                                     Tarnwick::Spades::AnnouncementStyle style, Tarnwick::ContextPtr context) override {
        played.push_back({std::move(name), std::move(context), style});
        return hold ? release.GetTask() : Runtime::CompletedTask();
    }

    std::vector<Played> played;
    bool hold = false;
    Runtime::TaskCompletionSource<> release;
};

// Installs the recorder as the table's announcement manager for the test's length.
struct ScopedAnnouncements {
    ScopedAnnouncements() { Tarnwick::Spades::IAnnouncementManager::SetInstance(recorder); }
    ~ScopedAnnouncements() { Tarnwick::Spades::IAnnouncementManager::SetInstance(nullptr); }
    ScopedAnnouncements(const ScopedAnnouncements&) = delete;
    ScopedAnnouncements& operator=(const ScopedAnnouncements&) = delete;

    std::shared_ptr<RecordingAnnouncements> recorder = std::make_shared<RecordingAnnouncements>();
};

// A daily-deal service whose stamp counts arrive when the test answers them, in any order.
class HeldCounts final : public Tarnwick::IDailyDealService {
public:
    struct Read {
        Runtime::DateTime month;
        Runtime::TaskCompletionSource<std::int32_t> answer;
    };

    Runtime::Task<std::int32_t> GetCurrentStampCount(Runtime::DateTime month) override {
        reads.push_back({month, {}});
        return reads.back().answer.GetTask();
    }
    bool IsActive() override { return false; }

    std::vector<Read> reads;
};

inline Runtime::Vector2 CentreOf(const Runtime::GameObject& object) {
    const auto c = object.GetTransform().WorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// A press and a release at the object's centre, a frame each.
inline void Tap(DailyDealScreens::DailyDealScreenWorld& world, const Runtime::GameObject& object) {
    const Runtime::Vector2 at = CentreOf(object);
    Runtime::Input::Queue(Runtime::InputEvent::Down(at));
    world.loop.RunFrames(1);
    Runtime::Input::Queue(Runtime::InputEvent::Up(at));
    world.loop.RunFrames(1);
}

// Sets a month's stored stamp count, as if its other days had been won.
inline void SetCount(DailyDealScreens::DailyDealScreenWorld& world, Runtime::DateTime month, std::int32_t count) {
    auto saved = world.stamps->Save(Tarnwick::DailyDealCalendar::StampKey(month), count);
    ASSERT_TRUE(world.RunUntilReal([&saved] { return saved.IsCompleted(); }));
}

}  // namespace TrophyTests
