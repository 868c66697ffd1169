// A scene the size of the game table: 53 card views with their parts and corner texts, widgets with
// labels, about 1,500 objects in all. Measured per frame headless: update, layout and the draw list, with
// nothing moving and with every card moving.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/text/FontLibrary.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"

namespace {

using namespace Runtime;

// The box height follows the font size with room to spare, so size 44 gives 61.6 units, while the
// width stays at 120 whatever the text.
GameObject& Label(GameObject& parent, const std::string& text, Vector2 at, float size) {
    auto& o = GameObject::Create("Label", &parent);
    o.GetTransform().SetAnchoredPosition(at);
    o.GetTransform().SetSizeDelta({120, size * 1.4f});
    auto& label = o.AddComponent<Text>();
    label.SetFontSize(size);
    label.SetText(text);
    label.SetColor(Color(0.13f, 0.13f, 0.13f));
    return o;
}

// Returns the new object so that callers can hang further parts and labels under it.
GameObject& Part(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color) {
    auto& o = GameObject::Create(name, &parent);
    o.GetTransform().SetAnchoredPosition(at);
    o.GetTransform().SetSizeDelta(size);
    o.AddComponent<Image>().SetColor(color);
    return o;
}

// Builds the whole table in its constructor, so a benchmark only has to create one and run frames
// on its loop.
struct TableScene {
    TableScene() {
        Screen::SetSize(540, 960);
        loop.Scenes().CreateScene("Table");
        auto& root = GameObject::Create("Canvas");
        root.AddComponent<Canvas>();
        root.AddComponent<CanvasScaler>();
        auto& felt = Part(root, "Felt", {0, 0}, {1080, 1920}, Color(0, 0.4f, 0.2f));
        // The canvas and the felt are already counted.
        int objects = 2;
        // 53 cards of 16 parts: face, two corner ranks (texts), pips and overlays.
        for (int c = 0; c < 53; ++c) {
            // Thirteen cards to a row, 60 apart and 150 wide, so neighbours overlap. Card 14 is
            // column 1 of row 1, at (-300, -100).
            auto& card = Part(felt, "Card" + std::to_string(c), {(c % 13) * 60.0f - 360, (c / 13) * 200.0f - 300},
                              {150, 210}, Color::White());
            Label(card, std::to_string(c % 13 + 1), {-45, 80}, 44);
            Label(card, std::to_string(c % 13 + 1), {45, -80}, 44);
            for (int p = 0; p < 13; ++p)
                Part(card, "Pip", {(p % 3) * 40.0f - 40, (p / 3) * 35.0f - 70}, {30, 30}, Color(0.1f, 0.1f, 0.1f));
            cards.push_back(&card.GetTransform());
            // The card itself, two labels and 13 pips; after 53 cards the count is 850.
            objects += 16;
        }
        // Avatars, widgets, bars and buttons until the scene has 1,500 objects, in groups of 10.
        for (int w = 0; objects < 1500; ++w) {
            auto& widget = Part(felt, "Widget", {(w % 8) * 120.0f - 420, 700.0f - (w / 8) * 90.0f}, {110, 80},
                                Color(0.2f, 0.3f, 0.5f));
            Label(widget, "Bid " + std::to_string(w % 14), {0, 25}, 34);
            // Counts the widget and its label; the loop below counts its own bits. A full group is
            // 10, so 65 groups take the count from 850 to exactly 1,500. The inner limit matters
            // only if the numbers above change.
            objects += 2;
            for (int p = 0; p < 8 && objects < 1500; ++p, ++objects)
                Part(widget, "Bit", {(p % 3) * 30.0f - 30, (p / 3) * 20.0f - 20}, {25, 15}, Color::White());
        }
        // Runs the first frames here, so that their one-time work stays out of the timed loops.
        loop.RunFrames(2);
    }
    // The screen size is set outside this object and would otherwise outlast the scene.
    ~TableScene() { Screen::ResetForTests(); }

    FrameLoop loop;
    // Pointers into the scene's objects, not owned; use them only while those objects exist.
    std::vector<RectTransform*> cards;
};

void BM_TableFrameNothingMoves(benchmark::State& state) {
    TableScene scene;
    // Read after the scene is built, so the difference below covers the timed frames alone.
    const auto rasterizedBefore = FontLibrary::RasterizationCount();
    for (auto _ : state) scene.loop.RunFrame();
    state.counters["commands"] = static_cast<double>(UiSystem::Current().LastStats().commands);
    // This and the command count describe the last frame only, whereas the glyph count spans the
    // whole run.
    state.counters["meshRebuilds"] = static_cast<double>(UiSystem::Current().LastStats().meshRebuilds);
    state.counters["glyphsRasterized"] = static_cast<double>(FontLibrary::RasterizationCount() - rasterizedBefore);
}
BENCHMARK(BM_TableFrameNothingMoves)->Unit(benchmark::kMicrosecond);

void BM_TableFrameEveryCardMoves(benchmark::State& state) {
    TableScene scene;
    float t = 0;
    for (auto _ : state) {
        t += 1;
        for (RectTransform* card : scene.cards) {
            // With t running from 1 to 101, cards step right for the first 50 frames and left for
            // the other 51; t is also their rotation about z.
            card->SetAnchoredPosition(card->AnchoredPosition() + Vector2(t > 50 ? -1.0f : 1.0f, 0.5f));
            card->SetLocalEulerAngles({0, 0, t});
        }
        if (t > 100) t = 0;
        scene.loop.RunFrame();
    }
}
BENCHMARK(BM_TableFrameEveryCardMoves)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
