/*
 * Moves a content rectangle behind a view in response to drags, the wheel, inertia and calls that
 * set a normalized position. Input handlers change the position at once; LateStep, hooked after
 * the updates while enabled, then springs or glides the content, measures the drag speed and tells
 * listeners about changes. All of it rests on _viewBounds and _contentBounds, which must be
 * refreshed with UpdateBounds after anything moves or resizes, because CalculateOffset only reads
 * them. Both are kept in the frame of Space, where they can be combined with anchored positions.
 */
#include "runtime/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/ControlSupport.h"
#include "runtime/ui/RectTransformUtility.h"
#include "runtime/ui/UiSystem.h"

namespace Runtime {

namespace {
float& AxisOf(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float AxisOf(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
// The tolerance grows with the values: 0.00001 up to 1, and 0.01 at 1000.
bool RoughlyEqual(float a, float b) { return std::abs(a - b) <= 1e-5f * std::max({1.0f, std::abs(a), std::abs(b)}); }
}  // namespace

RectTransform* ScrollRect::Content() const {
    GameObject* o = _content.Get();
    return o ? &o->GetTransform() : nullptr;
}

void ScrollRect::SetContent(RectTransform* content) { _content = content ? &content->GetGameObject() : nullptr; }

// Without a viewport the object's own rectangle is the view.
RectTransform& ScrollRect::ViewRect() const {
    GameObject* o = _viewport.Get();
    return o ? o->GetTransform() : GetTransform();
}

void ScrollRect::SetViewport(RectTransform* viewport) { _viewport = viewport ? &viewport->GetGameObject() : nullptr; }

void ScrollRect::SetElasticity(float seconds) {
    // Written so that NaN fails the comparison and is refused as well; 0 is allowed, and
    // SmoothDamp raises it to a tiny time.
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        PlatformLog::Error("Scroll view '" + Name() + "': refused the elasticity " + std::to_string(seconds));
        return;
    }
    _elasticity = seconds;
}

void ScrollRect::SetDecelerationRate(float rate) {
    if (!(rate >= 0 && rate <= 1)) {
        PlatformLog::Error("Scroll view '" + Name() + "': refused the deceleration rate " + std::to_string(rate));
        return;
    }
    _decelerationRate = rate;
}

void ScrollRect::SetScrollSensitivity(float value) {
    if (!std::isfinite(value)) {
        PlatformLog::Error("Scroll view '" + Name() + "': refused a scroll sensitivity that is not a number");
        return;
    }
    _scrollSensitivity = value;
}

// Cursor movements and bounds offsets are added to the content's anchored position as they are, so
// both are measured in the frame of the content's parent, or of the view if it has none. A result
// that is not null also means that there is content, which the drag handlers rely on.
RectTransform* ScrollRect::Space() const {
    RectTransform* content = Content();
    if (!content) return nullptr;
    return content->Parent() ? content->Parent() : &ViewRect();
}

Vector2 ScrollRect::ContentPosition() const {
    RectTransform* content = Content();
    return content ? content->AnchoredPosition() : Vector2::Zero();
}

void ScrollRect::SetContentPosition(Vector2 position) { SetContentAnchoredPosition(position); }

void ScrollRect::OnEnable() {
    _lateStep = FrameLoop::Current().Hook(FramePhase::AfterUpdates).Subscribe([this] { LateStep(); });
}

void ScrollRect::OnDisable() {
    // Ends the late steps along with every state that would carry over: a drag in progress, the
    // glide, and the note that the layout was run, so the next enabling lays out again.
    _lateStep.Unsubscribe();
    _dragging = false;
    _hasRebuiltLayout = false;
    _velocity = Vector2::Zero();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    // A press catches content that is still gliding.
    if (data.button == 0) _velocity = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* space = Space();
    if (data.button != 0 || !IsActiveAndEnabled() || !space) return;
    UpdateBounds();
    const Camera* camera = EventCameraFor(GetGameObject());
    const auto cursor = RectTransformUtility::ScreenPointToLocalPointInRectangle(*space, data.position, camera);
    if (!cursor) return;
    // The drag is measured from this pair of start values; without a hit on the plane no drag
    // begins and OnDrag does nothing.
    _pointerStartLocalCursor = *cursor;
    _contentStartPosition = Content()->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* space = Space();
    if (!_dragging || data.button != 0 || !IsActiveAndEnabled() || !space) return;
    const Camera* camera = EventCameraFor(GetGameObject());
    const auto cursor = RectTransformUtility::ScreenPointToLocalPointInRectangle(*space, data.position, camera);
    if (!cursor) return;
    UpdateBounds();
    // Computed from the start of the drag rather than from the last event, so rubber-band
    // corrections do not add up and bringing the pointer back brings the content back.
    Vector2 position = _contentStartPosition + (*cursor - _pointerStartLocalCursor);
    // Where the drag would take it, brought back inside; elastic content gives way less and less.
    const Vector2 offset = CalculateOffset(position - Content()->AnchoredPosition());
    position += offset;
    // After the correction the content sits at the edge; subtracting the damped offset, which has
    // the same sign, lets it out again. Pulled 20 units too far in a view of 100, it ends up about
    // 9.9 past the edge.
    if (_movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, _viewBounds.Size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, _viewBounds.Size().y);
    }
    SetContentAnchoredPosition(position);
}

// The velocity stays as the late steps left it, which is what makes the content glide after the
// release.
void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button == 0) _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    RectTransform* content = Content();
    if (!IsActiveAndEnabled() || !content) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = data.scrollDelta;
    // Turning the wheel up brings the top of the content into view: the content moves down.
    delta.y *= -1;
    // A view that scrolls one way takes the stronger of the two wheel directions. A scrollDelta of
    // (3, 1) is (3, -1) after the flip; in a vertical view x wins and the delta becomes (0, 3).
    if (_vertical && !_horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (_horizontal && !_vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->AnchoredPosition() + delta * _scrollSensitivity;
    // Elastic content may be wheeled past its edge here; LateStep springs it back.
    if (_movementType == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateStep() {
    RectTransform* content = Content();
    if (!content) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float dt = Time::Current().UnscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::Zero());
    // A frame without time would divide by zero in the drag speed below, so only the change report
    // runs then.
    if (dt > 0) {
        // While dragging, the pointer alone decides the position.
        if (!_dragging && (offset != Vector2::Zero() || _velocity != Vector2::Zero())) {
            Vector2 position = content->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                float& v = AxisOf(_velocity, axis);
                // Chosen for each axis by itself: one can spring back while the other still
                // glides. A glide that crosses the edge hands its speed to the spring in the next
                // step.
                if (_movementType == MovementType::Elastic && AxisOf(offset, axis) != 0) {
                    // Outside the view: spring back to the edge.
                    const float current = AxisOf(content->AnchoredPosition(), axis);
                    AxisOf(position, axis) = SmoothDamp(current, current + AxisOf(offset, axis), v, _elasticity, dt);
                    if (std::abs(v) < 1) v = 0;
                } else if (_inertia) {
                    // The rate is the share of speed left after one second, whatever the frame
                    // rate: at 0.25, two steps of half a second each halve the speed, from 400 to
                    // 200 to 100. A rate of 1 never slows down, 0 stops at once.
                    v *= std::pow(_decelerationRate, dt);
                    if (std::abs(v) < 1) v = 0;
                    AxisOf(position, axis) += v * dt;
                } else {
                    v = 0;
                }
            }
            if (_movementType == MovementType::Clamped) {
                // Measures the planned position before it is applied, so clamped content is never
                // set beyond the edge, not even for one frame.
                offset = CalculateOffset(position - content->AnchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (_dragging && _inertia) {
            // The speed of the drag, smoothed over about a tenth of a second, is what a release keeps.
            const Vector2 dragVelocity = (content->AnchoredPosition() - _prevPosition) / dt;
            // A frame of 0.02 seconds gives the new speed a weight of 0.2; from 0.1 seconds on it
            // replaces the old one.
            _velocity = Vector2::Lerp(_velocity, dragVelocity, std::min(1.0f, dt * 10));
        }
    }
    // A resized view or content is reported too, since it changes the normalized position without
    // any scrolling.
    if (_viewBounds != _prevViewBounds || _contentBounds != _prevContentBounds ||
        content->AnchoredPosition() != _prevPosition) {
        // Recorded before the listeners run, so content moved by one of them counts as a change in
        // the next late step.
        UpdatePrevData();
        _onValueChanged.Invoke(NormalizedPosition());
    }
}

void ScrollRect::EnsureLayoutHasRebuilt() {
    // Sizes laid out this frame are not there before the layout phase; the first look at the content
    // lays it out at once, so that a position set right after building is measured against real sizes.
    if (_hasRebuiltLayout) return;
    // Set before the layout runs, so a call that comes back here during it does not start another
    // one.
    _hasRebuiltLayout = true;
    if (auto* ui = UiSystem::TryCurrent()) ui->RunLayoutPhase();
}

ScrollRect::Bounds ScrollRect::BoundsInSpace(const RectTransform& rect) const {
    const RectTransform* space = Space();
    const auto corners = rect.WorldCorners();
    Bounds b;
    // Takes the extremes of all the corners, so a rectangle rotated against the space is measured
    // by the upright box around it.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vector2 p = space ? space->InverseTransformPoint(corners[i]).XY() : corners[i].XY();
        if (i == 0) {
            b.min = b.max = p;
        } else {
            b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
            b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
        }
    }
    return b;
}

void ScrollRect::UpdateBounds() {
    RectTransform* content = Content();
    if (!content) return;
    _viewBounds = BoundsInSpace(ViewRect());
    const Bounds raw = BoundsInSpace(*content);
    // Content smaller than the view counts as the view's size, grown away from its pivot, so that it
    // rests at its pivot's side instead of bouncing between both edges.
    Vector2 size = raw.Size();
    Vector2 center = (raw.min + raw.max) * 0.5f;
    const Vector2 excess = _viewBounds.Size() - size;
    const Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (AxisOf(excess, axis) > 0) {
            // With a view from 0 to 100, content from 60 to 100 and pivot 1, the excess is 60 and
            // the centre moves from 80 to 50. The bounds become 0 to 100 and the upper edge stays
            // where it was. Pivot 0.5 leaves the centre alone.
            AxisOf(center, axis) -= AxisOf(excess, axis) * (AxisOf(pivot, axis) - 0.5f);
            AxisOf(size, axis) = AxisOf(_viewBounds.Size(), axis);
        }
    }
    _contentBounds = {center - size * 0.5f, center + size * 0.5f};
}

// Returns the correction that would bring the content back to the view's edge after moving by
// `delta`. With a view from 0 to 100 and content from 0 to 300, a delta of 20 opens a gap at the
// low side and gives -20. UpdateBounds has made the content at least as large as the view, so
// apart from rounding only one side of an axis can have a gap. Gaps up to 0.001 are ignored, which
// keeps rounding from waking the spring.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted) return offset;
    const Vector2 min = _contentBounds.min + delta, max = _contentBounds.max + delta;
    if (_horizontal) {
        const float maxOffset = _viewBounds.max.x - max.x;
        const float minOffset = _viewBounds.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (_vertical) {
        const float maxOffset = _viewBounds.max.y - max.y;
        const float minOffset = _viewBounds.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = Content();
    if (!content) return;
    const Vector2 current = content->AnchoredPosition();
    // A locked axis takes the current value before the check below, so a bad number there does no
    // harm.
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    if (!position.IsFinite()) {
        PlatformLog::Error("Scroll view '" + Name() + "': refused a content position that is not a number");
        return;
    }
    if (position == current) return;
    content->SetAnchoredPosition(position);
    // Callers go on to use the bounds, which the move has just made out of date.
    UpdateBounds();
}

float ScrollRect::NormalizedOnAxis(int axis) {
    UpdateBounds();
    const float content = AxisOf(_contentBounds.Size(), axis);
    const float view = AxisOf(_viewBounds.Size(), axis);
    const float viewMin = AxisOf(_viewBounds.min, axis), contentMin = AxisOf(_contentBounds.min, axis);
    // With nothing hidden the division would be by zero or nearly so; the answer is then only
    // which side the content leans to.
    if (content <= view || RoughlyEqual(content, view)) return viewMin > contentMin ? 1.0f : 0.0f;
    // 0 shows the left or lower end, 1 the right or upper end. A view from 0 to 100 over content
    // from -50 to 250 gives 50 / 200, or 0.25.
    return (viewMin - contentMin) / (content - view);
}

float ScrollRect::HorizontalNormalizedPosition() { return NormalizedOnAxis(0); }
float ScrollRect::VerticalNormalizedPosition() { return NormalizedOnAxis(1); }
Vector2 ScrollRect::NormalizedPosition() { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedPositionOnAxis(position.x, 0);
    SetNormalizedPositionOnAxis(position.y, 1);
}

// Writes the anchored position directly, so it also works on an axis the user cannot scroll.
// Values outside 0 to 1 are not clamped here.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* content = Content();
    if (!content) return;
    if (!std::isfinite(value)) {
        PlatformLog::Error("Scroll view '" + Name() + "': refused a normalized position that is not a number");
        return;
    }
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float hidden = AxisOf(_contentBounds.Size(), axis) - AxisOf(_viewBounds.Size(), axis);
    // Where the content's lower (left) edge goes, and the anchored position that puts it there.
    const float contentMin = AxisOf(_viewBounds.min, axis) - value * hidden;
    Vector2 anchored = content->AnchoredPosition();
    const float target = AxisOf(anchored, axis) + contentMin - AxisOf(_contentBounds.min, axis);
    if (std::abs(AxisOf(anchored, axis) - target) <= 0.01f) return;
    AxisOf(anchored, axis) = target;
    content->SetAnchoredPosition(anchored);
    // A glide still running would carry the content away from the position just set.
    AxisOf(_velocity, axis) = 0;
    UpdateBounds();
}

void ScrollRect::UpdatePrevData() {
    RectTransform* content = Content();
    _prevPosition = content ? content->AnchoredPosition() : Vector2::Zero();
    _prevViewBounds = _viewBounds;
    _prevContentBounds = _contentBounds;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    // Without a view size there is nothing to scale by; returning the whole offset cancels the
    // caller's correction, so the content follows the pointer freely.
    if (viewSize <= 0) return overStretching;
    const float sign = overStretching < 0 ? -1.0f : 1.0f;
    // Grows ever more slowly with the pull and stays below viewSize, however far the pointer goes.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring towards `target` that reaches it in about `smoothTime`, never past it.
float ScrollRect::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // Keeps omega finite when the elasticity is 0; the spring then gets to its target almost at
    // once.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the output has reached or crossed the target from the side it started on; it then
    // stops there with no speed left.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

}  // namespace Runtime
