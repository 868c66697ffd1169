#include "runtime/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/core/FrameLoop.h"
#include "runtime/input/Input.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/LayoutRebuilder.h"
#include "runtime/ui/RectMask.h"
#include "runtime/ui/RectTransformUtility.h"

namespace Runtime {

// A graphic in drawing order, with what its ancestors impose on it.
struct UiSystem::Item {
    Graphic* graphic;
    float alpha;
    bool blocksRaycasts;
    bool clipped;
    Rect clip;
};

// A sorting group: the graphics of a root canvas, or of a nested canvas that overrides sorting.
struct UiSystem::Group {
    int layer;
    int order;
    const Camera* camera;
    std::vector<Item> items;
};

class UiSystem::Walker {
public:
    explicit Walker(std::vector<Group>& groups) : _groups(groups) {}

    struct State {
        int group = -1;
        float alpha = 1;
        bool blocks = true;
        bool clipped = false;
        Rect clip;
        const Camera* camera = nullptr;
    };

    void Visit(GameObject& object, State state) {
        if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
        const RectTransform& t = object.GetTransform();
        const auto& slots = t.Slots();
        if (Canvas* canvas = slots.canvas; canvas && canvas->IsActiveAndEnabled()) {
            if (state.group < 0) {
                state.camera = canvas->GetRenderMode() == Canvas::RenderMode::ScreenSpaceCamera ? canvas->WorldCamera()
                                                                                                : nullptr;
                state = State{NewGroup(*canvas, state.camera), 1, true, false, {}, state.camera};
            } else if (canvas->OverrideSorting()) {
                state.group = NewGroup(*canvas, state.camera);
            }
        }
        if (CanvasGroup* g = slots.group; g && g->IsActiveAndEnabled()) {
            if (g->IgnoreParentGroups()) {
                state.alpha = g->Alpha();
                state.blocks = g->BlocksRaycasts();
            } else {
                state.alpha *= g->Alpha();
                state.blocks = state.blocks && g->BlocksRaycasts();
            }
        }
        if (state.group >= 0) {
            if (Graphic* graphic = slots.graphic; graphic && graphic->IsActiveAndEnabled())
                _groups[static_cast<std::size_t>(state.group)].items.push_back(
                    Item{graphic, state.alpha, state.blocks, state.clipped, state.clip});
            if (RectMask* mask = slots.mask; mask && mask->IsActiveAndEnabled()) {
                const Rect own = ScreenBounds(t, state.camera);
                state.clip = state.clipped ? Rect::Intersect(state.clip, own) : own;
                state.clipped = true;
            }
        }
        for (GameObject* child : object.Children()) Visit(*child, state);
    }

