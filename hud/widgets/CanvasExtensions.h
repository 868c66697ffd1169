#pragma once

#include "runtime/math/Vector3.h"

namespace Runtime {
class Camera;
class Canvas;
}  // namespace Runtime

namespace Tarnwick::Spades {

// Placing a world point on a canvas, for effects that fly between a scene position and a widget.
class CanvasExtensions {
public:
    CanvasExtensions() = delete;

    // The world point as a point of the canvas's rectangle (z 0), seen through `camera` (the main camera
    // when none is given). A point the canvas's plane cannot show (seen edge-on) reads as the origin.
    static Runtime::Vector3 WorldToCanvasPosition(const Runtime::Canvas& canvas, Runtime::Vector3 worldPosition,
                                                  const Runtime::Camera* camera = nullptr);
};

}  // namespace Tarnwick::Spades
