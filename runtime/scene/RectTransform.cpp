/*
 * Computes the rectangle and world matrix of a scene object from its anchors, pivot, size and
 * parent, and caches both until something they depend on changes. Setters store a value and mark
 * caches stale down the subtree; getters rebuild on demand, bringing the parent up to date first.
 * That gives the rule the invalidation walks rely on: below a stale transform everything is stale
 * too. Version numbers let a reader notice a change without comparing matrices. Size events are
 * separate from this and go out only when DeliverSizeChanges is called.
 */
#include "runtime/scene/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"

namespace Runtime {

namespace {
// One counter serves every transform, so a later change gets a larger number whichever transform
// it happens in.
std::uint64_t nextVersion = 1;
// The transforms whose size-changed event has been asked for.
std::vector<RectTransform*>& SizeWatchers() {
    static std::vector<RectTransform*> watchers;
    return watchers;
}
// With a divisor of almost zero the first value is returned unchanged, which keeps infinities out
// of the local scale when a parent is scaled to nothing.
float SafeDivide(float a, float b) { return std::abs(b) < 1e-12f ? a : a / b; }
}  // namespace

RectTransform::RectTransform(GameObject& owner) : _owner(&owner) {}

// Only transforms with a size event are in the watcher list, and leaving one there would make
// DeliverSizeChanges reach freed memory.
RectTransform::~RectTransform() {
    if (_sizeChanged) std::erase(SizeWatchers(), this);
}

RectTransform* RectTransform::Parent() const {
    GameObject* parent = _owner->Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void RectTransform::SetParent(RectTransform* parent, bool worldPositionStays) {
    GameObject* target = parent ? &parent->GetGameObject() : nullptr;
    if (target == _owner->Parent()) return;
    if (!worldPositionStays) {
        _owner->SetParent(target);
        return;
    }
    // The world values are read before the move, because afterwards they would be computed from
    // the new parent.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    _owner->SetParent(target);
    SetPosition(position);
    SetRotation(rotation);
    // The local scale is what remains after the new parent's share: a world scale of 2 under a
    // parent scaled by 4 becomes 0.5.
    const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
    SetLocalScale({SafeDivide(scale.x, parentScale.x), SafeDivide(scale.y, parentScale.y), SafeDivide(scale.z, parentScale.z)});
}

std::size_t RectTransform::ChildCount() const { return _owner->ChildCount(); }
RectTransform& RectTransform::GetChild(std::size_t index) const { return _owner->GetChild(index)->GetTransform(); }
std::size_t RectTransform::SiblingIndex() const { return _owner->SiblingIndex(); }
void RectTransform::SetSiblingIndex(std::size_t index) { _owner->SetSiblingIndex(index); }
void RectTransform::SetAsFirstSibling() { _owner->SetSiblingIndex(0); }
void RectTransform::SetAsLastSibling() { _owner->SetAsLastSibling(); }

bool RectTransform::Finite(Vector2 v, const char* what, const RectTransform& t) {
    if (v.IsFinite()) return true;
    PlatformLog::Error(std::string("Refused a non-finite ") + what + " for '" + t._owner->Name() + "'");
    return false;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == _anchorMin || !Finite(v, "anchor", *this)) return;
    _anchorMin = v;
    InvalidateRect();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == _anchorMax || !Finite(v, "anchor", *this)) return;
    _anchorMax = v;
    InvalidateRect();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Both corners are checked before either is stored, so a refused one leaves the anchors as
    // they were.
    if (!Finite(min, "anchor", *this) || !Finite(max, "anchor", *this)) return;
    if (min == _anchorMin && max == _anchorMax) return;
    _anchorMin = min;
    _anchorMax = max;
    InvalidateRect();
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == _pivot || !Finite(v, "pivot", *this)) return;
    _pivot = v;
    InvalidateRect();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (v == _anchoredPosition || !Finite(v, "anchored position", *this)) return;
    _anchoredPosition = v;
    // The rectangle is relative to the pivot and does not depend on this position, so only the
    // matrices become stale.
    InvalidateWorld();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == _sizeDelta || !Finite(v, "size", *this)) return;
    _sizeDelta = v;
    InvalidateRect();
}

Vector2 RectTransform::OffsetMin() const { return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot); }
Vector2 RectTransform::OffsetMax() const {
    return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2::One() - _pivot);
}

