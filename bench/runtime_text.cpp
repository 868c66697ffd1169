// Text: parsing, laying out and meshing a 200-character rich text when it changes, fitting one with
// auto-size, and a frame of 300 texts of which none changed (which should cost no layout, no mesh and
// no rasterisation at all).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/text/FontLibrary.h"
#include "runtime/text/RichText.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"

namespace {

using namespace Runtime;

// 200 characters as shown, with colours, sizes, bold, a line break and offsets.
std::string RichSample(char variant) {
    std::string s = "<b>Round " + std::string(1, variant) +
                    "</b><br>Your team bid <color=#FFD700>five</color> and took <size=120%>six</size> tricks; "
                    "the opponents bid <color=#FF6060>nil</color> and <voffset=0.2em>failed</voffset>. One bag "
                    "added, <b>nine in all</b>: one more and the penalty falls on you.";
    return s;
}

struct TextScene {
    explicit TextScene(int texts) {
        Screen::SetSize(540, 960);
        loop.Scenes().CreateScene("Texts");
        root = &GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        for (int i = 0; i < texts; ++i) {
            auto& o = GameObject::Create("Label" + std::to_string(i), root);
            o.GetTransform().SetAnchoredPosition({(i % 6) * 170.0f - 425, 900.0f - (i / 6) * 36.0f});
            o.GetTransform().SetSizeDelta({160, 34});
            auto& t = o.AddComponent<Text>();
            t.SetFontSize(24 + static_cast<float>(i % 4) * 2);
            t.SetText("Score " + std::to_string(i * 37) + " <color=#FFD700>bags</color> " + std::to_string(i % 10));
            labels.push_back(&t);
        }
        loop.RunFrames(2);
    }
    ~TextScene() { Screen::ResetForTests(); }

    FrameLoop loop;
    GameObject* root = nullptr;
    std::vector<Text*> labels;
};

Text& MakeParagraph(TextScene& scene) {
    auto& o = GameObject::Create("Paragraph", scene.root);
    o.GetTransform().SetSizeDelta({900, 400});
    auto& t = o.AddComponent<Text>();
    t.SetFontSize(40);
    return t;
}

void BM_RichTextParse(benchmark::State& state) {
    const std::string text = RichSample('A');
    for (auto _ : state) benchmark::DoNotOptimize(RichTextParser::Parse(text, true, nullptr));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 200);
}
BENCHMARK(BM_RichTextParse)->Unit(benchmark::kMicrosecond);

// A changed text: parse, wrap to 900 units, and build its mesh (the glyphs are already rasterised).
void BM_RichTextLayoutAndMesh(benchmark::State& state) {
    TextScene scene(0);
    Text& text = MakeParagraph(scene);
    const std::string a = RichSample('A'), b = RichSample('B');
    text.SetText(b);
    text.Mesh();
    text.SetText(a);
    text.Mesh();
    const auto rasterized = FontLibrary::RasterizationCount();
    bool flip = false;
    for (auto _ : state) {
        text.SetText((flip = !flip) ? b : a);
        benchmark::DoNotOptimize(text.Mesh().VertexCount());
    }
    state.counters["lines"] = text.LineCount();
    state.counters["vertices"] = static_cast<double>(text.Mesh().VertexCount());
    state.counters["rasterized"] = static_cast<double>(FontLibrary::RasterizationCount() - rasterized);
}
BENCHMARK(BM_RichTextLayoutAndMesh)->Unit(benchmark::kMicrosecond);

// The same text with auto-size, its rectangle changing every time: each fit lays it out about ten times.
void BM_RichTextAutoSizeFit(benchmark::State& state) {
    TextScene scene(0);
    Text& text = MakeParagraph(scene);
    text.SetAutoSize(true);
    text.SetFontSizeMin(12);
    text.SetFontSizeMax(60);
    text.SetText(RichSample('A'));
    for (float w : {700.0f, 701.0f}) {
        text.GetTransform().SetSizeDelta({w, 300});
        text.Mesh();
    }
    bool flip = false;
    for (auto _ : state) {
        text.GetTransform().SetSizeDelta({(flip = !flip) ? 700.0f : 701.0f, 300});
        benchmark::DoNotOptimize(text.Mesh().VertexCount());
    }
    state.counters["size"] = text.RenderedFontSize();
}
BENCHMARK(BM_RichTextAutoSizeFit)->Unit(benchmark::kMicrosecond);

// A whole frame (update, layout, draw list) of 300 texts that did not change.
void BM_FrameOf300UnchangedTexts(benchmark::State& state) {
    TextScene scene(300);
    const auto rasterized = FontLibrary::RasterizationCount();
    int rebuilds = 0;
    for (auto _ : state) {
        scene.loop.RunFrame();
        rebuilds += UiSystem::Current().LastStats().meshRebuilds;
    }
    state.counters["commands"] = static_cast<double>(UiSystem::Current().LastStats().commands);
    state.counters["meshRebuilds"] = rebuilds;
    state.counters["rasterized"] = static_cast<double>(FontLibrary::RasterizationCount() - rasterized);
}
BENCHMARK(BM_FrameOf300UnchangedTexts)->Unit(benchmark::kMicrosecond);

// The same frame with every text fading: alpha is the draw tint, so still no mesh is rebuilt.
void BM_FrameOf300FadingTexts(benchmark::State& state) {
    TextScene scene(300);
    int rebuilds = 0;
    float alpha = 1;
    for (auto _ : state) {
        alpha = alpha < 0.1f ? 1.0f : alpha - 0.01f;
        for (Text* t : scene.labels) t->SetAlpha(alpha);
        scene.loop.RunFrame();
        rebuilds += UiSystem::Current().LastStats().meshRebuilds;
    }
    state.counters["meshRebuilds"] = rebuilds;
}
BENCHMARK(BM_FrameOf300FadingTexts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
