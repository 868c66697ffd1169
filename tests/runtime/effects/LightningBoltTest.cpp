#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/LogCapture.h"
#include "runtime/core/ManualClock.h"
#include "runtime/effects/LightningBolt.h"
#include "runtime/render/DrawList.h"
#include "runtime/ui/UiSystem.h"
#include "ui/UiTestSupport.h"

using namespace Runtime;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// A canvas on a 540 x 960 screen, 10 ms frames, and a bolt object "Bolt" at its centre.
struct BoltStage {
    BoltStage() { stage.loop.GetManualClock().SetStep(std::chrono::milliseconds(10)); }

    LightningBolt& Make(const std::string& name = "Bolt") {
        auto& object = GameObject::Create(name, &canvas.GetGameObject());
        return object.AddComponent<LightningBolt>();
    }
    void Seconds(double seconds) { stage.loop.RunFrames(static_cast<int>(std::lround(seconds * 100))); }

    UiTest::Stage stage;
    Canvas& canvas = stage.MakeCanvas();
};

// The largest distance between neighbouring points of a line.
float LongestStep(const std::vector<Vector2>& points) {
    float longest = 0;
    for (std::size_t i = 1; i < points.size(); ++i) longest = std::max(longest, Vector2::Distance(points[i - 1], points[i]));
    return longest;
}

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

}  // namespace

TEST(LightningBolt, ItsEndsAreExactAndItsStripIsOnePieceThroughTheRoughenedLine) {
    BoltStage s;
    auto& bolt = s.Make();
    bolt.SetSeed(3);
    bolt.SetGenerations(5);
    bolt.SetEndpoints({-200, -50}, {300, 120});
    const auto& points = bolt.Points();
    ASSERT_EQ(points.size(), 33u);
    EXPECT_EQ(points.front(), Vector2(-200, -50));
    EXPECT_EQ(points.back(), Vector2(300, 120));
    // Rough, but no wilder than the displacement allows: each split moves its midpoint at most 0.22 of its
    // piece sideways, so no piece grows much past its share of the length.
    const float length = Vector2::Distance(points.front(), points.back());
    EXPECT_LT(LongestStep(points), length / 32 * 2.5f);
    float away = 0;
    for (const Vector2& p : points) away = std::max(away, std::abs(p.y - (-50 + (p.x + 200) * 170 / 500)));
    EXPECT_GT(away, 3);

    s.Seconds(0.01);
    const auto commands = UiSystem::Current().GetDrawList().CommandsOf("Bolt");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0]->kind, "LightningBolt");
    // The glow first, under the core, and wider.
    const DrawList& list = UiSystem::Current().GetDrawList();
    EXPECT_GT(list.Bounds(*commands[0]).height, list.Bounds(*commands[1]).height);

    // The core strip: a pair of vertices per point, centred on it, and each piece joined to the next by the
    // pair they share.
    const UiMesh& mesh = bolt.Mesh();
    ASSERT_EQ(mesh.Batches().size(), 2u);
    EXPECT_TRUE(mesh.Batches()[0].tintAlphaOnly);
    const UiMeshBatch& core = mesh.Batches()[1];
    ASSERT_EQ(core.vertices.size(), points.size() * 2);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 mid = (core.vertices[2 * i].position + core.vertices[2 * i + 1].position) * 0.5f;
        EXPECT_NEAR(mid.x, points[i].x, 1e-3);
        EXPECT_NEAR(mid.y, points[i].y, 1e-3);
    }
    ASSERT_EQ(core.indices.size(), (points.size() - 1) * 6);
    for (std::size_t q = 0; q + 1 < points.size(); ++q)
        for (std::size_t k = 0; k < 6; ++k) {
            EXPECT_GE(core.indices[q * 6 + k], 2 * q);
            EXPECT_LE(core.indices[q * 6 + k], 2 * q + 3);
        }
    // Thinner toward its end.
    const float start = Vector2::Distance(core.vertices[0].position, core.vertices[1].position);
    const float end = Vector2::Distance(core.vertices[64].position, core.vertices[65].position);
    EXPECT_LT(end, start * 0.5f);
}

TEST(LightningBolt, APathKeepsEveryPointItGoesThrough) {
    BoltStage s;
    auto& bolt = s.Make();
    bolt.SetGenerations(3);
    const std::vector<Vector2> path{{0, 0}, {100, 200}, {-50, 300}, {0, 500}};
    bolt.SetPath(path);
    ASSERT_EQ(bolt.Points().size(), 3u * 8 + 1);
    for (std::size_t k = 0; k < path.size(); ++k) EXPECT_EQ(bolt.Points()[k * 8], path[k]);
    bolt.SetGenerations(0);
    EXPECT_EQ(bolt.Points(), path);
}

