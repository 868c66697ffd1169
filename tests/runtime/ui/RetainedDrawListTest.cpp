// The draw list keeps each graphic's screen vertices and the walk of the scenes between frames. These
// tests change one thing at a time and check that the next list is exactly the list made from nothing,
// that the change shows in it (commands, pixels, hits), and that every other object draws as before.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DrawListCompare.h"
#include "GraphicsTestSupport.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/RectMask.h"

using namespace Runtime;
using namespace GraphicsTest;

namespace {

// What one command draws, apart from where it sits in the list.
struct Drawn {
    std::vector<DrawVertex> vertices;
    const Texture* texture;
    bool clipped;
    Rect clip;
    bool opaque;
    int order;
    bool operator==(const Drawn& o) const {
        if (vertices.size() != o.vertices.size()) return false;
        for (std::size_t i = 0; i < vertices.size(); ++i)
            if (!UiTest::SameVertex(vertices[i], o.vertices[i])) return false;
        return texture == o.texture && clipped == o.clipped && (!clipped || clip == o.clip) && opaque == o.opaque &&
               order == o.order;
    }
};

std::map<std::string, std::vector<Drawn>> ByObject(const DrawList& list) {
    std::map<std::string, std::vector<Drawn>> out;
    for (const DrawCommand& c : list.commands) {
        Drawn d{{}, c.texture.get(), c.clipped, c.clip, c.opaque, c.sortingOrder};
        for (std::uint32_t i = 0; i < c.indexCount; ++i) d.vertices.push_back(list.vertices[list.indices[c.firstIndex + i]]);
        out[c.source->Name()].push_back(std::move(d));
    }
    return out;
}

const Color kBack(0.2f, 0.2f, 0.2f);
const Color kRed(1, 0, 0);
const Color kBlue(0, 0, 1);
const Color kGreen(0, 1, 0);
const Color kYellow(1, 1, 0);

// Back fills the screen; A and B side by side near the top; Window, masking its child Inside (wider
// than it), low in the middle; Fader, a half-transparent canvas group over Faded (wider than Fader).
struct RetainedStage : PixelStage {
    RetainedStage() {
        back = &UiTest::Stage::MakeImage(Root(), "Back", {0, 0}, {1080, 1920}, kBack);
        a = &UiTest::Stage::MakeImage(Root(), "A", {-300, 500}, {200, 200}, kRed);
        b = &UiTest::Stage::MakeImage(Root(), "B", {300, 500}, {200, 200}, kBlue);
        window = &UiTest::Stage::MakeImage(Root(), "Window", {0, -300}, {400, 400});
        window->GetGameObject().AddComponent<RectMask>();
        UiTest::Stage::MakeImage(window->GetGameObject(), "Inside", {0, 0}, {600, 100}, kGreen);
        fader = &Object("Fader", {100, 100}, {0, 100});
        fader->AddComponent<CanvasGroup>().SetAlpha(0.5f);
        UiTest::Stage::MakeImage(*fader, "Faded", {0, 0}, {300, 100}, kYellow);
        loop.RunFrames(2);
    }

    Color PixelAt(const DrawList& list, int x, int y) {
        auto image = Screenshot::Render(list);
        return image ? Screenshot::PixelAt(*image, x, y) : Color(-1, -1, -1, -1);
    }

    Image* back;
    Image* a;
    Image* b;
    Image* window;
    GameObject* fader;
};

struct Change {
    const char* name;
    std::function<void(RetainedStage&)> apply;
    std::set<std::string> touched;  // the objects whose drawing may change
    Vector2 probe;                  // a screen point that shows the change
    Color expected;                 // its colour after the change
    const char* topmost;            // what a tap there hits first
    bool walks;                     // whether the scenes are walked again
};

}  // namespace

