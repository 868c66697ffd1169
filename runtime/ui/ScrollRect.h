#pragma once

#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"
#include "runtime/math/Vector2.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/EventHandlers.h"

namespace Runtime {

class RectTransform;

// A scroll view: the content rectangle moves inside the viewport as the pointer drags it or the wheel
// turns. Positions are those of the content's anchored position, in its parent's space (the viewport's,
// normally).
//
// Movement past the viewport's edges is free (Unrestricted), pulled back by a spring (Elastic: it
// gives less the further it goes while dragged and returns over about `elasticity` seconds), or stopped
// at the edge (Clamped). Released content keeps its speed and slows by the deceleration rate (the
// fraction of the speed left after a second). The motion runs after the frame's updates in unscaled
// time. The drag events it handles are not taken from other handlers of its object. Main thread only.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* Content() const;
    void SetContent(RectTransform* content);
    // The visible area; the scroll view's own rectangle when none is set.
    RectTransform& ViewRect() const;
    void SetViewport(RectTransform* viewport);

    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float seconds);
    bool Inertia() const { return _inertia; }
    void SetInertia(bool value) { _inertia = value; }
    float DecelerationRate() const { return _decelerationRate; }
    // 0..1: 0 stops at once, 1 never slows.
    void SetDecelerationRate(float rate);
    // Content units per wheel step.
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float value);

    // Content units per second.
    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = Vector2::Zero(); }

    // 0 shows the content's left (bottom) end, 1 its right (top) end; content no larger than the view
    // reads 0, or 1 when it sits past the view's left (bottom) edge.
    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }

    // The content's anchored position; setting it moves it along the enabled axes only.
    Vector2 ContentPosition() const;
    void SetContentPosition(Vector2 position);

    // The normalized position, after the frame's motion, in a frame in which the content or the view
    // moved or changed size.
    Event<Vector2>& OnValueChanged() { return _onValueChanged; }

    bool IsDragging() const { return _dragging; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min;
        Vector2 max;
        Vector2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };

    // The space positions are measured in: the content's parent.
    RectTransform* Space() const;
    void LateStep();
    void EnsureLayoutHasRebuilt();
    void UpdateBounds();
    Bounds BoundsInSpace(const RectTransform& rect) const;
    // How far the content must move, after moving by `delta`, to sit back inside the view.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionOnAxis(float value, int axis);
    float NormalizedOnAxis(int axis);
    void UpdatePrevData();
    static float RubberDelta(float overStretching, float viewSize);
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

    Ref<GameObject> _content;
    Ref<GameObject> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 1;
    Event<Vector2> _onValueChanged;

    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStartLocalCursor;
    Vector2 _contentStartPosition;
    Bounds _viewBounds;
    Bounds _contentBounds;
    Bounds _prevViewBounds;
    Bounds _prevContentBounds;
    Vector2 _prevPosition;
    bool _hasRebuiltLayout = false;
    Subscription _lateStep;
};

}  // namespace Runtime
