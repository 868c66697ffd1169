#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"
#include "runtime/math/Rect.h"
#include "runtime/math/Vector2.h"
#include "runtime/render/DrawList.h"

namespace Runtime {

class Camera;
class Canvas;
class EventSystem;
class FrameLoop;
class GameObject;
class Graphic;
class RectTransform;

// What a raycast hit: the graphic, its object, and where it sits in the drawing order.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Vector2 screenPosition;
    int sortingLayer = 0;
    int sortingOrder = 0;
    // Position in the drawing order: higher is drawn later (on top).
    int depth = 0;
};

// The UI of the current frame loop: it sizes the root canvases to the screen, runs the layout phase,
// turns the canvases into the frame's draw list, answers raycasts, and owns the event system.
//
// Drawing and hit testing share one order: by sorting layer, then sorting order, then hierarchy (depth
// first, scenes in load order). A canvas starts its own sorting group when it is a root canvas or has
// override sorting on; any other canvas draws as part of its parent's group. Graphics outside every
// canvas are not drawn. Main thread only.
class UiSystem {
public:
    explicit UiSystem(FrameLoop& loop);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem& Current();
    static UiSystem* TryCurrent();

    EventSystem& Events() { return *_events; }

    // The list of the last render phase (empty before the first frame).
    const DrawList& GetDrawList() const { return _drawList; }
    // Builds a list of what is on screen now (layout is not run first).
    void BuildDrawList(DrawList& out);
    // Fired at the render phase with the new list; the window back end draws it.
    Event<const DrawList&>& OnDrawListReady() { return _drawListReady; }

    // Every raycast target under the point, topmost first. Canvas groups that do not block raycasts
    // let the point through to what is below them; masks clip hits as they clip drawing.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

    // Sizes the root canvases to the screen now (also done at every layout phase).
    void UpdateRootCanvases();
    // The layout phase: root canvases, layout rebuilds and size-changed events, until nothing changes
    // (a few rounds at most).
    void RunLayoutPhase();

    // Drawing statistics of the last list, for benchmarks and the debug overlay.
    struct Stats {
        int graphics = 0;
        int commands = 0;
        int vertices = 0;
        int meshRebuilds = 0;
        // Graphics whose screen vertices were made again (the others kept theirs from the list before).
        int vertexRebuilds = 0;
        // Whether the scenes were walked again for what to draw (something was added, removed,
        // reordered, shown, hidden or re-sorted).
        bool walked = false;
    };
    const Stats& LastStats() const { return _stats; }
    // Counted by graphics as they rebuild their geometry.
    void CountMeshRebuild() { ++_meshRebuilds; }

    // Canvases register as they are attached, so that root canvases are found without a search.
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);

    // The list keeps, between frames, what it walked the scenes for and each graphic's screen vertices;
    // this drops both, so that the next list is made from nothing (tests compare the two).
    void ForgetRetained();

private:
    struct Item;
    struct Group;
    struct AlphaNode;
    struct ClipNode;
    struct CanvasSeen;
    struct Retained;
    class Walker;
    // Brings the kept walk up to date (walking again only when the structure changed) and works out this
    // frame's alphas and clip rectangles.
    Retained& Collect();
    bool CanvasesChanged() const;

    FrameLoop& _loop;
    std::unique_ptr<Retained> _retained;
    std::uint64_t _epoch = 1;
    bool _walked = false;
    std::vector<Canvas*> _canvases;
    std::unique_ptr<EventSystem> _events;
    DrawList _drawList;
    Event<const DrawList&> _drawListReady;
    std::vector<Subscription> _hooks;
    Stats _stats;
    int _meshRebuilds = 0;
};

}  // namespace Runtime
