#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/HorizontalLayoutGroup.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/LayoutRebuilder.h"
#include "runtime/ui/UiSystem.h"
#include "runtime/ui/VerticalLayoutGroup.h"

namespace {

using namespace Runtime;

constexpr int Groups = 50;
constexpr int Children = 10;

// 50 rows of 10 cells on a canvas, stretched across it. Each row is its own layout root, or (nested)
// all of them are rows of one column, so that any change lays out the whole column.
struct Rows {
    explicit Rows(bool nested) {
        Screen::SetSize(540, 960);
        loop.Scenes().CreateScene("Bench");
        auto& canvasObject = GameObject::Create("Canvas");
        canvasObject.AddComponent<Canvas>();
        canvasObject.AddComponent<CanvasScaler>();
        GameObject* parent = &canvasObject;
        if (nested) {
            parent = &GameObject::Create("Column", &canvasObject);
            parent->GetTransform().StretchToParent();
            parent->AddComponent<VerticalLayoutGroup>().SetChildForceExpandHeight(false);
        }
        for (int g = 0; g < Groups; ++g) {
            auto& row = GameObject::Create("Row", parent);
            row.GetTransform().SetAnchors({0, 0.5f}, {1, 0.5f});
            row.GetTransform().SetSizeDelta({0, 30});
            auto& group = row.AddComponent<HorizontalLayoutGroup>();
            group.SetSpacing(4);
            group.SetChildForceExpandHeight(false);
            for (int c = 0; c < Children; ++c) {
                auto& cell = GameObject::Create("Cell", &row);
                auto& element = cell.AddComponent<LayoutElement>();
                element.SetPreferredSize(20, 30);
                elements.push_back(&element);
            }
        }
        loop.RunFrames(1);
    }
    ~Rows() { Screen::ResetForTests(); }

    FrameLoop loop;
    std::vector<LayoutElement*> elements;
};

void Report(benchmark::State& state, std::uint64_t rebuildsBefore) {
    const auto rebuilds = static_cast<double>(LayoutRebuilder::RebuildCount() - rebuildsBefore);
    state.counters["rebuilds/phase"] = benchmark::Counter(rebuilds / static_cast<double>(state.iterations()));
}

// The layout phase of a frame in which nothing changed: the check of every group and nothing else.
void BM_LayoutPhaseUnchanged(benchmark::State& state) {
    Rows rows(state.range(0) != 0);
    UiSystem& ui = UiSystem::Current();
    const auto before = LayoutRebuilder::RebuildCount();
    for (auto _ : state) ui.RunLayoutPhase();
    Report(state, before);
}
BENCHMARK(BM_LayoutPhaseUnchanged)->ArgName("nested")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One cell of one row asks for another width each frame.
void BM_LayoutPhaseOneChanged(benchmark::State& state) {
    Rows rows(state.range(0) != 0);
    UiSystem& ui = UiSystem::Current();
    const auto before = LayoutRebuilder::RebuildCount();
    std::size_t next = 0;
    for (auto _ : state) {
        LayoutElement& element = *rows.elements[next];
        element.SetPreferredWidth(element.PreferredWidth() == 20 ? 21 : 20);
        next = (next + 37) % rows.elements.size();
        ui.RunLayoutPhase();
    }
    Report(state, before);
}
BENCHMARK(BM_LayoutPhaseOneChanged)->ArgName("nested")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The screen changes size each frame: every stretched row is laid out again.
void BM_LayoutPhaseScreenResized(benchmark::State& state) {
    Rows rows(state.range(0) != 0);
    UiSystem& ui = UiSystem::Current();
    const auto before = LayoutRebuilder::RebuildCount();
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        Screen::SetSize(wide ? 600 : 540, 960);
        ui.RunLayoutPhase();
    }
    Report(state, before);
}
BENCHMARK(BM_LayoutPhaseScreenResized)->ArgName("nested")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole headless frame without changes (the cells draw nothing), for scale.
void BM_FrameUnchanged(benchmark::State& state) {
    Rows rows(false);
    for (auto _ : state) rows.loop.RunFrame();
}
BENCHMARK(BM_FrameUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
