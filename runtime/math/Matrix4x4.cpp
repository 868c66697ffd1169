/*
 * Builds, combines, applies and inverts affine transforms whose translation sits in the last
 * column. Products apply the right-hand matrix first, so parent * child takes a child-space point
 * to the parent's space. The point and vector methods read only the top three rows, and the
 * inverse relies on the bottom row being 0, 0, 0, 1.
 */
#include "runtime/math/Matrix4x4.h"

#include <cmath>

namespace Runtime {

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, const Quaternion& q, Vector3 s) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // Each column is a rotated axis times its own scale, which is why s.x runs down the first
    // column. The formula expects a unit quaternion. A quarter turn about z has z = w = 0.7071, so
    // the first column becomes (0, s.x, 0): x turns into y.
    r.m[0] = {(1 - 2 * (yy + zz)) * s.x, 2 * (xy - wz) * s.y, 2 * (xz + wy) * s.z, t.x};
    r.m[1] = {2 * (xy + wz) * s.x, (1 - 2 * (xx + zz)) * s.y, 2 * (yz - wx) * s.z, t.y};
    r.m[2] = {2 * (xz - wy) * s.x, 2 * (yz + wx) * s.y, (1 - 2 * (xx + yy)) * s.z, t.z};
    r.m[3] = {0, 0, 0, 1};
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] + m[i][3] * o.m[3][j];
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the translation column, as suits directions and offsets.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::InverseAffine() const {
    // The inverse of the upper 3x3 by cofactors, then the translation brought back through it.
    const auto& a = m;
    const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    Matrix4x4 r;
    // The determinant is the product of the scales for a TRS matrix, so a uniform scale of 0.00005
    // (1.25e-13) also lands here. The finite test catches NaN, which the comparison lets through.
    if (std::abs(det) < 1e-12f || !std::isfinite(det)) {
        r.m[0][3] = -a[0][3];
        r.m[1][3] = -a[1][3];
        r.m[2][3] = -a[2][3];
        return r;
    }
    const float inv = 1.0f / det;
    // Cofactors are placed transposed: those of row 0 fill column 0.
    r.m[0] = {c00 * inv, (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv, (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv, 0};
    r.m[1] = {c01 * inv, (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv, (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv, 0};
    r.m[2] = {c02 * inv, (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv, (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv, 0};
    // With scale 2 and translation 4, the inverse has scale 0.5 and translation -2, so 24 maps
    // back to 10.
    const Vector3 t = r.MultiplyVector(Translation());
    r.m[0][3] = -t.x;
    r.m[1][3] = -t.y;
    r.m[2][3] = -t.z;
    return r;
}

}  // namespace Runtime