TEST(LightningBolt, ItTakesANewShapeEveryJitterIntervalAndASeedRepeatsTheSequence) {
    BoltStage s;
    auto shapes = [&](LightningBolt& bolt) {
        std::vector<std::vector<Vector2>> out;
        for (int f = 0; f < 6; ++f) {
            out.push_back(bolt.Points());
            // A little over the 0.05 s interval, so every window holds a new shape whatever the rounding.
            s.Seconds(0.06);
        }
        return out;
    };
    auto& a = s.Make("A");
    a.SetSeed(11);
    a.SetForks(2);
    const auto first = shapes(a);
    for (std::size_t i = 1; i < first.size(); ++i) {
        EXPECT_NE(first[i], first[i - 1]) << i;
        EXPECT_EQ(first[i].front(), first[0].front());
        EXPECT_EQ(first[i].back(), first[0].back());
    }

    // The same seed with its settings made in another order, and a strike again: the same shapes.
    auto& b = s.Make("B");
    b.SetForks(2);
    b.SetSeed(11);
    EXPECT_EQ(shapes(b), first);
    a.Strike();
    EXPECT_EQ(shapes(a), first);
    auto& c = s.Make("C");
    c.SetSeed(12);
    EXPECT_NE(c.Points(), first[0]);

    // Between intervals, and with no interval at all, the shape holds.
    a.Strike();
    s.Seconds(0.03);
    EXPECT_EQ(a.Points(), first[0]);
    a.SetJitterInterval(0);
    s.Seconds(0.5);
    EXPECT_EQ(a.Points(), first[0]);
}

TEST(LightningBolt, ForksLeaveFromTheBoltAndThinToNothing) {
    BoltStage s;
    auto& bolt = s.Make();
    bolt.SetSeed(5);
    bolt.SetEndpoints({0, -400}, {0, 400});
    bolt.SetForks(3, 0.4f);
    ASSERT_EQ(bolt.ForkPoints().size(), 3u);
    float length = 0;
    for (std::size_t i = 1; i < bolt.Points().size(); ++i) length += Vector2::Distance(bolt.Points()[i - 1], bolt.Points()[i]);
    for (const auto& fork : bolt.ForkPoints()) {
        EXPECT_NE(std::find(bolt.Points().begin(), bolt.Points().end(), fork.front()), bolt.Points().end());
        // Between half and all of 0.4 of the bolt's length, from where it leaves to its tip.
        const float reach = Vector2::Distance(fork.front(), fork.back());
        EXPECT_GE(reach, 0.4f * length * 0.5f - 1e-3f);
        EXPECT_LE(reach, 0.4f * length + 1e-3f);
    }
    s.Seconds(0.01);
    const UiMesh& mesh = bolt.Mesh();
    const std::size_t main = bolt.Points().size() * 2;
    const UiMeshBatch& core = mesh.Batches().back();
    ASSERT_GT(core.vertices.size(), main);
    // The last pair of the last fork meets at its tip.
    EXPECT_LT(Vector2::Distance(core.vertices[core.vertices.size() - 1].position,
                                core.vertices[core.vertices.size() - 2].position),
              1e-3f);
}

TEST(LightningBolt, ItFadesOutAtTheEndOfItsLifetimeOrWhenStopped) {
    BoltStage s;
    auto& bolt = s.Make();
    bolt.SetColor(Color(1, 1, 0.5f, 0.8f));
    bolt.SetLifetime(0.5f);
    bolt.SetFadeOut(0.2f);
    int finished = 0;
    bolt.OnFinished().Subscribe(bolt, [&] { ++finished; });
    bolt.Strike();
    s.Seconds(0.2);
    EXPECT_FLOAT_EQ(bolt.DrawTint().a, 0.8f);
    EXPECT_EQ(bolt.DrawTint().b, 0.5f);
    s.Seconds(0.2);
    EXPECT_NEAR(bolt.DrawTint().a, 0.4f, 0.01f);
    EXPECT_EQ(UiSystem::Current().GetDrawList().CommandsOf("Bolt").size(), 2u);
    s.Seconds(0.11);
    EXPECT_FALSE(bolt.IsAlive());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(UiSystem::Current().GetDrawList().CommandsOf("Bolt").empty());
    s.Seconds(0.5);
    EXPECT_EQ(finished, 1);

    // A bolt with no lifetime lives until stopped, then fades over the fade-out time.
    bolt.SetLifetime(0);
    bolt.Strike();
    s.Seconds(2);
    EXPECT_TRUE(bolt.IsAlive());
    bolt.Stop();
    s.Seconds(0.1);
    EXPECT_NEAR(bolt.DrawTint().a, 0.4f, 0.01f);
    s.Seconds(0.11);
    EXPECT_EQ(finished, 2);
    // Without a fade it goes at once.
    bolt.SetFadeOut(0);
    bolt.Strike();
    s.Seconds(0.1);
    bolt.Stop();
    EXPECT_EQ(bolt.DrawTint().a, 0);
    s.Seconds(0.01);
    EXPECT_EQ(finished, 3);
}

