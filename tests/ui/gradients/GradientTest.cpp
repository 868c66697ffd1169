/*
 * Tests two ways of putting a gradient on UI geometry: a fill that builds its own coloured mesh,
 * and an effect that recolours the vertices of a target graphic. The mesh tests set properties and
 * read the result back through Vertices or ColorAt; no frame is run, so the mesh has to be current
 * as soon as it is asked for. The effect keeps some settings in plain fields, and a test that
 * changes one after a read calls UpdateGradient before reading again. Positions are relative to
 * the pivot, so a centred 200 x 100 rect runs from (-100, -50) to (100, 50).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/MeshGraphic.h"
#include "tests/runtime/core/LogCapture.h"
#include "ui/gradients/Gradient.h"
#include "ui/gradients/GradientFill.h"

namespace {

using Runtime::Color;
using Runtime::GameObject;
using Runtime::UiVertex;
using Runtime::Vector2;
using Tarnwick::UI::Gradient;
using Tarnwick::UI::GradientDir;
using Tarnwick::UI::GradientMode;

constexpr Color Red{1, 0, 0, 1};
constexpr Color Blue{0, 0, 1, 1};
constexpr Color Green{0, 1, 0, 1};

// The default tolerance is finer than the rounding of a half to a byte: 128 / 255 is 0.50196,
// which is 0.00196 away from 0.5 and so does not pass for it. Tests that accept either value give
// a wider tolerance.
void ExpectColor(const Color& actual, const Color& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// Goes from c at t = 0 to e at t = 1, with the difference e - c spelt as e + c * -1. Mix(Red,
// Blue, 0.25f) gives (0.75, 0, 0.25, 1).
Color Mix(const Color& c, const Color& e, float t) { return c + (e + c * -1.0f) * t; }

// Flattens the mesh to one entry per index, so a corner shared by two triangles appears twice and
// a quad gives six entries. The sizes the tests expect count these entries, not stored vertices.
// The entries are copies, so a list taken before a change can be compared with one taken after it.
std::vector<UiVertex> Vertices(Runtime::Graphic& graphic) {
    std::vector<UiVertex> all;
    for (const auto& batch : graphic.Mesh().Batches())
        for (std::uint32_t i : batch.indices) all.push_back(batch.vertices[i]);
    return all;
}

// Every vertex at `at` has the same colour; that colour.
Color ColorAt(Runtime::Graphic& graphic, Vector2 at) {
    std::vector<Color> found;
    for (const UiVertex& v : Vertices(graphic))
        if (std::fabs(v.position.x - at.x) < 1e-3f && std::fabs(v.position.y - at.y) < 1e-3f) found.push_back(v.color);
    // This expectation does not stop the function, and the ASSERT forms cannot be used in one that
    // returns a value. The early return below is therefore needed, as front() on an empty vector
    // is undefined.
    EXPECT_FALSE(found.empty()) << "no vertex at " << at.x << ", " << at.y;
    if (found.empty()) return Color::Clear();
    // Quads that meet at a point each bring their own entry for it, so this also checks that no
    // seam shows between neighbours.
    for (const Color& c : found) EXPECT_EQ(c, found.front()) << "at " << at.x << ", " << at.y;
    return found.front();
}

class GradientTest : public ::testing::Test {
protected:
    // The scene has to exist before a test creates its first object, so it is made here, once the
    // loop member is built.
    GradientTest() { loop.Scenes().CreateScene("Test"); }

    // Type, direction and midpoints stay at their defaults, and tests rely on them: a linear fill,
    // running Down, with both midpoints at 0.5. Down puts the end colour at the top edge of a
    // linear fill, so this one is blue above and red below.
    GradientFill& Fill(Vector2 size = {200, 100}, Vector2 pivot = {0.5f, 0.5f}) {
        GameObject& object = GameObject::Create("Fill");
        object.GetTransform().SetSizeDelta(size);
        object.GetTransform().SetPivot(pivot);
        auto& fill = object.AddComponent<GradientFill>();
        fill.SetColor(Red);
        fill.SetEndColor(Blue);
        return fill;
    }

    Runtime::FrameLoop loop;
};

// SetMidPointX moves the midline in all four directions, the vertical ones included. It is
// measured from the edge the direction starts at: with 0.25, Up gives -50 + 0.25 * 100 = -25, Down
// gives 50 - 25 = 25, and Right gives 100 - 0.25 * 200 = 50.
TEST_F(GradientTest, LinearBandsMeetAtTheMidpointInEachDirection) {
    struct Case {
        GradientFill::GradientDirection direction;
        float midPoint;
        // The midline's coordinate (y for up and down, x for left and right), and the edge colours.
        float line;
        Color low, high;
    };
    // 200 x 100 centred: y runs -50..50, x -100..100.
    const Case cases[] = {
        {GradientFill::GradientDirection::Up, 0.25f, -25, Blue, Red},
        {GradientFill::GradientDirection::Down, 0.25f, 25, Red, Blue},
        {GradientFill::GradientDirection::Left, 0.25f, -50, Blue, Red},
        {GradientFill::GradientDirection::Right, 0.25f, 50, Red, Blue},
    };
    const Color half = Mix(Red, Blue, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        GradientFill& fill = Fill();
        fill.SetDirection(c.direction);
        fill.SetMidPointX(c.midPoint);
        EXPECT_EQ(Vertices(fill).size(), 12u) << "two quads";
        const bool vertical = c.direction == GradientFill::GradientDirection::Up ||
                              c.direction == GradientFill::GradientDirection::Down;
        // Turns a distance along the gradient and one across it into x and y, so that the same
        // three checks serve vertical and horizontal directions.
        const auto point = [&](float along, float across) {
            return vertical ? Vector2(across, along) : Vector2(along, across);
        };
        const float lowEdge = vertical ? -50 : -100;
        const float highEdge = -lowEdge;
        // Both ends of each line are checked, as a colour must not vary across the direction of
        // the gradient.
        for (float across : {vertical ? -100.0f : -50.0f, vertical ? 100.0f : 50.0f}) {
            ExpectColor(ColorAt(fill, point(lowEdge, across)), c.low);
            ExpectColor(ColorAt(fill, point(c.line, across)), half);
            ExpectColor(ColorAt(fill, point(highEdge, across)), c.high);
        }
        Runtime::Destroy(fill.GetGameObject());
    }
}

TEST_F(GradientTest, BarMirrorsAboutThePivotLineAndIgnoresTheMidpoints) {
    // A pivot a quarter of the way across puts the left edge at -0.25 * 200 = -50 and the right
    // edge at 150. The two halves of the bar have different widths, yet each must reach the end
    // colour exactly at its own edge.
    GradientFill& fill = Fill({200, 100}, {0.25f, 0.5f});
    fill.SetType(GradientFill::GradientType::Bar);
    fill.SetDirection(GradientFill::GradientDirection::Left);
    const GradientFill::Bounds b = fill.GetBounds();
    EXPECT_FLOAT_EQ(b.xMin, -50);
    EXPECT_FLOAT_EQ(b.xMax, 150);
    // The centre line follows the pivot, at x = 0, a quarter of the way across.
    ExpectColor(ColorAt(fill, {0, 50}), Red);
    ExpectColor(ColorAt(fill, {-50, -50}), Blue);
    ExpectColor(ColorAt(fill, {150, 50}), Blue);
    // Taken before the midpoints move; the later list must match it entry by entry, in position as
    // well as colour.
    const std::vector<UiVertex> before = Vertices(fill);
    fill.SetMidPointX(0.1f);
    fill.SetMidPointY(0.9f);
    const std::vector<UiVertex> after = Vertices(fill);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].position, before[i].position);
        EXPECT_EQ(after[i].color, before[i].color);
    }

    // Down swaps the colours: the centre takes the end colour, the edges the graphic's.
    fill.SetDirection(GradientFill::GradientDirection::Down);
    ExpectColor(ColorAt(fill, {-50, 0}), Blue);
    ExpectColor(ColorAt(fill, {150, 50}), Red);
    ExpectColor(ColorAt(fill, {150, -50}), Red);
}

// Flattened, the mesh is 6 entries for the box and 20 * 6 for the wedges, 126 in all, with the box
// first. The shape is placed about the pivot and not about the rect: with the pivot at (0, 0) the
// rect would run 0..200 by 0..100, but the box still has its corners at x = ±100 and y = ±50.
TEST_F(GradientTest, RadialDrawsTwentyWedgesOfAnEllipseAboutThePivot) {
    for (const Vector2 pivot : {Vector2(0.5f, 0.5f), Vector2(0, 0)}) {
        SCOPED_TRACE(pivot.x);
        GradientFill& fill = Fill({200, 100}, pivot);
        fill.SetType(GradientFill::GradientType::Radial);
        const std::vector<UiVertex> vertices = Vertices(fill);
        ASSERT_EQ(vertices.size(), 6u * 21) << "the end-colour box and 20 wedges";
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_FLOAT_EQ(std::fabs(vertices[i].position.x), 100);
            EXPECT_FLOAT_EQ(std::fabs(vertices[i].position.y), 50);
            ExpectColor(vertices[i].color, Blue);
        }
        int centres = 0;
        for (std::size_t i = 6; i < vertices.size(); ++i) {
            const UiVertex& v = vertices[i];
            if (v.position == Vector2(0, 0)) {
                ++centres;
                ExpectColor(v.color, Red);
                continue;
            }
            // Dividing by the half-width and half-height maps the ellipse to the unit circle, so
            // one test of x * x + y * y fits every rim point.
            const float x = v.position.x / 100;
            const float y = v.position.y / 50;
            EXPECT_NEAR(x * x + y * y, 1, 1e-4f) << "on the rim";
            ExpectColor(v.color, Blue);
        }
        // Of the 120 wedge entries 40 are the centre, which leaves 80 on the rim.
        EXPECT_EQ(centres, 20 * 2) << "the centre begins both triangles of each wedge";
        Runtime::Destroy(fill.GetGameObject());
    }
}

TEST_F(GradientTest, DiagonalBlendsAcrossTheGridFromCornerToCorner) {
    GradientFill& fill = Fill();
    // The expected blends are the mean of the fractions travelled along x and y. At (0, 50) that
    // is (0.5 + 0) / 2 = 0.25, and at (100, 0) it is (1 + 0.5) / 2 = 0.75.
    fill.SetType(GradientFill::GradientType::Diagonal);
    EXPECT_EQ(Vertices(fill).size(), 24u) << "four quads";
    // Down without a flip: the graphic's colour at the top left, the end colour at the bottom right.
    ExpectColor(ColorAt(fill, {-100, 50}), Red);
    ExpectColor(ColorAt(fill, {100, -50}), Blue);
    ExpectColor(ColorAt(fill, {0, 0}), Mix(Red, Blue, 0.5f));
    ExpectColor(ColorAt(fill, {0, 50}), Mix(Red, Blue, 0.25f));
    ExpectColor(ColorAt(fill, {100, 0}), Mix(Red, Blue, 0.75f));

    // Flipping mirrors left and right only: the start colour moves from the top left to the top
    // right corner, and the end colour to the bottom left.
    fill.SetFlipHorizontal(true);
    ExpectColor(ColorAt(fill, {100, 50}), Red);
    ExpectColor(ColorAt(fill, {-100, -50}), Blue);

    // Up: no mirroring at all, from the bottom left; the midpoints move the grid's inner lines.
    fill.SetFlipHorizontal(false);
    fill.SetDirection(GradientFill::GradientDirection::Up);
    fill.SetMidPointX(0.25f);
    fill.SetMidPointY(0.75f);
    ExpectColor(ColorAt(fill, {-100, -50}), Red);
    ExpectColor(ColorAt(fill, {100, 50}), Blue);
    // The inner lines now cross at x = -100 + 0.25 * 200 = -50 and y = -50 + 0.75 * 100 = 25.
    // ColorAt fails if the grid has no vertex there.
    ExpectColor(ColorAt(fill, {-50, 25}), Mix(Red, Blue, 0.5f));
}

// Setters must not let bad values into the mesh: NaN leaves the midpoint at 0.5, 3 is clamped to
// 1, and an unknown type leaves the fill linear. These three calls log two errors between them.
TEST_F(GradientTest, FillSettingsFromDataAreCheckedAndColourChangesRebuild) {
    GradientFill& fill = Fill();
    RuntimeTest::LogCapture log;
    fill.SetMidPointX(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(fill.MidPointX(), 0.5f);
    fill.SetMidPointX(3);
    EXPECT_FLOAT_EQ(fill.MidPointX(), 1);
    fill.SetType(static_cast<GradientFill::GradientType>(9));
    EXPECT_EQ(fill.Type(), GradientFill::GradientType::Linear);
    EXPECT_EQ(log.ErrorCount(), 2);
    // At 1 the midline of this Down fill would fall on the bottom edge, 50 - 1 * 100 = -50, where
    // the check below expects the fill's own colour alone.
    fill.SetMidPointX(0.5f);

    // The colours are in the vertices: a new colour reaches them, and nothing tints them again.
    fill.SetColor(Green);
    ExpectColor(ColorAt(fill, {-100, -50}), Green);
    ExpectColor(fill.DrawTint(), Color::White());

    // An arc whose angles are not numbers draws its box and no wedges.
    Runtime::UiMesh mesh;
    fill.DrawArc(mesh, {0, 0, 0}, {10, 10}, std::numeric_limits<float>::quiet_NaN(), 0, Blue);
    // VertexCount counts stored vertices, so the box is 4 here, where Vertices would list 6. The
    // second call adds to the same mesh, and its box alone brings the count to 8.
    EXPECT_EQ(mesh.VertexCount(), 4u);
    fill.DrawArc(mesh, {0, 0, 0}, {10, 10}, 0, 1, Blue);
    EXPECT_EQ(mesh.VertexCount(), 8u) << "a sweep the wrong way has no wedges";
}

// Clamping has to come first: 7 * 255 or an infinity does not fit a byte, and NaN, which compares
// false with every bound, must still end as 0.
TEST(GradientColourTest, ChannelsClampBeforeTheyBecomeBytes) {
    struct Case {
        float channel;
        int byte;
    };
    const Case cases[] = {{0, 0},
                          {1, 255},
                          {0.5f, 128},  // 127.5: the half goes to the even neighbour
                          {-3, 0},
                          {7, 255},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), 255},
                          {-std::numeric_limits<float>::infinity(), 0}};
    for (const Case& c : cases) EXPECT_EQ(Gradient::ToByte(c.channel), c.byte) << c.channel;
}

// Adds the recolouring effect to the fixture. It multiplies gradient colours into vertex colours,
// so most tests start from white, which lets the gradient colour through unchanged.
class GradientEffectTest : public GradientTest {
protected:
    // A white 200 x 100 image carrying the effect, red at the top and blue at the bottom.
    Gradient& OnImage(GameObject*& object) {
        // The object is handed back through the reference parameter, since a test needs both it
        // and the returned effect.
        object = &GameObject::Create("Card");
        object->GetTransform().SetSizeDelta({200, 100});
        auto& image = object->AddComponent<Runtime::Image>();
        auto& gradient = object->AddComponent<Gradient>();
        gradient.targetGraphic = &image;
        gradient.SetVertex1(Red);
        gradient.SetVertex2(Blue);
        return gradient;
    }
};

TEST_F(GradientEffectTest, GlobalVerticalRunsFromVertex2AtTheBottomToVertex1AtTheTop) {
    // A white linear fill has vertices half-way up too.
    GradientFill& fill = Fill();
    fill.SetColor(Color::White());
    fill.SetEndColor(Color::White());
    auto& gradient = fill.GetGameObject().AddComponent<Gradient>();
    gradient.targetGraphic = &fill;
    gradient.SetVertex1(Red);
    gradient.SetVertex2(Blue);
    ExpectColor(ColorAt(fill, {-100, -50}), Blue);
    ExpectColor(ColorAt(fill, {100, 50}), Red);
    // Half-way up, red and blue are each 0.5, stored as byte 128 and read back as 0.50196. Plain
    // 0.5 would miss the tolerance, so this pins the rounding to bytes.
    ExpectColor(ColorAt(fill, {0 - 100, 0}), Color(128 / 255.0f, 0, 128 / 255.0f, 1));

    gradient.gradientDir = GradientDir::Horizontal;
    gradient.UpdateGradient();
    ExpectColor(ColorAt(fill, {-100, 0}), Red);
    ExpectColor(ColorAt(fill, {100, 0}), Blue);

    // A diagonal direction has no global form: the first build makes it vertical for good.
    gradient.gradientDir = GradientDir::DiagonalRightToLeft;
    gradient.UpdateGradient();
    ExpectColor(ColorAt(fill, {100, 50}), Red);
    // The field is rewritten during the mesh build, so this check has to come after the mesh has
    // been read.
    EXPECT_EQ(gradient.gradientDir, GradientDir::Vertical);
}

// A vertex counts as being in the target colour when it matches the graphic's own colour, here
// white. The green top edge does not match and is skipped until overwriteAllColor is set.
TEST_F(GradientEffectTest, OnlyVerticesInTheTargetColourAreRecolouredUnlessAllAre) {
    GradientFill& fill = Fill();
    fill.SetColor(Color::White());
    fill.SetEndColor(Green);  // at the top edge (Down)
    auto& gradient = fill.GetGameObject().AddComponent<Gradient>();
    gradient.targetGraphic = &fill;
    gradient.SetVertex1(Red);
    gradient.SetVertex2(Blue);
    ExpectColor(ColorAt(fill, {-100, 50}), Green);
    ExpectColor(ColorAt(fill, {-100, -50}), Blue);

    gradient.overwriteAllColor = true;
    gradient.UpdateGradient();
    ExpectColor(ColorAt(fill, {-100, 50}), Color(0, 0, 0, 1));  // green times red

    // Without a target graphic nothing changes.
    gradient.targetGraphic = nullptr;
    gradient.UpdateGradient();
    // Green returns after the black above, which shows that a rebuild starts from the graphic's
    // own colours and not from the last recoloured result. overwriteAllColor is still set, but has
    // no effect without a target.
    ExpectColor(ColorAt(fill, {-100, 50}), Green);
}

TEST_F(GradientEffectTest, LocalModeColoursEachQuadByPlace) {
    GameObject* card = nullptr;
    Gradient& gradient = OnImage(card);
    gradient.gradientMode = GradientMode::Local;
    auto& image = *card->GetComponent<Runtime::Image>();
    // The quad's list: lower-left, upper-left, upper-right, upper-right, lower-right, lower-left.
    std::vector<UiVertex> list = Vertices(image);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].position, Vector2(-100, -50));
    EXPECT_EQ(list[3].position, list[2].position);
    EXPECT_EQ(list[5].position, list[0].position);
    ExpectColor(ColorAt(image, {-100, 50}), Red);
    ExpectColor(ColorAt(image, {100, 50}), Red);
    ExpectColor(ColorAt(image, {100, -50}), Blue);
    ExpectColor(ColorAt(image, {-100, -50}), Blue);
    EXPECT_EQ(gradient.gradientMode, GradientMode::Local);

    // A diagonal stays diagonal locally: the half-way colour at the places the table gives it.
    gradient.gradientDir = GradientDir::DiagonalLeftToRight;
    gradient.UpdateGradient();
    list = Vertices(image);
    const Color half = Mix(Blue, Red, 0.5f);
    // The wider tolerance covers the byte rounding: the stored half is 0.00196 away from the exact
    // one.
    ExpectColor(list[0].color, half, 3e-3f);
    ExpectColor(list[1].color, Red);
    ExpectColor(list[4].color, Blue);
}

TEST_F(GradientEffectTest, LocalModeMultipliesEachVertexFromItsOwnColour) {
    GameObject& object = GameObject::Create("Mesh");
    object.GetTransform().SetSizeDelta({200, 100});
    auto& mesh = object.AddComponent<Runtime::MeshGraphic>();
    Runtime::MeshGraphic::Quad quad;
    quad.positions = {Vector2(-100, -50), Vector2(-100, 50), Vector2(100, 50), Vector2(100, -50)};
    const Color grey(0.5f, 0.5f, 0.5f, 1);
    quad.colors = {Color::White(), grey, Color::White(), grey};
    mesh.SetQuads({quad});
    auto& gradient = object.AddComponent<Gradient>();
    gradient.targetGraphic = &mesh;
    gradient.gradientMode = GradientMode::Local;
    // The corners have two different colours, so they cannot all match the target graphic's
    // colour; without this flag the ones that differ would be left as they are.
    gradient.overwriteAllColor = true;
    gradient.SetVertex1(Color(1, 1, 0, 1));
    gradient.SetVertex2(Color(0, 1, 1, 1));
    const std::vector<UiVertex> list = Vertices(mesh);
    ASSERT_EQ(list.size(), 6u);
    // Places 3 and 5 repeat the corners at 2 and 0 and take the same factor from the same colour.
    EXPECT_EQ(list[3].color, list[2].color);
    EXPECT_EQ(list[5].color, list[0].color);
    ExpectColor(list[1].color, Color(128 / 255.0f, 128 / 255.0f, 0, 1), 2e-3f);  // grey times yellow
    ExpectColor(list[4].color, Color(0, 128 / 255.0f, 128 / 255.0f, 1), 2e-3f);  // grey times cyan
    ExpectColor(list[0].color, Color(0, 1, 1, 1));  // white times cyan
}

// Three triangles: not whole quads.
class TriangleFan : public Runtime::Graphic {
protected:
    void PopulateMesh(Runtime::UiMesh& mesh, const Runtime::Rect& r) override {
        Runtime::UiMeshBatch& batch = mesh.BatchFor(nullptr);
        for (int i = 0; i < 3; ++i) {
            const float x0 = r.x + r.width * static_cast<float>(i) / 3;
            const float x1 = r.x + r.width * static_cast<float>(i + 1) / 3;
            for (Vector2 p : {Vector2(x0, r.y), Vector2(x0, r.YMax()), Vector2(x1, r.y)}) {
                // The index is taken before the vertex is appended, so it names the slot the
                // vertex is about to fill. In the other order it would point one past it. No
                // vertex is shared between triangles, which gives nine of them.
                batch.indices.push_back(static_cast<std::uint32_t>(batch.vertices.size()));
                batch.vertices.push_back(UiVertex{p, {}, Color::White()});
            }
        }
    }
};

TEST_F(GradientEffectTest, LocalModeOnAListThatIsNotWholeQuadsTurnsGlobal) {
    GameObject& object = GameObject::Create("Fan");
    object.GetTransform().SetSizeDelta({300, 100});
    auto& fan = object.AddComponent<TriangleFan>();
    auto& gradient = object.AddComponent<Gradient>();
    gradient.targetGraphic = &fan;
    gradient.gradientMode = GradientMode::Local;
    gradient.SetVertex1(Red);
    gradient.SetVertex2(Blue);
    const std::vector<UiVertex> list = Vertices(fan);
    // Nine entries are not a multiple of six, so they cannot be grouped into quads. The global
    // form then colours by height, with the one raised corner of each triangle red and the two low
    // ones blue.
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(gradient.gradientMode, GradientMode::Global);
    for (const UiVertex& v : list) ExpectColor(v.color, v.position.y > 0 ? Red : Blue);
}

TEST_F(GradientEffectTest, ACardStyleRecordSetsBothColours) {
    GameObject* card = nullptr;
    Gradient& gradient = OnImage(card);
    auto& image = *card->GetComponent<Runtime::Image>();
    ExpectColor(ColorAt(image, {-100, 50}), Red);
    Tarnwick::UI::GradientColor record{"Card.Face", Green, Color(1, 1, 0, 1)};
    // The record overload takes both colours and refreshes the mesh by itself; the image had
    // already been built and read with the old ones.
    gradient.UpdateGradient(record);
    EXPECT_EQ(gradient.vertex1(), Green);
    ExpectColor(ColorAt(image, {-100, 50}), Green);
    ExpectColor(ColorAt(image, {-100, -50}), Color(1, 1, 0, 1));

    // Switched off, the effect leaves the geometry alone.
    gradient.SetEnabled(false);
    ExpectColor(ColorAt(image, {-100, 50}), Color::White());
}

}  // namespace