// Moves the lower corner while the upper one stays put. With size delta 100, pivot 0.5 and
// position 0 the offsets are -50 and 50; setting -30 gives a change of 20, size delta 80 and
// position 10, so the offsets become -30 and 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    if (!Finite(v, "offset", *this)) return;
    const Vector2 offset = v - OffsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += Vector2::Scale(offset, Vector2::One() - _pivot);
    InvalidateRect();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    if (!Finite(v, "offset", *this)) return;
    const Vector2 offset = v - OffsetMax();
    _sizeDelta += offset;
    // The position takes the pivot's share of the growth, which holds the lower corner still: at
    // pivot 0.5, growing by 20 moves it by 10.
    _anchoredPosition += Vector2::Scale(offset, _pivot);
    InvalidateRect();
}

// Solves the size formula of ValidateRect for the size delta on one axis. With a parent 800 wide
// and anchors at 0.25 and 0.75, a width of 500 needs a delta of 500 - 400 = 100. Without a parent
// the delta is the size itself.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vector2 parentSize = Parent() ? Parent()->GetRect().Size() : Vector2::Zero();
    Vector2 delta = _sizeDelta;
    if (axis == Axis::Horizontal)
        delta.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
    else
        delta.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
    SetSizeDelta(delta);
}

void RectTransform::StretchToParent() {
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta({0, 0});
    SetAnchoredPosition({0, 0});
}

// Asking for the parent's rectangle validates the parent first, so the work climbs to the nearest
// ancestor that is up to date.
void RectTransform::ValidateRect() const {
    if (!_rectDirty) return;
    const RectTransform* parent = Parent();
    const Vector2 parentSize = parent ? parent->GetRect().Size() : Vector2::Zero();
    const Vector2 size = Vector2::Scale(_anchorMax - _anchorMin, parentSize) + _sizeDelta;
    // Places the pivot at the local origin: a width of 500 with pivot 0.5 runs from -250 to 250.
    _rect = Rect(-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y);
    _rectDirty = false;
    _version = nextVersion++;
}

Rect RectTransform::GetRect() const {
    ValidateRect();
    return _rect;
}

// Finds the point in the parent's space from which the anchored position is measured. For a parent
// running from -400 to 400, anchors at 0.25 and 0.75 and pivot 0, the fraction is 0.25 and the
// point is -200. A root measures from zero.
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = Parent();
    if (!parent) return Vector2::Zero();
    const Rect p = parent->GetRect();
    const Vector2 fraction = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
    return p.Min() + Vector2::Scale(p.Size(), fraction);
}

// Applies translation only; this transform's rotation and scale do not enter the result.
Rect RectTransform::RectInParentSpace() const {
    const Rect r = GetRect();
    const Vector2 at = AnchorReference() + _anchoredPosition;
    return Rect(at.x + r.x, at.y + r.y, r.width, r.height);
}

std::array<Vector3, 4> RectTransform::LocalCorners() const {
    const Rect r = GetRect();
    return {Vector3(r.x, r.y), Vector3(r.x, r.YMax()), Vector3(r.XMax(), r.YMax()), Vector3(r.XMax(), r.y)};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    auto corners = LocalCorners();
    const Matrix4x4& m = LocalToWorldMatrix();
    for (auto& c : corners) c = m.MultiplyPoint(c);
    return corners;
}

Event<>& RectTransform::OnSizeChanged() {
    if (!_sizeChanged) {
        _sizeChanged = std::make_unique<Event<>>();
        // The present size is the baseline, so a new listener hears of later changes and not of
        // the size it started with.
        _deliveredSize = GetRect().Size();
        SizeWatchers().push_back(this);
    }
    return *_sizeChanged;
}

void RectTransform::DeliverSizeChanges() {
    // By index and on a copy: a listener may create or destroy transforms.
    const std::vector<RectTransform*> watchers = SizeWatchers();
    for (RectTransform* t : watchers) {
        // The pointer is looked up in the live list before it is used, since an earlier listener
        // may have freed that transform.
        if (std::find(SizeWatchers().begin(), SizeWatchers().end(), t) == SizeWatchers().end()) continue;
        if (t->_owner->IsDestroyed()) continue;
        const Vector2 size = t->GetRect().Size();
        if (size == t->_deliveredSize) continue;
        // Recorded before the listeners run, so a failing one is not called again for the same
        // size, and a size they change themselves is reported by the next delivery.
        t->_deliveredSize = size;
        try {
            t->_sizeChanged->Invoke();
        } catch (const std::exception& e) {
            PlatformLog::Error("A size-changed listener of '" + t->_owner->Name() + "' failed: " + e.what());
        }
    }
}

Vector3 RectTransform::LocalPosition() const {
    const Vector2 xy = AnchorReference() + _anchoredPosition;
    return {xy.x, xy.y, _localZ};
}