TEST(RetainedDrawList, EachChangeShowsInTheNextListExactlyAndNothingElseChanges) {
    const std::vector<Change> changes = {
        {"moving", [](RetainedStage& s) { s.b->GetTransform().SetAnchoredPosition({300, 200}); }, {"B"}, {840, 1160},
         kBlue, "B", false},
        {"moving back into place", [](RetainedStage& s) { s.b->GetTransform().SetAnchoredPosition({300, 500}); }, {"B"},
         {840, 1160}, kBack, "Back", false},
        {"recolouring", [](RetainedStage& s) { s.a->SetColor(kGreen); }, {"A"}, {240, 1460}, kGreen, "A", false},
        {"turning", [](RetainedStage& s) { s.a->GetTransform().SetLocalEulerAngles({0, 0, 45}); }, {"A"}, {240, 1595},
         kGreen, "A", false},
        {"fading", [](RetainedStage& s) { s.fader->GetComponent<CanvasGroup>()->SetAlpha(1); }, {"Faded"}, {540, 1060},
         kYellow, "Faded", false},
        {"reparenting",
         [](RetainedStage& s) {
             s.b->GetTransform().SetParent(&s.window->GetTransform(), false);
             s.b->GetTransform().SetAnchoredPosition({150, 0});
         },
         {"B"}, {715, 660}, kBlue, "B", true},
        {"hiding", [](RetainedStage& s) { s.a->GetGameObject().SetActive(false); }, {"A"}, {240, 1460}, kBack, "Back",
         true},
        {"masking", [](RetainedStage& s) { s.fader->AddComponent<RectMask>(); }, {"Faded"}, {660, 1060}, kBack, "Back",
         true},
        {"moving a mask", [](RetainedStage& s) { s.window->GetTransform().SetAnchoredPositionX(100); },
         {"Window", "Inside", "B"}, {820, 660}, kBlue, "B", false},
        {"unmasking", [](RetainedStage& s) { s.window->GetComponent<RectMask>()->SetEnabled(false); },
         {"Inside", "B"}, {910, 660}, kGreen, "Inside", true},
        {"destroying", [](RetainedStage& s) { Destroy(s.window->GetGameObject()); }, {"Window", "Inside", "B"},
         {640, 660}, kBack, "Back", true},
    };
    // One stage for the whole table: each change starts from what the ones before it left.
    RetainedStage stage;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const auto before = ByObject(stage.Frame());
        change.apply(stage);
        const DrawList& kept = stage.Frame();
        const UiSystem::Stats stats = UiSystem::Current().LastStats();
        EXPECT_EQ(stats.walked, change.walks);
        if (!change.walks) {
            EXPECT_LE(stats.vertexRebuilds, static_cast<int>(change.touched.size()));
        }

        EXPECT_TRUE(UiTest::KeptListIsFresh());

        const auto after = ByObject(kept);
        for (const auto& [name, drawn] : before) {
            if (change.touched.count(name)) continue;
            const auto it = after.find(name);
            ASSERT_NE(it, after.end()) << name << " went missing";
            EXPECT_TRUE(it->second == drawn) << name << " changed";
        }
        for (const auto& [name, drawn] : after) EXPECT_TRUE(before.count(name) || change.touched.count(name)) << name;

        EXPECT_TRUE(Near(stage.PixelAt(kept, static_cast<int>(change.probe.x), static_cast<int>(change.probe.y)),
                         change.expected, 0.02f));
        const auto hits = UiSystem::Current().RaycastAll(change.probe);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().gameObject->Name(), change.topmost);
    }
}

TEST(RetainedDrawList, AFrameWithNothingChangedRemakesNothingAndDrawsTheSame) {
    RetainedStage stage;
    const std::uint64_t before = stage.Frame().Fingerprint();
    const DrawList& again = stage.Frame();
    EXPECT_EQ(again.Fingerprint(), before);
    const UiSystem::Stats stats = UiSystem::Current().LastStats();
    EXPECT_FALSE(stats.walked);
    EXPECT_EQ(stats.vertexRebuilds, 0);
    EXPECT_EQ(stats.meshRebuilds, 0);
    EXPECT_EQ(stats.graphics, 6);

    // A parent's move remakes its subtree's vertices and nothing else, without a walk.
    stage.window->GetTransform().SetAnchoredPositionY(-200);
    stage.Frame();
    EXPECT_EQ(UiSystem::Current().LastStats().vertexRebuilds, 2) << "Window and Inside";
    EXPECT_FALSE(UiSystem::Current().LastStats().walked);
}

TEST(RetainedDrawList, SortingAndTexturesChangedInPlaceAreSeen) {
    RetainedStage stage;
    // A nested canvas that starts sorting of its own, then moves in the order.
    auto& lifted = stage.Object("Lifted", {100, 100}, {0, -700});
    auto& canvas = lifted.AddComponent<Canvas>();
    auto& image = UiTest::Stage::MakeImage(lifted, "LiftedImage", {0, 0}, {100, 100});
    const auto texture = TestTexture();
    image.SetSprite(Sprite::Create("Tile", texture));
    stage.Frame();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(-1);
    const DrawList& sorted = stage.Frame();
    EXPECT_TRUE(UiSystem::Current().LastStats().walked);
    ASSERT_FALSE(sorted.commands.empty());
    EXPECT_EQ(sorted.commands.front().source->Name(), "LiftedImage") << "order -1 draws before the root canvas";
    canvas.SetSortingOrder(1);
    const DrawList& resorted = stage.Frame();
    EXPECT_EQ(resorted.commands.back().source->Name(), "LiftedImage");

    // A texture changed in place: the command is blended or not from the next frame on.
    ASSERT_TRUE(resorted.commands.back().opaque);
    texture->Fill(Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(stage.Frame().commands.back().opaque);
    texture->Fill(Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(stage.Frame().commands.back().opaque);
    EXPECT_TRUE(UiTest::KeptListIsFresh());
}

TEST(RetainedDrawList, AGraphicThatGainsVerticesIsDrawnWholeAndClassifiedAgain) {
    RetainedStage stage;
    auto& image = UiTest::Stage::MakeImage(stage.Root(), "Tile", {0, -700}, {300, 200});
    image.SetSprite(Sprite::Create("Framed", TestTexture(), SpriteBorder{8, 8, 8, 8}));
    stage.Frame();
    const auto simple = stage.Frame().CommandsOf("Tile");
    ASSERT_EQ(simple.size(), 1u);
    EXPECT_TRUE(simple.front()->opaque);
    const std::uint32_t simpleIndices = simple.front()->indexCount;

    // Nine quads instead of one: the list cannot be brought up to date in place.
    image.SetType(Image::Type::Sliced);
    const DrawList& sliced = stage.Frame();
    EXPECT_FALSE(UiSystem::Current().LastStats().walked);
    const auto tile = sliced.CommandsOf("Tile");
    ASSERT_EQ(tile.size(), 1u);
    EXPECT_GT(tile.front()->indexCount, simpleIndices);
    EXPECT_TRUE(tile.front()->opaque) << "classified for its new vertices";
    EXPECT_TRUE(UiTest::KeptListIsFresh());
}
