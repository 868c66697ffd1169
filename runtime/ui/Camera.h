#pragma once

#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/Component.h"

namespace Runtime {

// An orthographic camera looking along its object's forward axis (+z): it maps world points to screen
// pixels (bottom-left origin) and back. Its view is `OrthographicSize` world units from the centre to
// the top edge, and as wide as the screen's aspect makes it.
class Camera : public Component {
public:
    ~Camera() override;

    float OrthographicSize() const { return _size; }
    void SetOrthographicSize(float size);
    // The main camera is the first active one marked main, or else the first active one; null when none.
    static Camera* Main();
    bool IsMain() const { return _isMain; }
    void SetMain(bool value) { _isMain = value; }

    // x, y in screen pixels; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The world point at screen (x, y) and distance z in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 Forward() const;
    // World units per screen pixel.
    float UnitsPerPixel() const;

protected:
    void OnAttached() override;

private:
    float _size = 5;
    bool _isMain = false;
};

}  // namespace Runtime
