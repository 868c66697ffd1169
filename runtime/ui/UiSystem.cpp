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

// A graphic in drawing order, with what its ancestors impose on it: the nearest canvas group and mask
// above it, as indices into the walk's nodes (-1 for none).
struct UiSystem::Item {
    Graphic* graphic;
    int alpha;
    int clip;
    // Where it stands in the frame's own list (for a list made whole or brought up to date from this walk).
    bool drawn = false;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::uint32_t firstCommand = 0;
    std::uint32_t commandCount = 0;
};

// A sorting group: the graphics of a root canvas, or of a nested canvas that overrides sorting.
struct UiSystem::Group {
    int layer;
    int order;
    const Camera* camera;
    std::vector<Item> items;
};

// A canvas group on the way down, with the one above it (the alpha is worked out each frame, so a fade
// walks nothing).
struct UiSystem::AlphaNode {
    const CanvasGroup* group;
    int parent;
    float alpha = 1;
    bool blocks = true;
};

// A mask on the way down, with the one above it; its rectangle is worked out each frame.
struct UiSystem::ClipNode {
    const RectTransform* transform;
    const Camera* camera;
    int parent;
    Rect clip;
};

// What the walk read of a canvas it passed: when any of it changes, the groups are walked for again.
struct UiSystem::CanvasSeen {
    const Canvas* canvas;
    int layer;
    int order;
    bool overrideSorting;
    Canvas::RenderMode mode;
    const Camera* camera;
};

struct UiSystem::Retained {
    std::uint64_t structure = 0;  // the scene manager's structure version it was walked at; 0: never
    std::vector<Group> groups;
    std::vector<AlphaNode> alphas;
    std::vector<ClipNode> clips;
    std::vector<CanvasSeen> canvases;
    // Whether the UI system's own list was made whole from this walk, so that it can be brought up to
    // date in place.
    bool listInPlace = false;

    // A graphic's kept vertices are current when they are of the UI system's `epoch`.
    static bool RefreshVertices(Graphic& graphic, const UiMesh& mesh, const Color& tint, const Camera* camera,
                                std::uint64_t epoch);
    bool Patch(DrawList& out, std::uint64_t epoch, int& graphics, int& vertexRebuilds);
};

class UiSystem::Walker {
public:
    explicit Walker(Retained& into) : _into(into) {}

    struct State {
        int group = -1;
        int alpha = -1;
        int clip = -1;
        const Camera* camera = nullptr;
    };

    void Visit(const GameObject& object, State state) {
        if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
        const RectTransform& t = object.GetTransform();
        const auto& slots = t.Slots();
        if (Canvas* canvas = slots.canvas; canvas && canvas->IsActiveAndEnabled()) {
            _into.canvases.push_back(CanvasSeen{canvas, canvas->SortingLayerIndex(), canvas->SortingOrder(),
                                                canvas->OverrideSorting(), canvas->GetRenderMode(),
                                                canvas->WorldCamera()});
            if (state.group < 0) {
                const Camera* camera = canvas->GetRenderMode() == Canvas::RenderMode::ScreenSpaceCamera
                                           ? canvas->WorldCamera()
                                           : nullptr;
                state = State{NewGroup(*canvas, camera), -1, -1, camera};
            } else if (canvas->OverrideSorting()) {
                state.group = NewGroup(*canvas, state.camera);
            }
        }
        if (CanvasGroup* g = slots.group; g && g->IsActiveAndEnabled()) {
            _into.alphas.push_back(AlphaNode{g, state.alpha});
            state.alpha = static_cast<int>(_into.alphas.size() - 1);
        }
        if (state.group >= 0) {
            if (Graphic* graphic = slots.graphic; graphic && graphic->IsActiveAndEnabled())
                _into.groups[static_cast<std::size_t>(state.group)].items.push_back(
                    Item{graphic, state.alpha, state.clip, false, 0, 0, 0, 0, 0, 0});
            if (RectMask* mask = slots.mask; mask && mask->IsActiveAndEnabled()) {
                _into.clips.push_back(ClipNode{&t, state.camera, state.clip, {}});
                state.clip = static_cast<int>(_into.clips.size() - 1);
            }
        }
        // In place: destroyed children wait for the end of the frame and are passed over.
        for (const auto& child : object._children) Visit(*child, state);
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
        _into.groups.push_back(Group{canvas.SortingLayerIndex(), canvas.SortingOrder(), camera, {}});
        return static_cast<int>(_into.groups.size() - 1);
    }

