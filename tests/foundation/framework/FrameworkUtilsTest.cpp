/*
 * Pins the exact texts and failure types of small formatting helpers, and the way disposable items
 * are run by the services and views that own them. The formatting tests run tables of input and
 * expected text through one call, so a new case is one more row. The disposal tests add callbacks
 * that write to a local log or counter, then trigger disposal directly on a service or by
 * destroying a view's game object.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/framework/ADisposableService.h"
#include "foundation/framework/ADisposableView.h"
#include "foundation/framework/CurrencyUtils.h"
#include "foundation/framework/Disposable.h"
#include "foundation/framework/NumberUtils.h"
#include "foundation/framework/TimeSpanUtils.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

namespace {
using namespace Tarnwick::Dovrekant::Framework;
using Runtime::TimeSpan;

// Adds its items in the constructor, with a null between two real ones. The callbacks hold the log
// by reference, so the log must outlive the service.
class RecordingService final : public ADisposableService {
public:
    explicit RecordingService(std::vector<std::string>& log) {
        AddDisposable(Disposable::Create([&log] { log.push_back("first"); }));
        // A null item is accepted and adds nothing: the log shows only "first" and "second".
        AddDisposable(nullptr);
        AddDisposable(Disposable::Create([&log] { log.push_back("second"); }));
    }
};

TEST(DisposableTest, AServiceDisposesEveryItemInOrderEachTime) {
    std::vector<std::string> log;
    RecordingService service(log);
    service.Dispose();
    // Disposing does not empty the list, so a second call runs both callbacks again and the log
    // holds four entries. Cleanup code given to a service has to tolerate being run twice.
    service.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "first", "second"}));

    int runs = 0;
    DisposableElement element([&] { ++runs; });
    element.Dispose();
    element.Dispose();
    EXPECT_EQ(runs, 2);
    // An element made without an action can still be disposed.
    DisposableElement empty;
    EXPECT_NO_THROW(empty.Dispose());
}

TEST(NumberUtilsTest, ToNumericStringGroupsThousands) {
    EXPECT_EQ(NumberUtils::ToNumericString(std::int64_t{0}), "0");
    EXPECT_EQ(NumberUtils::ToNumericString(std::int64_t{999}), "999");
    EXPECT_EQ(NumberUtils::ToNumericString(std::int64_t{1000}), "1,000");
    EXPECT_EQ(NumberUtils::ToNumericString(std::int32_t{1234567}), "1,234,567");
    EXPECT_EQ(NumberUtils::ToNumericString(std::int64_t{-1234567}), "-1,234,567");
    // The smallest 64-bit value has no positive counterpart in its own type, so grouping cannot
    // simply negate the number first.
    EXPECT_EQ(NumberUtils::ToNumericString(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
}

TEST(NumberUtilsTest, ToShortNumberString) {
    const struct {
        std::int64_t target;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1K"},
        {1500, "1.5K"},
        {1250, "1.2K"},  // halves to the even digit
        {1750, "1.8K"},
        {999999, "1000K"},  // the suffix is chosen before rounding
        {1000000, "1M"},
        {2340000000, "2.3B"},
        {999999999999999, "1000T"},
        {1000000000000000, "1,000,000,000,000,000"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {-1500, "-1500"},
    };
    // The suffix comes from the size of the raw number, and the quotient is then rounded to one
    // decimal with a trailing ".0" dropped: 1250 / 1000 = 1.25 gives "1.2K", and 999999 / 1000 =
    // 999.999 gives "1000K", not "1M". From 10^15 upwards the grouped form is used, while the
    // negative row comes back with neither suffix nor commas.
    for (const auto& c : cases) EXPECT_EQ(NumberUtils::ToShortNumberString(c.target), c.text) << c.target;
}

TEST(NumberUtilsTest, StripStringToOnlyNumbers) {
    EXPECT_EQ(NumberUtils::StripStringToOnlyNumbers("a1b2c3"), 123);
    EXPECT_EQ(NumberUtils::StripStringToOnlyNumbers("$ 2,147,483,647"), 2147483647);
    // The minus sign is dropped like any other character that is not a digit, so the result is 7
    // and not -7.
    EXPECT_EQ(NumberUtils::StripStringToOnlyNumbers("-007"), 7);
    EXPECT_THROW(NumberUtils::StripStringToOnlyNumbers("no digits"), std::invalid_argument);
    EXPECT_THROW(NumberUtils::StripStringToOnlyNumbers(""), std::invalid_argument);
    // The digits must fit a 32-bit signed integer; this is one more than the largest.
    EXPECT_THROW(NumberUtils::StripStringToOnlyNumbers("2147483648"), std::overflow_error);
}

TEST(TimeSpanUtilsTest, ToDurationString) {
    const struct {
        TimeSpan period;
        const char* text;
    } cases[] = {
        {TimeSpan::FromMinutes(90), "1.5 hours"},
        {TimeSpan::FromMinutes(60), "1 hour"},
        {TimeSpan::FromHours(2), "2 hours"},
        {TimeSpan::FromMinutes(30), "30 minutes"},
        {TimeSpan::FromMinutes(59.7), "59.7 minutes"},
        {TimeSpan::FromMinutes(1), "1 minute"},
        {TimeSpan::FromSeconds(36), "0.6 minutes"},
        {TimeSpan::Zero, "0 minutes"},
    };
    // Hours are used from 60 minutes on, so 59.7 minutes stays in minutes and 36 seconds becomes
    // 0.6 minutes. The singular unit appears in the rows where the amount is exactly 1.
    for (const auto& c : cases) EXPECT_EQ(TimeSpanUtils::ToDurationString(c.period), c.text) << c.text;
    // In a custom format {0} is the amount and {1} the unit, and they may stand in either order.
    EXPECT_EQ(TimeSpanUtils::ToDurationString(TimeSpan::FromMinutes(90), "{1}: {0}"), "hours: 1.5");
}

TEST(CurrencyUtilsTest, GetCultureForCurrencyCode) {
    EXPECT_EQ(CurrencyUtils::GetCultureForCurrencyCode("USD"), "en-US");
    EXPECT_EQ(CurrencyUtils::GetCultureForCurrencyCode("CAD"), "en-CA");
    EXPECT_EQ(CurrencyUtils::GetCultureForCurrencyCode("EUR"), "de-AT");  // first by locale name
    EXPECT_EQ(CurrencyUtils::GetCultureForCurrencyCode("GBP"), "en-GB");
    EXPECT_EQ(CurrencyUtils::GetCultureForCurrencyCode("JPY"), "ja-JP");
    EXPECT_EQ(CurrencyUtils::GetCultureForCurrencyCode("usd"), std::nullopt);  // exact text
    EXPECT_EQ(CurrencyUtils::GetCultureForCurrencyCode("XYZ"), std::nullopt);
}

}  // namespace

namespace {
using Tarnwick::Dovrekant::Framework::ADisposableView;
using Tarnwick::Dovrekant::Framework::Disposable;

class RecordingView final : public ADisposableView {
public:
    // Passes the item on to AddDisposable, so that a test can add items from outside the class.
    void Collect(std::shared_ptr<Tarnwick::Dovrekant::Framework::IDisposable> item) { AddDisposable(std::move(item)); }
};

TEST(DisposableTest, AViewDisposesItsItemsWhenItsObjectIsDestroyed) {
    Runtime::FrameLoop loop;
    loop.Scenes().CreateScene("Test");
    auto& object = Runtime::GameObject::Create("View");
    auto& view = object.AddComponent<RecordingView>();
    // This view never gets an item, to check that destroying it with nothing to dispose does not
    // throw.
    auto& untouched = Runtime::GameObject::Create("Empty").AddComponent<RecordingView>();
    int disposed = 0;
    view.Collect(Disposable::Create([&] { ++disposed; }));
    view.Collect(nullptr);
    // Adding 1 and 10 makes the total tell which callbacks ran: 11 is one run of each, while a
    // repeated or skipped one gives another sum.
    view.Collect(Disposable::Create([&] { disposed += 10; }));

    loop.RunFrame();
    EXPECT_EQ(disposed, 0);
    Runtime::Destroy(object);
    // The items are disposed within Destroy itself, before another frame has run.
    EXPECT_EQ(disposed, 11);
    EXPECT_NO_THROW(Runtime::Destroy(untouched.GetGameObject()));
    // A later frame must not dispose the items a second time.
    loop.RunFrame();
    EXPECT_EQ(disposed, 11);
}

}  // namespace
