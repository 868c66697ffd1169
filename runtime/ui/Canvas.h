#pragma once

#include <string>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {

class Camera;

// A surface that draws the graphics below it. A root canvas (none above it) is sized to the screen
// each frame (see CanvasScaler); a nested canvas draws with its parent's sorting unless it overrides
// it, which lifts its subtree into its own place in the drawing and hit-test order.
class Canvas : public Component {
public:
    enum class RenderMode {
        // World units are screen pixels; nothing between the canvas and the screen.
        ScreenSpaceOverlay,
        // Placed in front of a camera, which maps it to the screen.
        ScreenSpaceCamera,
    };

    ~Canvas() override;

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float d) { _planeDistance = d; }

    const std::string& SortingLayerName() const;
    // An unknown name is logged and the canvas stays on its layer.
    void SetSortingLayerName(const std::string& name);
    int SortingLayerIndex() const { return _layer; }
    int SortingOrder() const { return _order; }
    void SetSortingOrder(int order) { _order = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }

    bool IsRootCanvas() const;
    // The root canvas above this one (itself when it is a root).
    Canvas* RootCanvas();
    // The scale from canvas units to screen pixels of the root canvas (set by its scaler).
    float ScaleFactor() const;
    void SetScaleFactor(float factor);

    // The layer and order this canvas sorts by: its own when it is a root or overrides sorting,
    // otherwise its parent canvas's.
    int EffectiveSortingLayer() const;
    int EffectiveSortingOrder() const;

protected:
    void OnAttached() override;

private:
    const Canvas* ParentCanvas() const;

    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> _camera;
    float _planeDistance = 100;
    int _layer = 0;
    int _order = 0;
    bool _overrideSorting = false;
    float _scaleFactor = 1;
    bool _registered = false;
};

}  // namespace Runtime