    static Rect ScreenBounds(const RectTransform& t, const Camera* camera) {
        const auto corners = t.WorldCorners();
        Vector2 lo = RectTransformUtility::WorldToScreenPoint(camera, corners[0]), hi = lo;
        for (const auto& c : corners) {
            const Vector2 p = RectTransformUtility::WorldToScreenPoint(camera, c);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return Rect::MinMax(lo, hi);
    }

private:
    int NewGroup(const Canvas& canvas, const Camera* camera) {
        _groups.push_back(Group{canvas.SortingLayerIndex(), canvas.SortingOrder(), camera, {}});
        return static_cast<int>(_groups.size() - 1);
    }

    std::vector<Group>& _groups;
};

UiSystem::UiSystem(FrameLoop& loop) : _loop(loop), _events(std::make_unique<EventSystem>(*this)) {
    _hooks.push_back(loop.Extension<InputSystem>().OnFrameEvents().Subscribe([this](const std::vector<InputEvent>& events) {
        for (const InputEvent& e : events) _events->Process(e);
    }));
    _hooks.push_back(loop.Hook(FramePhase::Layout).Subscribe([this] { RunLayoutPhase(); }));
    _hooks.push_back(loop.Hook(FramePhase::Render).Subscribe([this] {
        BuildDrawList(_drawList);
        _drawListReady.Invoke(_drawList);
    }));
}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Current() { return FrameLoop::Current().Extension<UiSystem>(); }

UiSystem* UiSystem::TryCurrent() {
    FrameLoop* loop = FrameLoop::TryCurrent();
    return loop ? &loop->Extension<UiSystem>() : nullptr;
}

void UiSystem::RegisterCanvas(Canvas& canvas) { _canvases.push_back(&canvas); }
void UiSystem::UnregisterCanvas(Canvas& canvas) { std::erase(_canvases, &canvas); }

namespace {

// A canvas under another enabled one is nested even before that one has woken: a scene built in one go
// adds a nested canvas's scaler while its parent canvas is still waiting for its first enable, and a
// canvas placed as a root then would keep that scale and size under its parent for good.
bool UnderAnotherCanvas(const Canvas& canvas) {
    for (const RectTransform* t = canvas.GetTransform().Parent(); t; t = t->Parent())
        if (const Canvas* c = t->Slots().canvas; c && !c->IsDestroyed() && c->IsEnabled()) return true;
    return false;
}

}  // namespace

void UiSystem::UpdateRootCanvases() {
    const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    for (Canvas* canvas : _canvases) {
        if (canvas->IsDestroyed() || !canvas->GetGameObject().ActiveInHierarchy() || !canvas->IsEnabled()) continue;
        if (!canvas->IsRootCanvas() || UnderAnotherCanvas(*canvas)) continue;
        const auto* scaler = canvas->GetComponent<CanvasScaler>();
        const float scale = scaler && scaler->IsEnabled() ? scaler->ScaleFor(screen) : 1.0f;
        canvas->SetScaleFactor(scale);
        RectTransform& t = canvas->GetTransform();
        t.SetPivot(Vector2::Half());
        t.SetSizeDelta(screen / scale);
        const Camera* camera = canvas->GetRenderMode() == Canvas::RenderMode::ScreenSpaceCamera ? canvas->WorldCamera()
                                                                                                 : nullptr;
        if (camera) {
            // In front of the camera, filling its view.
            const RectTransform& ct = camera->GetTransform();
            t.SetPosition(ct.Position() + camera->Forward() * canvas->PlaneDistance());
            t.SetRotation(ct.Rotation());
            const float s = scale * camera->UnitsPerPixel();
            t.SetLocalScale({s, s, s});
        } else {
            if (t.Parent()) {
                t.SetPosition({screen.x / 2, screen.y / 2, 0});
            } else {
                t.SetLocalPosition({screen.x / 2, screen.y / 2, 0});
            }
            t.SetLocalEulerAngles({0, 0, 0});
            t.SetLocalScale({scale, scale, scale});
        }
    }
}

void UiSystem::RunLayoutPhase() {
    UpdateRootCanvases();
    // Layout changes sizes, and size listeners may ask for more layout; a few rounds settle it, and a
    // cycle that never settles is cut off rather than hanging the frame.
    for (int round = 0; round < 4; ++round) {
        const bool rebuilt = LayoutRebuilder::RebuildPending();
        RectTransform::DeliverSizeChanges();
        if (!rebuilt && !LayoutRebuilder::HasPending()) break;
    }
}

void UiSystem::Collect(std::vector<Group>& groups) {
    Walker walker(groups);
    SceneManager& scenes = _loop.Scenes();
    std::vector<Scene*> all = scenes.LoadedScenes();
    all.push_back(&scenes.DontDestroyOnLoadScene());
    for (Scene* scene : all)
        for (GameObject* root : scene->RootGameObjects()) walker.Visit(*root, {});
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
}

void UiSystem::BuildDrawList(DrawList& out) {
    out.Clear();
    out.width = Screen::Width();
    out.height = Screen::Height();
    _meshRebuilds = 0;
    std::vector<Group> groups;
    Collect(groups);
    int graphics = 0;
    for (const Group& group : groups) {
        for (const Item& item : group.items) {
            Graphic& g = *item.graphic;
            const UiMesh& mesh = g.Mesh();
            Color tint = g.DrawTint();
            tint.a *= item.alpha;
            if (tint.a <= 0 || mesh.Empty()) continue;
            if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) continue;
            ++graphics;
            const Matrix4x4& m = g.GetTransform().LocalToWorldMatrix();
            for (const UiMeshBatch& batch : mesh.Batches()) {
                if (batch.indices.empty()) continue;
                const auto base = static_cast<std::uint32_t>(out.vertices.size());
                const Color batchTint = batch.tintAlphaOnly ? Color(1, 1, 1, tint.a) : tint;
                for (const UiVertex& v : batch.vertices) {
                    const Vector3 world = m.MultiplyPoint(Vector3(v.position.x, v.position.y, 0));
                    const Vector2 p = group.camera ? group.camera->WorldToScreenPoint(world).XY() : world.XY();
                    out.vertices.push_back(DrawVertex{p.x, p.y, v.uv.x, v.uv.y, (v.color * batchTint).ToRgba32()});
                }
                DrawCommand command;
                command.texture = batch.texture ? batch.texture : Texture::White();
                command.firstIndex = static_cast<std::uint32_t>(out.indices.size());
                command.indexCount = static_cast<std::uint32_t>(batch.indices.size());
                for (std::uint32_t index : batch.indices) out.indices.push_back(base + index);
                command.clipped = item.clipped;
                command.clip = item.clip;
                command.effect = g.Effect();
                if (g.Effect() != DrawEffect::None) command.parameters = g.Parameters();
                out.Classify(command);
                command.source = &g.GetGameObject();
                command.kind = g.DrawKind();
                command.sortingLayer = group.layer;
                command.sortingOrder = group.order;
                out.commands.push_back(std::move(command));
            }
        }
    }
    _stats = Stats{graphics, static_cast<int>(out.commands.size()), static_cast<int>(out.vertices.size()),
                   _meshRebuilds};
}

std::vector<RaycastResult> UiSystem::RaycastAll(Vector2 point) {
    std::vector<RaycastResult> hits;
    if (!point.IsFinite()) {
        PlatformLog::Error("A raycast at a point that is not a number was refused");
        return hits;
    }
    if (point.x < 0 || point.y < 0 || point.x > Screen::Width() || point.y > Screen::Height()) {
        PlatformLog::Error("A raycast at (" + std::to_string(point.x) + ", " + std::to_string(point.y) +
                           ") lies outside the " + std::to_string(Screen::Width()) + " x " +
                           std::to_string(Screen::Height()) + " screen and hits nothing");
        return hits;
    }
    std::vector<Group> groups;
    Collect(groups);
    int depth = 0;
    for (const Group& group : groups) depth += static_cast<int>(group.items.size());
    for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
        for (auto it = g->items.rbegin(); it != g->items.rend(); ++it) {
            --depth;
            const Item& item = *it;
            if (!item.blocksRaycasts || !item.graphic->RaycastTarget()) continue;
            if (item.clipped && !item.clip.Contains(point)) continue;
            // Scaled away to nothing: it covers no point, not even the one it collapsed to.
            const Vector3 scale = item.graphic->GetTransform().LossyScale();
            if (scale.x == 0 || scale.y == 0) continue;
            const auto local =
                RectTransformUtility::ScreenPointToLocalPointInRectangle(item.graphic->GetTransform(), point, g->camera);
            if (!local || !item.graphic->RaycastLocal(*local)) continue;
            hits.push_back(RaycastResult{&item.graphic->GetGameObject(), item.graphic, point, g->layer, g->order, depth});
        }
    }
    return hits;
}

}  // namespace Runtime