    Retained& _into;
};

UiSystem::UiSystem(FrameLoop& loop)
    : _loop(loop), _retained(std::make_unique<Retained>()), _events(std::make_unique<EventSystem>(*this)) {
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

void UiSystem::ForgetRetained() {
    _retained->structure = 0;
    _retained->listInPlace = false;
    ++_epoch;
}

bool UiSystem::CanvasesChanged() const {
    for (const CanvasSeen& seen : _retained->canvases) {
        const Canvas& c = *seen.canvas;
        if (c.SortingLayerIndex() != seen.layer || c.SortingOrder() != seen.order ||
            c.OverrideSorting() != seen.overrideSorting || c.GetRenderMode() != seen.mode ||
            c.WorldCamera() != seen.camera)
            return true;
    }
    return false;
}

UiSystem::Retained& UiSystem::Collect() {
    Retained& kept = *_retained;
    SceneManager& scenes = _loop.Scenes();
    // A kept walk is checked against the structure first: only while that is unchanged are the canvases
    // it saw all alive.
    _walked = kept.structure != scenes.StructureVersion() || CanvasesChanged();
    if (_walked) {
        kept.listInPlace = false;
        kept.groups.clear();
        kept.alphas.clear();
        kept.clips.clear();
        kept.canvases.clear();
        Walker walker(kept);
        for (const auto& scene : scenes._loaded)
            for (const auto& root : scene->_roots) walker.Visit(*root, {});
        for (const auto& root : scenes.DontDestroyOnLoadScene()._roots) walker.Visit(*root, {});
        std::stable_sort(kept.groups.begin(), kept.groups.end(), [](const Group& a, const Group& b) {
            return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
        });
        kept.structure = scenes.StructureVersion();
    }
    // Parents come before their children in both lists.
    for (AlphaNode& node : kept.alphas) {
        const CanvasGroup& g = *node.group;
        if (g.IgnoreParentGroups()) {
            node.alpha = g.Alpha();
            node.blocks = g.BlocksRaycasts();
        } else {
            const AlphaNode* parent = node.parent < 0 ? nullptr : &kept.alphas[static_cast<std::size_t>(node.parent)];
            node.alpha = (parent ? parent->alpha : 1.0f) * g.Alpha();
            node.blocks = (parent ? parent->blocks : true) && g.BlocksRaycasts();
        }
    }
    for (ClipNode& node : kept.clips) {
        const Rect own = Walker::ScreenBounds(*node.transform, node.camera);
        node.clip = node.parent < 0 ? own : Rect::Intersect(kept.clips[static_cast<std::size_t>(node.parent)].clip, own);
    }
    return kept;
}

namespace {

// What an item shows this frame: its tint with the fades above it, and its clip.
struct Look {
    Color tint;
    bool clipped;
    Rect clip;
    bool visible;
};

}  // namespace

// Brings the graphic's kept screen vertices up to date; true when they were made again.
bool UiSystem::Retained::RefreshVertices(Graphic& g, const UiMesh& mesh, const Color& tint, const Camera* camera,
                                         std::uint64_t epoch) {
    const RectTransform& transform = g.GetTransform();
    const std::uint64_t transformVersion = transform.Version();
    Graphic::DrawCache& cache = g._drawCache;
    bool fresh = cache.epoch != epoch || cache.meshGeneration != g._meshGeneration ||
                 cache.transformVersion != transformVersion || !(cache.tint == tint) || cache.effect != g.Effect();
    if (!fresh) {
        for (const Graphic::DrawCache::Batch& b : cache.batches) {
            const auto& texture = mesh.Batches()[b.meshBatch].texture;
            if ((texture ? texture : Texture::White())->Version() != b.textureVersion) {
                fresh = true;
                break;
            }
        }
    }
    if (!fresh) return false;
    cache.vertices.clear();
    cache.indices.clear();
    cache.batches.clear();
    const Matrix4x4& m = transform.LocalToWorldMatrix();
    for (std::size_t bi = 0; bi < mesh.Batches().size(); ++bi) {
        const UiMeshBatch& batch = mesh.Batches()[bi];
        if (batch.indices.empty()) continue;
        const auto base = static_cast<std::uint32_t>(cache.vertices.size());
        const Color batchTint = batch.tintAlphaOnly ? Color(1, 1, 1, tint.a) : tint;
        for (const UiVertex& v : batch.vertices) {
            const Vector3 world = m.MultiplyPoint(Vector3(v.position.x, v.position.y, 0));
            const Vector2 p = camera ? camera->WorldToScreenPoint(world).XY() : world.XY();
            cache.vertices.push_back(DrawVertex{p.x, p.y, v.uv.x, v.uv.y, (v.color * batchTint).ToRgba32()});
        }
        Graphic::DrawCache::Batch entry;
        entry.meshBatch = bi;
        entry.textureVersion = (batch.texture ? batch.texture : Texture::White())->Version();
        entry.firstIndex = static_cast<std::uint32_t>(cache.indices.size());
        entry.indexCount = static_cast<std::uint32_t>(batch.indices.size());
        for (std::uint32_t index : batch.indices) cache.indices.push_back(base + index);
        cache.batches.push_back(entry);
    }
    cache.meshGeneration = g._meshGeneration;
    cache.transformVersion = transformVersion;
    cache.tint = tint;
    cache.effect = g.Effect();
    // Through a camera the vertices also follow the camera and the screen: made every frame.
    cache.epoch = camera ? 0 : epoch;
    return true;
}

namespace {

Look LookOf(Graphic& g, const UiMesh& mesh, float alpha, const Rect* clip) {
    Look look{g.DrawTint(), clip != nullptr, clip ? *clip : Rect{}, true};
    look.tint.a *= alpha;
    look.visible = !(look.tint.a <= 0 || mesh.Empty()) && !(look.clipped && (look.clip.width <= 0 || look.clip.height <= 0));
    return look;
}

// The command fields that follow the graphic and its clip rather than its vertices.
void SetLooks(DrawCommand& command, Graphic& g, const Look& look) {
    command.clipped = look.clipped;
    command.clip = look.clip;
    command.effect = g.Effect();
    if (g.Effect() != DrawEffect::None) {
        command.parameters = g.Parameters();
    } else if (!command.parameters.Values().empty()) {
        command.parameters = {};
    }
}

}  // namespace

// The list of the frame before, brought up to date where it stands: only the graphics that changed are
// written again. False, with the list half written, when the list's shape changed (a graphic shown,
// hidden or given more or fewer vertices); the caller then makes it whole.
bool UiSystem::Retained::Patch(DrawList& out, std::uint64_t epoch, int& graphics, int& vertexRebuilds) {
    Retained& kept = *this;
    for (Group& group : kept.groups) {
        for (Item& item : group.items) {
            Graphic& g = *item.graphic;
            const UiMesh& mesh = g.Mesh();
            const Look look = LookOf(g, mesh, item.alpha < 0 ? 1.0f : kept.alphas[static_cast<std::size_t>(item.alpha)].alpha,
                                     item.clip < 0 ? nullptr : &kept.clips[static_cast<std::size_t>(item.clip)].clip);
            if (look.visible != item.drawn) return false;
            if (!look.visible) continue;
            ++graphics;
            const bool fresh = RefreshVertices(g, mesh, look.tint, group.camera, epoch);
            const Graphic::DrawCache& cache = g._drawCache;
            if (fresh) {
                if (cache.vertices.size() != item.vertexCount || cache.indices.size() != item.indexCount ||
                    cache.batches.size() != item.commandCount) {
                    // Not classified yet: the whole list makes these vertices again, and classifies them.
                    g._drawCache.epoch = 0;
                    return false;
                }
                ++vertexRebuilds;
                std::copy(cache.vertices.begin(), cache.vertices.end(), out.vertices.begin() + item.firstVertex);
                std::uint32_t* to = out.indices.data() + item.firstIndex;
                for (std::size_t i = 0; i < cache.indices.size(); ++i) to[i] = item.firstVertex + cache.indices[i];
            }
            for (std::size_t k = 0; k < cache.batches.size(); ++k) {
                DrawCommand& command = out.commands[item.firstCommand + k];
                SetLooks(command, g, look);
                if (!fresh) continue;
                Graphic::DrawCache::Batch& b = g._drawCache.batches[k];
                const auto& texture = mesh.Batches()[b.meshBatch].texture;
                command.texture = texture ? texture : Texture::White();
                command.firstIndex = item.firstIndex + b.firstIndex;
                command.indexCount = b.indexCount;
                out.Classify(command);
                b.opaque = command.opaque;
                b.filter = command.filter;
            }
        }
    }
    return true;
}

void UiSystem::BuildDrawList(DrawList& out) {
    _meshRebuilds = 0;
    Retained& kept = Collect();
    const bool own = &out == &_drawList;
    int graphics = 0;
    int vertexRebuilds = 0;
    if (own && kept.listInPlace && !_walked && out.width == Screen::Width() && out.height == Screen::Height() &&
        kept.Patch(out, _epoch, graphics, vertexRebuilds)) {
        _stats = Stats{graphics,      static_cast<int>(out.commands.size()), static_cast<int>(out.vertices.size()),
                       _meshRebuilds, vertexRebuilds,                        _walked};
        return;
    }
    // Made whole: the places the items take in it are kept only for the frame's own list.
    kept.listInPlace = false;
    graphics = 0;
    vertexRebuilds = 0;
    out.Clear();
    out.width = Screen::Width();
    out.height = Screen::Height();
    for (Group& group : kept.groups) {
        for (Item& item : group.items) {
            Graphic& g = *item.graphic;
            const UiMesh& mesh = g.Mesh();
            const Look look = LookOf(g, mesh, item.alpha < 0 ? 1.0f : kept.alphas[static_cast<std::size_t>(item.alpha)].alpha,
                                     item.clip < 0 ? nullptr : &kept.clips[static_cast<std::size_t>(item.clip)].clip);
            item.drawn = look.visible;
            if (!look.visible) continue;
            ++graphics;
            const bool fresh = Retained::RefreshVertices(g, mesh, look.tint, group.camera, _epoch);
            if (fresh) ++vertexRebuilds;
            Graphic::DrawCache& cache = g._drawCache;
            const auto base = static_cast<std::uint32_t>(out.vertices.size());
            const auto firstIndex = static_cast<std::uint32_t>(out.indices.size());
            item.firstVertex = base;
            item.vertexCount = static_cast<std::uint32_t>(cache.vertices.size());
            item.firstIndex = firstIndex;
            item.indexCount = static_cast<std::uint32_t>(cache.indices.size());
            item.firstCommand = static_cast<std::uint32_t>(out.commands.size());
            item.commandCount = static_cast<std::uint32_t>(cache.batches.size());
            out.vertices.insert(out.vertices.end(), cache.vertices.begin(), cache.vertices.end());
            out.indices.resize(out.indices.size() + cache.indices.size());
            std::uint32_t* to = out.indices.data() + firstIndex;
            for (std::size_t i = 0; i < cache.indices.size(); ++i) to[i] = base + cache.indices[i];
            for (Graphic::DrawCache::Batch& b : cache.batches) {
                const auto& texture = mesh.Batches()[b.meshBatch].texture;
                DrawCommand command;
                command.texture = texture ? texture : Texture::White();
                command.firstIndex = firstIndex + b.firstIndex;
                command.indexCount = b.indexCount;
                SetLooks(command, g, look);
                if (fresh) {
                    out.Classify(command);
                    b.opaque = command.opaque;
                    b.filter = command.filter;
                } else {
                    command.opaque = b.opaque;
                    command.filter = b.filter;
                }
                command.source = &g.GetGameObject();
                command.kind = g.DrawKind();
                command.sortingLayer = group.layer;
                command.sortingOrder = group.order;
                out.commands.push_back(std::move(command));
            }
        }
    }
    kept.listInPlace = own;
    _stats = Stats{graphics,       static_cast<int>(out.commands.size()), static_cast<int>(out.vertices.size()),
                   _meshRebuilds,  vertexRebuilds,                        _walked};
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
    const Retained& kept = Collect();
    int depth = 0;
    for (const Group& group : kept.groups) depth += static_cast<int>(group.items.size());
    for (auto g = kept.groups.rbegin(); g != kept.groups.rend(); ++g) {
        for (auto it = g->items.rbegin(); it != g->items.rend(); ++it) {
            --depth;
            const Item& item = *it;
            const bool blocks = item.alpha < 0 || kept.alphas[static_cast<std::size_t>(item.alpha)].blocks;
            if (!blocks || !item.graphic->RaycastTarget()) continue;
            if (item.clip >= 0 && !kept.clips[static_cast<std::size_t>(item.clip)].clip.Contains(point)) continue;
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
