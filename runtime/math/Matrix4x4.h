#pragma once

#include <array>

#include "runtime/math/Quaternion.h"
#include "runtime/math/Vector3.h"

namespace Runtime {

// An affine transform (rotation, scale, translation) of points in 3D. m[row][column]; points are
// column vectors.
struct Matrix4x4 {
    std::array<std::array<float, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(Vector3 t);
    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4x4 TRS(Vector3 translation, const Quaternion& rotation, Vector3 scale);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Vector3 Translation() const { return {m[0][3], m[1][3], m[2][3]}; }
    // The inverse of an affine matrix; a singular one (a zero scale) gives the identity's inverse of the
    // translation only, so that a collapsed object maps points somewhere finite.
    Matrix4x4 InverseAffine() const;
    bool operator==(const Matrix4x4&) const = default;
};

}  // namespace Runtime