void RectTransform::SetLocalPosition(Vector3 v) {
    if (!v.IsFinite()) {
        PlatformLog::Error("Refused a non-finite position for '" + _owner->Name() + "'");
        return;
    }
    // Inverse of LocalPosition: the position is stored relative to the anchors, so it follows when
    // the parent's size changes.
    const Vector2 anchored = v.XY() - AnchorReference();
    // Placing an object where it already is moves nothing: its subtree keeps its matrices (root
    // canvases and followers are placed again every frame).
    if (anchored == _anchoredPosition && v.z == _localZ) return;
    _anchoredPosition = anchored;
    _localZ = v.z;
    InvalidateWorld();
}

Vector3 RectTransform::Position() const { return LocalToWorldMatrix().Translation(); }

void RectTransform::SetPosition(Vector3 world) {
    const RectTransform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

void RectTransform::SetLocalEulerAngles(Vector3 d) {
    if (!d.IsFinite()) {
        PlatformLog::Error("Refused a non-finite rotation for '" + _owner->Name() + "'");
        return;
    }
    const Vector3 normalized(NormalizeAngle(d.x), NormalizeAngle(d.y), NormalizeAngle(d.z));
    if (normalized == _localEuler) return;
    _localEuler = normalized;
    _localRotation = Quaternion::Euler(_localEuler);
    InvalidateWorld();
}

// The matrix call is made for its side effect of refreshing _worldRotation.
Quaternion RectTransform::Rotation() const {
    LocalToWorldMatrix();
    return _worldRotation;
}

void RectTransform::SetRotation(const Quaternion& world) {
    const RectTransform* parent = Parent();
    // World rotation is the parent's times the local one, so the parent's inverse has to be
    // applied on the left.
    SetLocalRotation(parent ? parent->Rotation().Inverse() * world : world);
}

void RectTransform::SetLocalScale(Vector3 v) {
    if (v == _localScale) return;
    if (!v.IsFinite()) {
        PlatformLog::Error("Refused a non-finite scale for '" + _owner->Name() + "'");
        return;
    }
    _localScale = v;
    InvalidateWorld();
}

Vector3 RectTransform::LossyScale() const {
    const RectTransform* parent = Parent();
    return parent ? Vector3::Scale(parent->LossyScale(), _localScale) : _localScale;
}

const Matrix4x4& RectTransform::LocalToWorldMatrix() const {
    if (!_worldDirty) return _world;
    const Matrix4x4 local = Matrix4x4::TRS(LocalPosition(), _localRotation, _localScale);
    const RectTransform* parent = Parent();
    if (parent) {
        _world = parent->LocalToWorldMatrix() * local;
        // The parent's field can be read directly because the line above has just brought the
        // parent up to date.
        _worldRotation = parent->_worldRotation * _localRotation;
    } else {
        _world = local;
        _worldRotation = _localRotation;
    }
    _worldDirty = false;
    _version = nextVersion++;
    return _world;
}

// Both caches are rebuilt first because each rebuild takes a new number. Returning _version
// without that would give a value that the next read of the rectangle or matrix changes, with
// nothing having moved.
std::uint64_t RectTransform::Version() const {
    ValidateRect();
    LocalToWorldMatrix();
    return _version;
}

void RectTransform::Touch() { _version = nextVersion++; }

// A transform whose world matrix is stale has a stale subtree (a child's matrix is only ever computed
// from its parent's), so the walk stops at the first one already marked.
void RectTransform::InvalidateWorld() {
    if (_worldDirty) return;
    _worldDirty = true;
    Touch();
    for (const auto& child : _owner->_children) child->_transform.InvalidateWorld();
}

void RectTransform::InvalidateRect() {
    _rectDirty = true;
    // If the flag were left set, InvalidateWorld would return at once and this transform would get
    // no new version.
    _worldDirty = false;  // so that InvalidateWorld walks this subtree
    InvalidateWorld();
    ChildrenInvalidateRect();
}

// Marks rectangles stale below this one. A child is skipped only when both of its flags are set;
// one with just a stale matrix still has an old rectangle and must be visited.
void RectTransform::ChildrenInvalidateRect() {
    for (const auto& child : _owner->_children) {
        RectTransform& t = child->_transform;
        // A child's local position and size depend on this rectangle; the same holds below it.
        if (t._rectDirty && t._worldDirty) continue;
        t._rectDirty = true;
        t._worldDirty = false;
        t.InvalidateWorld();
        t.ChildrenInvalidateRect();
    }
}

}  // namespace Runtime
