/*
 * Shared groundwork of the layout groups: checks settings, gathers children, works out where
 * content starts, places children and notices when they change. In a pass CollectChildren fills
 * _rectChildren, a subclass states its totals and places the children, and RecordLayout then
 * copies their state into _childStates. At the next layout phase InputsChanged compares the live
 * children with that copy. The record has to follow the placement, or the group's own writes to
 * its children would look like outside changes.
 */
#include "runtime/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/LayoutUtility.h"

namespace Runtime {

// Works on the caller's variable, so the correction to 0 reaches it. True means the value can be
// used, even after correction: -3 is logged, becomes 0 and returns true, while NaN returns false
// and is left as it is.
bool LayoutGroup::CheckLength(float& value, const char* what) const {
    if (!std::isfinite(value)) {
        PlatformLog::Error("Layout group '" + Name() + "': refused the " + what + " " + std::to_string(value) +
                           "; it stays as it was");
        return false;
    }
    if (value < 0) {
        PlatformLog::Error("Layout group '" + Name() + "': the " + what + " " + std::to_string(value) +
                           " is negative and becomes 0");
        value = 0;
    }
    return true;
}

void LayoutGroup::SetPadding(Padding padding) {
    if (padding == _padding) return;
    // The checks edit the by-value copy and stop at the first refused side, so one bad side leaves
    // all four stored paddings unchanged.
    if (!CheckLength(padding.left, "left padding") || !CheckLength(padding.right, "right padding") ||
        !CheckLength(padding.top, "top padding") || !CheckLength(padding.bottom, "bottom padding"))
        return;
    SetProperty(_padding, padding);
}

void LayoutGroup::SetChildAlignment(ChildAlignment alignment) {
    const int value = static_cast<int>(alignment);
    // An enum class can carry an integer outside its enumerators, and AlignmentOnAxis calculates
    // with it: 9 would give a vertical alignment of 1.5.
    if (value < 0 || value > static_cast<int>(ChildAlignment::LowerRight)) {
        PlatformLog::Error("Layout group '" + Name() + "': refused the child alignment " + std::to_string(value));
        return;
    }
    SetProperty(_childAlignment, alignment);
}

float LayoutGroup::AlignmentOnAxis(Axis axis) const {
    // Relies on the enumerators running row by row, three to a row. MiddleRight is 5: 5 % 3 = 2
    // gives 1 horizontally, 5 / 3 = 1 gives 0.5 vertically.
    const int index = static_cast<int>(_childAlignment);
    return axis == Axis::Horizontal ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

float LayoutGroup::StartOffset(Axis axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + PaddingAlong(axis);
    const float available = Along(GetTransform().GetRect().Size(), axis);
    // With a width of 200, paddings of 10 left and 20 right and content of 100, 70 is spare, so
    // centred content starts at 10 + 35 = 45. Content that is too large makes the spare space
    // negative, and centred or right-aligned content then starts before the padding.
    return LeadingPadding(axis) + (available - required) * AlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, Axis axis) {
    if (axis == Axis::Horizontal) {
        _totalMin.x = totalMin;
        _totalPreferred.x = totalPreferred;
        _totalFlexible.x = totalFlexible;
    } else {
        _totalMin.y = totalMin;
        _totalPreferred.y = totalPreferred;
        _totalFlexible.y = totalFlexible;
    }
}

// Positions count from the parent's top-left corner, whatever the child was anchored to; its size is
// kept as it was on screen.
void LayoutGroup::PinToTopLeft(RectTransform& child) {
    const Vector2 corner(0, 1);
    if (child.AnchorMin() == corner && child.AnchorMax() == corner) return;
    // Read before the anchors move, since the rectangle depends on them. With both anchors on one
    // point the size delta is the size itself, which SetChildAlongAxis relies on.
    const Vector2 size = child.GetRect().Size();
    child.SetAnchors(corner, corner);
    child.SetSizeDelta(size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float position, float scale) const {
    PinToTopLeft(child);
    Vector2 at = child.AnchoredPosition();
    const Vector2 size = child.SizeDelta();
    const Vector2 pivot = child.Pivot();
    // The anchored position locates the pivot, so the distance from the leading edge to the pivot
    // is added. At position 10 with width 40 and pivot 0.5, x is 30. The y axis points up and its
    // pivot counts from the bottom, so height 40 with pivot 0.25 gives -10 - 30 = -40.
    if (axis == Axis::Horizontal)
        at.x = position + size.x * pivot.x * scale;
    else
        at.y = -position - size.y * (1 - pivot.y) * scale;
    child.SetAnchoredPosition(at);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float position, float size, float scale) const {
    PinToTopLeft(child);
    Vector2 delta = child.SizeDelta();
    if (axis == Axis::Horizontal)
        delta.x = std::max(0.0f, size);
    else
        delta.y = std::max(0.0f, size);
    // The size is written first because the overload called next reads it back to find the pivot.
    child.SetSizeDelta(delta);
    SetChildAlongAxis(child, axis, position, scale);
}

void LayoutGroup::CollectChildren() {
    _rectChildren.clear();
    for (GameObject* child : GetGameObject().Children()) {
        // Skipping keeps the rest in sibling order, which RecordLayout needs to match this list
        // against all the children.
        if (!child->ActiveInHierarchy() || LayoutUtility::IgnoresLayout(*child)) continue;
        _rectChildren.push_back(&child->GetTransform());
    }
}

bool LayoutGroup::InputsChanged() {
    if (LayoutController::InputsChanged()) return true;
    const std::vector<GameObject*> children = GetGameObject().Children();
    // Equal counts also keep the indexing of _childStates below in range.
    if (children.size() != _childStates.size()) return true;
    const bool scaleX = WatchesChildScale(Axis::Horizontal);
    const bool scaleY = WatchesChildScale(Axis::Vertical);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const GameObject& child = *children[i];
        const ChildState& was = _childStates[i];
        // Comparing by position catches reordering too: A, B turned into B, A differs at index 0.
        // The recorded pointer is only compared, not followed.
        if (&child != was.object || child.ActiveSelf() != was.active) return true;
        if (!was.laidOut) continue;
        const RectTransform& t = child.GetTransform();
        // The anchored position is not compared, so moving a child by hand does not by itself
        // start a new layout.
        if (t.SizeDelta() != was.sizeDelta || t.AnchorMin() != was.anchorMin || t.AnchorMax() != was.anchorMax ||
            t.Pivot() != was.pivot)
            return true;
        if ((scaleX && t.LocalScale().x != was.scale.x) || (scaleY && t.LocalScale().y != was.scale.y)) return true;
    }
    return false;
}

void LayoutGroup::RecordLayout(Axis axis) {
    LayoutController::RecordLayout(axis);
    const std::vector<GameObject*> children = GetGameObject().Children();
    bool sameChildren = children.size() == _childStates.size();
    for (std::size_t i = 0; sameChildren && i < children.size(); ++i)
        sameChildren = children[i] == _childStates[i].object && children[i]->ActiveSelf() == _childStates[i].active;
    // The first record of a changed set takes every field; later ones only the axis just laid out, so a
    // child that changes its own width while the heights are set is still seen.
    const bool all = !sameChildren;
    if (all) _childStates.assign(children.size(), ChildState{});
    std::size_t next = 0;  // the laid-out children are a subsequence of the children
    for (std::size_t i = 0; i < children.size(); ++i) {
        const RectTransform& t = children[i]->GetTransform();
        ChildState& s = _childStates[i];
        s.object = children[i];
        s.active = children[i]->ActiveSelf();
        // Both lists are walked in step. With children A, B, C and B ignored, the laid-out list is
        // A, C: A matches and advances next, B differs from C and is not laid out, then C matches.
        s.laidOut = next < _rectChildren.size() && _rectChildren[next] == &t;
        if (s.laidOut) ++next;
        const Vector3 scale = t.LocalScale();
        if (all || axis == Axis::Horizontal) {
            s.sizeDelta.x = t.SizeDelta().x;
            s.anchorMin.x = t.AnchorMin().x;
            s.anchorMax.x = t.AnchorMax().x;
            s.pivot.x = t.Pivot().x;
            s.scale.x = scale.x;
        }
        if (all || axis == Axis::Vertical) {
            s.sizeDelta.y = t.SizeDelta().y;
            s.anchorMin.y = t.AnchorMin().y;
            s.anchorMax.y = t.AnchorMax().y;
            s.pivot.y = t.Pivot().y;
            s.scale.y = scale.y;
        }
    }
}

}  // namespace Runtime
