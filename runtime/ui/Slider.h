#pragma once

#include "runtime/core/Event.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Selectable.h"

namespace Runtime {

class RectTransform;

// A value between a minimum and a maximum, set by pressing on the track or dragging the handle. The
// fill rectangle stretches from the start of its parent to the value (or, when it holds a filled image,
// the image's fill amount shows it) and the handle sits at the value in its parent, along the
// direction's axis and stretched across the other. Main thread only.
class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    bool WholeNumbers() const { return _wholeNumbers; }
    // Each change of the range or rounding brings the value back into it (listeners hear that).
    void SetMinValue(float min);
    void SetMaxValue(float max);
    void SetWholeNumbers(bool whole);

    float Value() const { return _value; }
    // Clamped to the range (and rounded for whole numbers); listeners hear the value when it changed.
    // A value that is not a number is refused with a logged error.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0 at the minimum, 1 at the maximum (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);
    Event<float>& OnValueChanged() { return _onValueChanged; }

    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);
    RectTransform* FillRect() const;
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const;
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    int AxisIndex() const;
    bool Reversed() const;
    bool MayDrag(const PointerEventData& data) const;
    // The rectangle the pointer is measured against: the handle's parent, the fill's, or the slider's.
    RectTransform& ClickRect() const;
    void UpdateDrag(Vector2 screenPoint);
    void UpdateVisuals();

    float _min = 0;
    float _max = 1;
    bool _wholeNumbers = false;
    float _value = 0;
    Direction _direction = Direction::LeftToRight;
    Ref<GameObject> _fill;
    Ref<GameObject> _handle;
    // Where in the handle the press took it, so that the handle does not jump to the pointer.
    Vector2 _offset;
    Event<float> _onValueChanged;
};

}  // namespace Runtime
