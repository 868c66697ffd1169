#pragma once

#include "runtime/math/Vector3.h"

namespace Runtime {

// A rotation. Euler angles are in degrees and applied about z, then x, then y.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr Quaternion Identity() { return {}; }
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
    // Degrees, each in 0..360.
    Vector3 EulerAngles() const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion operator*(const Quaternion& o) const;
    Vector3 Rotate(Vector3 v) const;
    bool operator==(const Quaternion&) const = default;
};

// Degrees brought into 0..360 (360 itself becomes 0).
float NormalizeAngle(float degrees);

}  // namespace Runtime
