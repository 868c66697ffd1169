/*
 * Turns a list of points into a band of quads, one for each segment, with optional dots on top.
 * Setters refuse or drop values that are not finite and mark the geometry dirty. PopulateMesh then
 * resolves the points, merges neighbours that coincide, works out where the segments' edges meet
 * at each corner, and appends the line before the dots.
 */
#include "runtime/ui/Polyline.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/platform/PlatformLog.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/ui/NineSlice.h"

namespace Runtime {

namespace {

// A quarter turn counterclockwise with y up: direction (1, 0) gives (0, 1).
Vector2 LeftNormal(Vector2 direction) { return {-direction.y, direction.x}; }
// Positive when b lies counterclockwise of a, which PopulateMesh reads as a left turn.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

void AddTriangle(UiMeshBatch& batch, Vector2 a, Vector2 b, Vector2 c) {
    const auto base = static_cast<std::uint32_t>(batch.vertices.size());
    for (Vector2 p : {a, b, c}) batch.vertices.push_back(UiVertex{p, Vector2(0, 0), Color::White()});
    // Clockwise (y up), as quads are wound.
    if (Cross(b - a, c - a) <= 0) batch.indices.insert(batch.indices.end(), {base, base + 1, base + 2});
    else batch.indices.insert(batch.indices.end(), {base, base + 2, base + 1});
}

}  // namespace

void Polyline::SetPoints(std::vector<Vector2> points) {
    const auto before = points.size();
    std::erase_if(points, [](Vector2 p) { return !p.IsFinite(); });
    if (points.size() != before)
        PlatformLog::Error("The polyline '" + Name() + "' was given " + std::to_string(before - points.size()) +
                           " point(s) that are not numbers; they are left out");
    _points = std::move(points);
    SetVerticesDirty();
}

void Polyline::AddPoint(Vector2 point) {
    if (!point.IsFinite()) {
        PlatformLog::Error("The polyline '" + Name() + "' was given a point that is not a number; it is left out");
        return;
    }
    _points.push_back(point);
    SetVerticesDirty();
}

void Polyline::SetSpace(PointSpace space) {
    if (space == _space) return;
    _space = space;
    SetVerticesDirty();
}

// Returns true only when the field really changed; a refused or equal value gives false and
// rebuilds nothing.
bool Polyline::SetSizeField(float& field, float value, const char* what) {
    if (!(value >= 0) || !std::isfinite(value)) {
        PlatformLog::Error("The polyline '" + Name() + "' was given the " + what + " " + std::to_string(value) +
                           ", which is not a size; it keeps " + std::to_string(field));
        return false;
    }
    if (value == field) return false;
    field = value;
    SetVerticesDirty();
    return true;
}

void Polyline::SetThickness(float thickness) { SetSizeField(_thickness, thickness, "thickness"); }
void Polyline::SetDotDiameter(float diameter) { SetSizeField(_dotDiameter, diameter, "dot diameter"); }

void Polyline::SetDotColor(std::optional<Color> color) {
    if (color == _dotColor) return;
    _dotColor = color;
    SetVerticesDirty();
}

void Polyline::PopulateMesh(UiMesh& mesh, const Rect& rect) {
    // Repeated points have no direction: they are one point.
    std::vector<Vector2> points;
    points.reserve(_points.size());
    for (Vector2 p : _points) {
        const Vector2 q = ResolvePoint(_space, p, rect);
        // Compares squared lengths, so points within 0.0001 of the last kept one are dropped. This
        // keeps Normalized below from meeting a segment of no length. Only neighbours are merged:
        // a line may come back to an earlier point.
        if (points.empty() || (q - points.back()).SqrMagnitude() > 1e-8f) points.push_back(q);
    }

    const float half = _thickness / 2;
    if (points.size() >= 2 && half > 0) {
        UiMeshBatch& batch = mesh.BatchFor(nullptr);
        const std::size_t segments = points.size() - 1;
        std::vector<Vector2> directions(segments), normals(segments);
        for (std::size_t i = 0; i < segments; ++i) {
            directions[i] = (points[i + 1] - points[i]).Normalized();
            normals[i] = LeftNormal(directions[i]);
        }
        // Where each segment's left and right edges start and end.
        std::vector<Vector2> startLeft(segments), startRight(segments), endLeft(segments), endRight(segments);
        // The two outer ends have no neighbour to join, so their edges lie straight across the
        // segment.
        startLeft[0] = points[0] + normals[0] * half;
        startRight[0] = points[0] - normals[0] * half;
        endLeft[segments - 1] = points[segments] + normals[segments - 1] * half;
        endRight[segments - 1] = points[segments] - normals[segments - 1] * half;
        for (std::size_t i = 1; i < segments; ++i) {
            const Vector2 p = points[i];
            const Vector2 n0 = normals[i - 1], n1 = normals[i];
            const Vector2 sum = n0 + n1;
            // The sum of the two unit normals points along the bisector, and its cosine against
            // one normal is that of half the turn. When the line doubles back the normals cancel
            // out, and 0 selects the bevel.
            const float cosHalf = sum.SqrMagnitude() > 1e-8f ? Vector2::Dot(sum.Normalized(), n0) : 0.0f;
            if (cosHalf > 1.0f / MiterLimit) {
                // Moving half / cosHalf along the bisector keeps each edge `half` away from its
                // segment. With thickness 4 and a right-angle turn, cosHalf is about 0.707 and the
                // mitre about 2.83 long. At MiterLimit 3 the mitre ends once cosHalf falls to 1/3,
                // a turn of about 141 degrees.
                const Vector2 miter = sum.Normalized() * (half / cosHalf);
                endLeft[i - 1] = startLeft[i] = p + miter;
                endRight[i - 1] = startRight[i] = p - miter;
            } else {
                // Too sharp for a mitre: both segments end square at the point, which leaves a
                // wedge open on the outer side.
                endLeft[i - 1] = p + n0 * half;
                endRight[i - 1] = p - n0 * half;
                startLeft[i] = p + n1 * half;
                startRight[i] = p - n1 * half;
                // The bevel closes the outer side of the turn; the inner side is covered by both segments.
                if (Cross(directions[i - 1], directions[i]) > 0) AddTriangle(batch, p, endRight[i - 1], startRight[i]);
                else AddTriangle(batch, p, endLeft[i - 1], startLeft[i]);
            }
        }
        // White leaves the final colour to the graphic, and the null texture makes the texture
        // coordinates irrelevant.
        const Color white = Color::White();
        for (std::size_t i = 0; i < segments; ++i)
            AppendQuad(batch, {startRight[i], startLeft[i], endLeft[i], endRight[i]},
                       {Vector2(0, 0), Vector2(0, 0), Vector2(0, 0), Vector2(0, 0)}, {white, white, white, white});
    }

    if (_dotDiameter > 0 && !points.empty()) {
        // The texture is requested at a whole size, rounded up, while the quads below keep the
        // exact diameter: 6.5 asks for a circle of 7 and draws it at 6.5.
        const auto dot = ShapeTextures::Circle(std::ceil(_dotDiameter));
        UiMeshBatch& batch = mesh.BatchFor(dot->GetTexture());
        batch.tintAlphaOnly = _dotColor.has_value();
        const Color c = _dotColor.value_or(Color::White());
        const float r = _dotDiameter / 2;
        // Uses the merged points, so repeated ones get a single dot; a lone point gets a dot
        // although it has no line.
        for (Vector2 p : points)
            AppendQuad(batch, {p + Vector2(-r, -r), p + Vector2(-r, r), p + Vector2(r, r), p + Vector2(r, -r)},
                       {Vector2(0, 1), Vector2(0, 0), Vector2(1, 0), Vector2(1, 1)}, {c, c, c, c});
    }
}

}  // namespace Runtime
