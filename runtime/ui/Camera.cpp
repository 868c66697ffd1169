/*
 * Converts points between world space and screen pixels for an orthographic view, and keeps the
 * list of attached cameras that Main() searches. OnAttached adds a camera and the destructor
 * removes it, so the list never outlives its entries. Both conversions share UnitsPerPixel and
 * undo each other.
 */
#include "runtime/ui/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/platform/PlatformLog.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"

namespace Runtime {

namespace {
// Non-owning, in order of attachment, which decides between equal candidates in Main().
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::~Camera() { std::erase(Cameras(), this); }

void Camera::OnAttached() { Cameras().push_back(this); }

void Camera::SetOrthographicSize(float size) {
    // The negated test also catches NaN. A size of 0 would make WorldToScreenPoint divide by zero.
    if (!(size > 0) || !std::isfinite(size)) {
        PlatformLog::Error("Camera '" + Name() + "': refused an orthographic size that is not positive");
        return;
    }
    _size = size;
}

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->_isMain) return c;
        if (!first) first = c;
    }
    return first;
}

// A size of 5 on a screen 1000 pixels high gives 10 / 1000 = 0.01 units per pixel.
float Camera::UnitsPerPixel() const { return 2 * _size / static_cast<float>(Screen::Height()); }

Vector3 Camera::Forward() const { return GetTransform().Rotation().Rotate({0, 0, 1}); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const RectTransform& t = GetTransform();
    const Vector3 local = t.Rotation().Inverse().Rotate(world - t.Position());
    const float upp = UnitsPerPixel();
    return {local.x / upp + Screen::Width() * 0.5f, local.y / upp + Screen::Height() * 0.5f, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const RectTransform& t = GetTransform();
    const float upp = UnitsPerPixel();
    const Vector3 local((screen.x - Screen::Width() * 0.5f) * upp, (screen.y - Screen::Height() * 0.5f) * upp, screen.z);
    return t.Position() + t.Rotation().Rotate(local);
}

}  // namespace Runtime