TEST(LightningBolt, ItFollowsTwoObjectsAndStaysPutWhenOneGoes) {
    BoltStage s;
    RuntimeTest::LogCapture log;
    auto& from = UiTest::Stage::MakeImage(s.canvas.GetGameObject(), "Card", {-300, -400}, {100, 140});
    auto& to = UiTest::Stage::MakeImage(s.canvas.GetGameObject(), "Badge", {200, 500}, {60, 60});
    auto& bolt = s.Make();
    bolt.GetTransform().SetAnchoredPosition({50, 0});
    bolt.SetTargets(&from.GetTransform(), &to.GetTransform());
    ExpectNear(bolt.Points().front(), {-350, -400});
    ExpectNear(bolt.Points().back(), {150, 500});
    to.GetTransform().SetAnchoredPosition({100, 100});
    s.Seconds(0.01);
    ExpectNear(bolt.Points().back(), {50, 100});
    EXPECT_EQ(bolt.Points().back(), bolt.Path().back());

    Destroy(to.GetGameObject());
    s.Seconds(0.1);
    EXPECT_EQ(log.Count("'Bolt'"), 1) << log.Dump();
    ExpectNear(bolt.Points().back(), {50, 100});
    from.GetTransform().SetAnchoredPosition({0, 0});
    s.Seconds(0.1);
    ExpectNear(bolt.Points().front(), {-350, -400});
}

TEST(LightningBolt, BadValuesAreReportedWithTheObjectAndChangeNothing) {
    BoltStage s;
    auto& bolt = s.Make();
    bolt.SetEndpoints({0, 0}, {100, 0});
    RuntimeTest::LogCapture log;
    const std::vector<std::pair<const char*, std::function<void()>>> bad = {
        {"NaN endpoint", [&] { bolt.SetEndpoints({NaN, 0}, {1, 1}); }},
        {"one point", [&] { bolt.SetPath({{0, 0}}); }},
        {"missing target", [&] { bolt.SetTargets(nullptr, &bolt.GetTransform()); }},
        {"generations", [&] { bolt.SetGenerations(LightningBolt::MaxGenerations + 1); }},
        {"negative generations", [&] { bolt.SetGenerations(-1); }},
        {"displacement", [&] { bolt.SetDisplacement(NaN); }},
        {"thickness", [&] { bolt.SetThickness(-2); }},
        {"taper", [&] { bolt.SetTaper(1.5f); }},
        {"lifetime", [&] { bolt.SetLifetime(-1); }},
        {"jitter", [&] { bolt.SetJitterInterval(NaN); }},
        {"forks", [&] { bolt.SetForks(-1); }},
        {"glow", [&] { bolt.SetGlowWidth(NaN); }},
    };
    for (const auto& [name, apply] : bad) {
        log.Clear();
        apply();
        EXPECT_EQ(log.ErrorCount(), 1) << name;
        EXPECT_TRUE(log.AnyErrorContains("'Bolt'")) << name;
    }
    EXPECT_EQ(bolt.Path(), (std::vector<Vector2>{{0, 0}, {100, 0}}));
    EXPECT_EQ(bolt.Generations(), 5);
    EXPECT_EQ(bolt.Thickness(), 6);

    // A bolt of no length draws nothing and says nothing.
    log.Clear();
    bolt.SetEndpoints({10, 10}, {10, 10});
    s.Seconds(0.1);
    EXPECT_TRUE(bolt.Points().empty());
    EXPECT_TRUE(UiSystem::Current().GetDrawList().CommandsOf("Bolt").empty());
    EXPECT_EQ(log.ErrorCount(), 0);
}
