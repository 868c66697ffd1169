/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. A
 * pointer position becomes a fraction of the track, then a normalized value, then a value, which
 * Set clamps, stores, draws and announces, in that order. The fill and the handle are held as
 * references to their objects and looked up at each use, so the code that uses them copes with
 * either being absent.
 */
#include "runtime/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/ControlSupport.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransformUtility.h"

namespace Runtime {

namespace {
// Returns a reference so that UpdateVisuals can assign to the chosen axis; the overload below
// reads from constant vectors.
float& AxisOf(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float AxisOf(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void Slider::SetMinValue(float min) {
    if (!std::isfinite(min)) {
        PlatformLog::Error("Slider '" + Name() + "': refused the minimum " + std::to_string(min));
        return;
    }
    _min = min;
    Set(_value, true);
    // Needed even after Set, which returns early when the value itself did not move. With 0.5 in a
    // range of 0 to 1, a minimum of -1 keeps the value but shifts the handle from 0.5 to 0.75.
    UpdateVisuals();
}

void Slider::SetMaxValue(float max) {
    if (!std::isfinite(max)) {
        PlatformLog::Error("Slider '" + Name() + "': refused the maximum " + std::to_string(max));
        return;
    }
    _max = max;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
    UpdateVisuals();
}

float Slider::ClampValue(float value) const {
    // std::clamp needs its bounds in order, and the minimum may be above the maximum (10 down to
    // 0).
    const float lo = std::min(_min, _max), hi = std::max(_min, _max);
    float v = std::clamp(value, lo, hi);
    if (_wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

// Infinity is accepted and ends at a bound, but NaN must be stopped here because it would pass
// through the clamp. The new value is stored and drawn before listeners run, so a listener reads
// the new state, and one that sets the same value again stops at the equality test.
void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) {
        PlatformLog::Error("Slider '" + Name() + "': refused a value that is not a number");
        return;
    }
    const float v = ClampValue(value);
    if (v == _value) return;
    _value = v;
    UpdateVisuals();
    if (notify) _onValueChanged.Invoke(_value);
}

float Slider::NormalizedValue() const {
    // Guards the division. A range that runs downwards still works: 7 between 10 and 0 gives -3 /
    // -10 = 0.3.
    if (std::abs(_max - _min) < 1e-6f) return 0;
    return std::clamp((_value - _min) / (_max - _min), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    if (std::isnan(normalized)) {
        PlatformLog::Error("Slider '" + Name() + "': refused a normalized value that is not a number");
        return;
    }
    // Goes through the usual clamping and rounding: 0.33 of a whole-number range of 0 to 10 is
    // 3.3, stored as 3.
    SetValue(_min + (_max - _min) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

RectTransform* Slider::FillRect() const {
    GameObject* o = _fill.Get();
    return o ? &o->GetTransform() : nullptr;
}

void Slider::SetFillRect(RectTransform* rect) {
    _fill = rect ? &rect->GetGameObject() : nullptr;
    UpdateVisuals();
}

RectTransform* Slider::HandleRect() const {
    GameObject* o = _handle.Get();
    return o ? &o->GetTransform() : nullptr;
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handle = rect ? &rect->GetGameObject() : nullptr;
    UpdateVisuals();
}

int Slider::AxisIndex() const {
    return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const { return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom; }

// Tested on the press and again on each drag, so a slider disabled in mid-drag stops following the
// pointer.
bool Slider::MayDrag(const PointerEventData& data) const {
    return IsActiveAndEnabled() && IsInteractable() && data.button == 0;
}

// The anchors that UpdateVisuals sets are fractions of the parent, so the pointer is measured
// against that same parent.
RectTransform& Slider::ClickRect() const {
    if (RectTransform* handle = HandleRect(); handle && handle->Parent()) return *handle->Parent();
    if (RectTransform* fill = FillRect(); fill && fill->Parent()) return *fill->Parent();
    return GetTransform();
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!MayDrag(data)) return;
    // Cleared on each press, so that a drag begun on the track does not inherit the grip of an
    // earlier one on the handle.
    _offset = Vector2::Zero();
    const Camera* camera = EventCameraFor(GetGameObject());
    RectTransform* handle = HandleRect();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, data.position, camera)) {
        if (auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, data.position, camera))
            _offset = *local;
    } else {
        // A press on the track jumps the value there.
        UpdateDrag(data.position);
    }
}

void Slider::OnDrag(PointerEventData& data) {
    if (MayDrag(data)) UpdateDrag(data.position);
}

void Slider::UpdateDrag(Vector2 screenPoint) {
    RectTransform& area = ClickRect();
    const Rect rect = area.GetRect();
    const int axis = AxisIndex();
    const float length = AxisOf(rect.Size(), axis);
    if (length <= 0) return;
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(area, screenPoint,
                                                                                EventCameraFor(GetGameObject()));
    if (!local) return;
    // Distance from the start of the track, less the grip. With a track from -100 to 100, a
    // pointer at 30 and a grip of 5 this is 125, a fraction of 0.625, or 0.375 when reversed.
    const Vector2 along = *local - rect.Position() - _offset;
    const float fraction = std::clamp(AxisOf(along, axis) / length, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1 - fraction : fraction);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = AxisIndex();
    // A position along the axis rather than the value: 0.3 shown right to left sits at 0.7, and
    // the fill then covers 0.7 to 1.
    const float shown = Reversed() ? 1 - NormalizedValue() : NormalizedValue();
    if (RectTransform* fill = FillRect()) {
        Vector2 min = Vector2::Zero(), max = Vector2::One();
        Image* image = fill->GetGameObject().GetComponent<Image>();
        if (image && image->GetType() == Image::Type::Filled) {
            // A filled image keeps the full anchors and takes the value unmirrored; shrinking its
            // rectangle too would apply the value twice.
            image->SetFillAmount(NormalizedValue());
        } else if (Reversed()) {
            AxisOf(min, axis) = shown;
        } else {
            AxisOf(max, axis) = shown;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = HandleRect()) {
        Vector2 min = Vector2::Zero(), max = Vector2::One();
        // Equal anchors on this axis pin the handle to one point, while 0 and 1 on the other
        // stretch it across.
        AxisOf(min, axis) = AxisOf(max, axis) = shown;
        handle->SetAnchors(min, max);
    }
}

}  // namespace Runtime
