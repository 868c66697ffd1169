#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/core/Event.h"
#include "runtime/math/Matrix4x4.h"
#include "runtime/math/Quaternion.h"
#include "runtime/math/Rect.h"
#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"

namespace Runtime {

class GameObject;
class Graphic;
class Canvas;
class CanvasGroup;
class RectMask;
class IMeshModifier;

enum class Axis { Horizontal = 0, Vertical = 1 };

// The placement of a scene object: every object has one, and every one is a rect transform.
//
// Its rectangle is set against its parent's: the anchors are fractions of the parent's rectangle, the
// size delta is what the rectangle adds to the distance between the anchors, the pivot is the fraction
// of its own rectangle that sits at the anchored position, and the anchored position is measured from
// the anchors' reference point. A root object, or one under a parent without a size, has its pivot at
// the anchored position itself, so plain objects are placed by their local position as expected.
//
// On top of that: a local position (x, y from the above, z of its own), Euler rotation in degrees kept
// in 0..360 (applied about z, then x, then y: a card flips about y), and scale. World values go
// through the parents. The canvas and its units: y grows upward; on a screen-space canvas world units
// are screen pixels with the origin at the bottom-left corner. Main thread only.
class RectTransform {
public:
    explicit RectTransform(GameObject& owner);
    ~RectTransform();
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    GameObject& GetGameObject() const { return *_owner; }
    RectTransform* Parent() const;

    // Reparenting. Keeping world placement changes the local values so that the object stays where it
    // is on screen; otherwise the local values stay and it moves with its new parent.
    void SetParent(RectTransform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const;
    RectTransform& GetChild(std::size_t index) const;
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling();
    void SetAsLastSibling();

    // --- The rectangle ---
    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Changing the pivot keeps the anchored position, so the rectangle moves around the point.
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, _anchoredPosition.y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({_anchoredPosition.x, y}); }
    void SetSizeDelta(Vector2 v);
    // The corners' offsets from their anchors (lower-left and upper-right).
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches to the parent's rectangle (anchors 0..1, no offsets).
    void StretchToParent();

    // In local space, relative to the pivot.
    Rect GetRect() const;
    // The rectangle as the parent sees it (in the parent's local space, ignoring rotation and scale).
    Rect RectInParentSpace() const;
    // Lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> WorldCorners() const;
    std::array<Vector3, 4> LocalCorners() const;

    // Fired in the layout phase of a frame in which the rectangle's size changed (also for changes made
    // by the parent's size or by a layout group).
    Event<>& OnSizeChanged();

    // --- Position, rotation, scale ---
    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 v);
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Vector3 LocalEulerAngles() const { return _localEuler; }
    // Each angle is brought into 0..360.
    void SetLocalEulerAngles(Vector3 degrees);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q) { SetLocalEulerAngles(q.EulerAngles()); }
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 v);
    // The product of the scales up to the root (exact without rotations about x or y).
    Vector3 LossyScale() const;

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().InverseAffine(); }
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocalMatrix().MultiplyPoint(world); }
    Vector3 TransformVector(Vector3 local) const { return LocalToWorldMatrix().MultiplyVector(local); }
    Vector3 InverseTransformVector(Vector3 world) const { return WorldToLocalMatrix().MultiplyVector(world); }

    // Changes whenever the world matrix or the rectangle of this object may have changed; caches of
    // drawn geometry compare it. A number is never handed out twice, not even to another transform.
    std::uint64_t Version() const;

    // What the UI toolkit keeps per object, so that drawing and hit tests need no component searches.
    struct UiSlots {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        RectMask* mask = nullptr;
        std::vector<IMeshModifier*> meshModifiers;
    };
    UiSlots& Slots() { return _slots; }
    const UiSlots& Slots() const { return _slots; }

    // The layout phase: size-changed events of the transforms that have listeners.
    static void DeliverSizeChanges();

private:
    friend class GameObject;

    Vector2 AnchorReference() const;
    void Touch();
    // Position, rotation or scale changed: this object's world matrix and its subtree's.
    void InvalidateWorld();
    // Anchors, size, pivot or parent changed: the rectangles of the subtree too.
    void InvalidateRect();
    void ChildrenInvalidateRect();
    void ValidateRect() const;
    static bool Finite(Vector2 v, const char* what, const RectTransform& t);

    GameObject* _owner;
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{};
    Vector2 _sizeDelta{100, 100};
    float _localZ = 0;
    Vector3 _localEuler{};
    // Kept with the angles, so that neither the world matrix nor the world rotation turns degrees into
    // a rotation again.
    Quaternion _localRotation = Quaternion::Euler(Vector3{});
    Vector3 _localScale{1, 1, 1};

    mutable bool _rectDirty = true;
    mutable bool _worldDirty = true;
    mutable Rect _rect;
    mutable Matrix4x4 _world;
    // The world rotation, made with the world matrix (the parents' rotations times the local one).
    mutable Quaternion _worldRotation;
    mutable std::uint64_t _version = 0;

    std::unique_ptr<Event<>> _sizeChanged;
    Vector2 _deliveredSize{};
    UiSlots _slots;
};

using Transform = RectTransform;

}  // namespace Runtime
