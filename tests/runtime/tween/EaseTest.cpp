/*
 * Checks the easing formulas, the keyed AnimationCurve, and a tween that uses a curve as its ease.
 * The first tests call Easing::Evaluate and AnimationCurve::Evaluate directly with hand-worked
 * values. The last one runs tweens through the frame loop of TweenFixture, where four frames make
 * half a second. LogCapture counts errors from the moment it is created, so it has to exist before
 * the step whose error is expected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "runtime/core/LogCapture.h"
#include "runtime/tween/AnimationCurve.h"
#include "runtime/tween/Ease.h"
#include "tween/TweenTestSupport.h"

namespace {

using namespace Runtime;

// `half` is the expected result at progress 0.5 with default parameters. It may lie outside 0 to
// 1: InBack gives 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0877.
struct EaseCase {
    Ease ease;
    float half;
};

// The value at 0.5 of each ease, worked out by hand from its formula.
const EaseCase easeCases[] = {
    {Ease::Linear, 0.5f},         {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},      {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},      {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},     {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},     {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},      {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},      {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f},
};

// The ends are compared exactly and only the middle has a tolerance, so an ease that merely comes
// close to 1 at the end fails.
TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndPassesItsHalfwayValue) {
    for (const EaseCase& c : easeCases) {
        SCOPED_TRACE(std::string(Easing::Name(c.ease)));
        EXPECT_EQ(Easing::Evaluate(c.ease, 0), 0.0f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.half, 1e-5f);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1), 1.0f);
        // Out of range progress is held at the ends.
        EXPECT_EQ(Easing::Evaluate(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.5f), 1.0f);
    }
}

TEST(EaseTest, BackOvershootAndElasticAmplitudeAndPeriodChangeTheCurve) {
    // No overshoot: OutBack becomes a plain cubic.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 0), 0.875f, 1e-6f);
    // At 0.5 OutBack equals 0.875 + 0.125 * overshoot: 1.25 for 3, against about 1.088 for the
    // default.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.5f, 3), Easing::Evaluate(Ease::OutBack, 0.5f));
    // A larger amplitude swings further; another period swings elsewhere.
    EXPECT_GT(std::fabs(Easing::Evaluate(Ease::OutElastic, 0.1f, 2) - 1),
              std::fabs(Easing::Evaluate(Ease::OutElastic, 0.1f) - 1));
    // The amplitude is kept at 1 here, so only the period can make the difference.
    EXPECT_NE(Easing::Evaluate(Ease::OutElastic, 0.3f, 1, 0.5f), Easing::Evaluate(Ease::OutElastic, 0.3f));
}

TEST(AnimationCurveTest, HermiteBetweenKeysHeldOutsideAndSorted) {
    // Added out of order; the flat tangents make a smooth step.
    AnimationCurve smooth{{1, 1, 0, 0}, {0, 0, 0, 0}};
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);
    // With flat tangents the curve is 3u² - 2u³, which at 0.25 is 0.1875 - 0.03125.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_EQ(smooth.Evaluate(-1), 0.0f);
    EXPECT_EQ(smooth.Evaluate(2), 1.0f);

    // A steep start: h10 * span * outTangent + h01 at u = 0.5 is 0.125 * 2 + 0.5.
    AnimationCurve steep{{0, 0, 0, 2}, {1, 1, 0, 0}};
    EXPECT_NEAR(steep.Evaluate(0.5f), 0.75f, 1e-6f);

    // Three keys: each segment has its own span.
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    // A key holds time, value, incoming tangent and outgoing tangent. The new key adds a second
    // segment and must leave the first one as it was.
    line.AddKey({4, 0, -2, -2});
    // Halfway through a span of 2 with slope 2. Tangents have to be scaled by the span, or the
    // line would bend.
    EXPECT_NEAR(line.Evaluate(1), 2, 1e-5f);
    EXPECT_NEAR(line.Evaluate(2), 4, 1e-5f);
    EXPECT_EQ(line.KeyCount(), 3u);
}

TEST(AnimationCurveTest, EmptyCurveIsLoggedOnceAndEvaluatesAsLinearAndBadKeysAreLeftOut) {
    RuntimeTest::LogCapture log;
    AnimationCurve empty({}, "fade-in");
    // An empty curve returns the progress itself. Two evaluations give one error, so a curve used
    // every frame does not flood the log.
    EXPECT_EQ(empty.Evaluate(0.3f), 0.3f);
    EXPECT_EQ(empty.Evaluate(0.7f), 0.7f);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.AnyErrorContains("fade-in"));

    AnimationCurve curve;
    // NaN has no place in an order by time, so the key is dropped with an error. The count of 2
    // includes the error from the empty curve above.
    curve.AddKey({std::nanf(""), 1, 0, 0});
    EXPECT_EQ(curve.KeyCount(), 0u);
    EXPECT_EQ(log.ErrorCount(), 2);
}

class CurveEaseTest : public TweenTest::TweenFixture {};

TEST_F(CurveEaseTest, TweenEasedByACurveFollowsItAndAnEmptyCurveGoesLinearly) {
    TweenTest::Value a;
    TweenTest::Value b;
    // Up to 0.8 by half time, then the rest.
    auto curve = std::make_shared<AnimationCurve>(AnimationCurve{{0, 0, 1.6f, 1.6f}, {0.5f, 0.8f, 1.6f, 0.4f},
                                                                 {1, 1, 0.4f, 0.4f}});
    // The curve passes 0.8 at half time, so a move to 10 stands at 8 there, while the tween with
    // the empty curve stands at 5.
    a.To(10, 1).SetEase(curve);
    RuntimeTest::LogCapture log;
    b.To(10, 1).SetEase(std::make_shared<AnimationCurve>());
    Frames(4);
    EXPECT_NEAR(a.x, 8, 1e-4f);
    EXPECT_NEAR(b.x, 5, 1e-4f);
    // Four frames of easing still leave a single error.
    EXPECT_EQ(log.ErrorCount(), 1);
    Frames(4);
    EXPECT_FLOAT_EQ(a.x, 10);
    EXPECT_FLOAT_EQ(b.x, 10);
}

}  // namespace
