#include "runtime/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Runtime {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

Quaternion AxisAngle(float ax, float ay, float az, float degrees) {
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {ax * s, ay * s, az * s, std::cos(half)};
}
}  // namespace

float NormalizeAngle(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // Rounding can leave 360 itself, or a hair below 0 turned into 360.
    if (r >= 360.0f) r = 0;
    return r;
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Quaternion Quaternion::Euler(Vector3 d) {
    return AxisAngle(0, 1, 0, d.y) * AxisAngle(1, 0, 0, d.x) * AxisAngle(0, 0, 1, d.z);
}

Vector3 Quaternion::Rotate(Vector3 v) const {
    const Vector3 u(x, y, z);
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Vector3 Quaternion::EulerAngles() const {
    // The inverse of Euler: R = Ry * Rx * Rz, so m21 = -sin(x).
    const float m21 = 2 * (y * z - w * x);
    const float sx = std::clamp(-m21, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::abs(sx) < 0.99999f) {
        ex = std::asin(sx);
        ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    } else {
        // Looking straight up or down: only y - z or y + z is defined; put it all in y.
        ex = sx > 0 ? std::numbers::pi_v<float> / 2 : -std::numbers::pi_v<float> / 2;
        ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        ez = 0;
    }
    return {NormalizeAngle(ex * kRadToDeg), NormalizeAngle(ey * kRadToDeg), NormalizeAngle(ez * kRadToDeg)};
}

}  // namespace Runtime
