/*
 * Builds ready-made tweens for transforms and UI components by pairing a getter and a setter with
 * an end value and handing them to the current TweenManager. The public functions go through
 * OfTransform, AxisTween, Wiggle or OfComponent, except EffectParameter, which brings its own
 * accessor. Nothing is read or written here: the getter and setter run later, when the tween
 * captures its start and applies its steps. The accessors hold raw pointers, so the object is also
 * passed as the tween's target, and that link ends the tween when the object is destroyed.
 */
#include "runtime/tween/TweenShortcuts.h"

#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"

namespace Runtime::Tweens {

namespace {

using Detail::TargetAccess;
using Detail::WiggleKind;

template <class T>
using TransformAccess = TargetAccess<T, RectTransform>;

// The target is the game object while the accessor points at the transform, so killing by target
// takes the game object, not the transform.
template <class T>
Tween OfTransform(RectTransform& t, T (*get)(RectTransform&), void (*set)(RectTransform&, T), T to, double duration) {
    return TweenManager::Current().CreateValueTween<T>(&t.GetGameObject(), TransformAccess<T>{&t, get, set}, to,
                                                       duration);
}

// Both option sets are passed on and `kind` decides which one counts; callers give {} for the
// other. The amount scales the wave per axis and is added to the start: amount (0, 10, 0) where
// the wave is 0.5 moves y by 5 and leaves x and z alone.
template <class T>
Tween Wiggle(RectTransform& t, T (*get)(RectTransform&), void (*set)(RectTransform&, T), T amount, WiggleKind kind,
             PunchOptions punch, ShakeOptions shake, double duration) {
    return TweenManager::Current().CreateWiggle<T>(&t.GetGameObject(), TransformAccess<T>{&t, get, set}, amount, kind,
                                                   punch, shake, duration);
}

// Here the component itself is the target, unlike OfTransform, which uses the game object.
template <class T, class C>
Tween OfComponent(C& c, T (*get)(C&), void (*set)(C&, T), T to, double duration) {
    return TweenManager::Current().CreateValueTween<T>(&c, TargetAccess<T, C>{&c, get, set}, to, duration);
}

// Named functions rather than lambdas in place, because the axis templates below take their
// addresses as template arguments as well.
Vector3 GetLocalPosition(RectTransform& t) { return t.LocalPosition(); }
void SetLocalPosition(RectTransform& t, Vector3 v) { t.SetLocalPosition(v); }
Vector3 GetPosition(RectTransform& t) { return t.Position(); }
void SetPosition(RectTransform& t, Vector3 v) { t.SetPosition(v); }
Vector3 GetLocalEuler(RectTransform& t) { return t.LocalEulerAngles(); }
void SetLocalEuler(RectTransform& t, Vector3 v) { t.SetLocalEulerAngles(v); }
Vector3 GetEuler(RectTransform& t) { return t.EulerAngles(); }
void SetEuler(RectTransform& t, Vector3 v) { t.SetEulerAngles(v); }
Vector3 GetScale(RectTransform& t) { return t.LocalScale(); }
void SetScale(RectTransform& t, Vector3 v) { t.SetLocalScale(v); }
Vector2 GetAnchored(RectTransform& t) { return t.AnchoredPosition(); }
void SetAnchored(RectTransform& t, Vector2 v) { t.SetAnchoredPosition(v); }

// One axis of a vector property, the other axes as they are at every step.
template <Vector3 (*Get)(RectTransform&), void (*Set)(RectTransform&, Vector3), int Axis>
float GetAxis(RectTransform& t) {
    const Vector3 v = Get(t);
    // Axis is 0 for x and 1 for y; any other number means z.
    return Axis == 0 ? v.x : Axis == 1 ? v.y : v.z;
}
template <Vector3 (*Get)(RectTransform&), void (*Set)(RectTransform&, Vector3), int Axis>
void SetAxis(RectTransform& t, float value) {
    // Read afresh so that tweens of different axes can run together: from (1, 2, 3), an x step to
    // 5 writes (5, 2, 3), and a y step to 7 then writes (5, 7, 3). A vector kept from the start
    // would undo the other tween's step.
    Vector3 v = Get(t);
    (Axis == 0 ? v.x : Axis == 1 ? v.y : v.z) = value;
    Set(t, v);
}
template <Vector3 (*Get)(RectTransform&), void (*Set)(RectTransform&, Vector3), int Axis>
Tween AxisTween(RectTransform& t, float to, double duration) {
    // TargetAccess holds plain function pointers, which can't carry an axis or a property, so both
    // are fixed in the template arguments and each combination is a function of its own.
    return OfTransform<float>(t, &GetAxis<Get, Set, Axis>, &SetAxis<Get, Set, Axis>, to, duration);
}

// Stands in for TargetAccess where the getter and setter also need a name. It owns its copy of the
// string, since the tween outlives the call that made it. ValueTween needs no more of an accessor
// than Get and Set.
struct EffectParameterAccess {
    Graphic* graphic;
    std::string name;
    float Get() const { return graphic->EffectParameter(name); }
    void Set(float value) const { graphic->SetEffectParameter(name, value); }
};

}  // namespace

// Writes both axes at every step, so it overrides an AnchorPosX or AnchorPosY running on the same
// transform, or is overridden by it, depending on which writes last.
Tween AnchorPos(RectTransform& transform, Vector2 to, double duration) {
    return OfTransform<Vector2>(transform, &GetAnchored, &SetAnchored, to, duration);
}

// Uses the transform's own one-axis setter, as AxisTween takes Vector3 properties and this one is
// a Vector2.
Tween AnchorPosX(RectTransform& transform, float to, double duration) {
    return OfTransform<float>(
        transform, +[](RectTransform& t) { return t.AnchoredPosition().x; },
        +[](RectTransform& t, float v) { t.SetAnchoredPositionX(v); }, to, duration);
}

Tween AnchorPosY(RectTransform& transform, float to, double duration) {
    return OfTransform<float>(
        transform, +[](RectTransform& t) { return t.AnchoredPosition().y; },
        +[](RectTransform& t, float v) { t.SetAnchoredPositionY(v); }, to, duration);
}

// Both axes share one eased factor: from (100, 40) to (200, 80), a quarter of the way is (125,
// 50).
Tween SizeDelta(RectTransform& transform, Vector2 to, double duration) {
    return OfTransform<Vector2>(
        transform, +[](RectTransform& t) { return t.SizeDelta(); },
        +[](RectTransform& t, Vector2 v) { t.SetSizeDelta(v); }, to, duration);
}

// Start and end are both world positions, so the path stays where it is in the world even if a
// parent moves meanwhile.
Tween Move(RectTransform& transform, Vector3 to, double duration) {
    return OfTransform<Vector3>(transform, &GetPosition, &SetPosition, to, duration);
}
// The world y and z are read and written back at each step, so other movement along them is kept.
Tween MoveX(RectTransform& transform, float to, double duration) {
    return AxisTween<&GetPosition, &SetPosition, 0>(transform, to, duration);
}
Tween MoveY(RectTransform& transform, float to, double duration) {
    return AxisTween<&GetPosition, &SetPosition, 1>(transform, to, duration);
}
Tween MoveZ(RectTransform& transform, float to, double duration) {
    return AxisTween<&GetPosition, &SetPosition, 2>(transform, to, duration);
}

// Works in the parent's space, so the path travels along when the parent moves.
Tween LocalMove(RectTransform& transform, Vector3 to, double duration) {
    return OfTransform<Vector3>(transform, &GetLocalPosition, &SetLocalPosition, to, duration);
}
// This is the parent's x axis, which differs from the world's under a rotated parent; MoveX
// follows the world's.
Tween LocalMoveX(RectTransform& transform, float to, double duration) {
    return AxisTween<&GetLocalPosition, &SetLocalPosition, 0>(transform, to, duration);
}
Tween LocalMoveY(RectTransform& transform, float to, double duration) {
    return AxisTween<&GetLocalPosition, &SetLocalPosition, 1>(transform, to, duration);
}
Tween LocalMoveZ(RectTransform& transform, float to, double duration) {
    return AxisTween<&GetLocalPosition, &SetLocalPosition, 2>(transform, to, duration);
}

// The start is whatever angles the getter reports: from 350 to 10 the halfway value is 180, a long
// turn back rather than 20 degrees forward.
Tween LocalRotate(RectTransform& transform, Vector3 eulerTo, double duration) {
    return OfTransform<Vector3>(transform, &GetLocalEuler, &SetLocalEuler, eulerTo, duration);
}
// As LocalRotate, but on the world angles, so a parent's rotation counts in both the start and the
// end.
Tween Rotate(RectTransform& transform, Vector3 eulerTo, double duration) {
    return OfTransform<Vector3>(transform, &GetEuler, &SetEuler, eulerTo, duration);
}

Tween Scale(RectTransform& transform, Vector3 to, double duration) {
    return OfTransform<Vector3>(transform, &GetScale, &SetScale, to, duration);
}
// The axes start from their own scales and become equal at the end: from (1, 2, 1) to 3, halfway
// is (2, 2.5, 2).
Tween Scale(RectTransform& transform, float uniformTo, double duration) {
    return Scale(transform, Vector3(uniformTo, uniformTo, uniformTo), duration);
}
Tween ScaleX(RectTransform& transform, float to, double duration) {
    return AxisTween<&GetScale, &SetScale, 0>(transform, to, duration);
}
Tween ScaleY(RectTransform& transform, float to, double duration) {
    return AxisTween<&GetScale, &SetScale, 1>(transform, to, duration);
}
Tween ScaleZ(RectTransform& transform, float to, double duration) {
    return AxisTween<&GetScale, &SetScale, 2>(transform, to, duration);
}

// Punches the local position, so the swing is in the parent's space and follows a moving parent.
// The start is captured once, and steps write start plus offset, so another tween of the same
// position is overwritten.
Tween PunchPosition(RectTransform& transform, Vector3 punch, double duration, PunchOptions options) {
    return Wiggle<Vector3>(transform, &GetLocalPosition, &SetLocalPosition, punch, WiggleKind::Punch, options, {},
                           duration);
}
// The punch is added to the scale, not multiplied: scale 2 with punch 0.5 reaches 2.5 where the
// wave is 1.
Tween PunchScale(RectTransform& transform, Vector3 punch, double duration, PunchOptions options) {
    return Wiggle<Vector3>(transform, &GetScale, &SetScale, punch, WiggleKind::Punch, options, {}, duration);
}
// The punch is in degrees, added to the local Euler angles axis by axis.
Tween PunchRotation(RectTransform& transform, Vector3 punch, double duration, PunchOptions options) {
    return Wiggle<Vector3>(transform, &GetLocalEuler, &SetLocalEuler, punch, WiggleKind::Punch, options, {}, duration);
}
// A punch uses the same wave on both axes, so the position swings along the straight line given by
// `punch`.
Tween PunchAnchorPos(RectTransform& transform, Vector2 punch, double duration, PunchOptions options) {
    return Wiggle<Vector2>(transform, &GetAnchored, &SetAnchored, punch, WiggleKind::Punch, options, {}, duration);
}
// Strength is the reach per axis, either way, and a zero keeps that axis still: (8, 0, 0) shakes
// sideways only. Duration comes before strength here, while the punches take it after the punch.
Tween ShakePosition(RectTransform& transform, double duration, Vector3 strength, ShakeOptions options) {
    return Wiggle<Vector3>(transform, &GetLocalPosition, &SetLocalPosition, strength, WiggleKind::Shake, {}, options,
                           duration);
}
// Strength is added to the scale, so one larger than the scale can turn it negative: scale 1,
// strength 1.5 and a wave of -1 give -0.5.
Tween ShakeScale(RectTransform& transform, double duration, Vector3 strength, ShakeOptions options) {
    return Wiggle<Vector3>(transform, &GetScale, &SetScale, strength, WiggleKind::Shake, {}, options, duration);
}
// A strength with only z set turns about z alone.
Tween ShakeRotation(RectTransform& transform, double duration, Vector3 strength, ShakeOptions options) {
    return Wiggle<Vector3>(transform, &GetLocalEuler, &SetLocalEuler, strength, WiggleKind::Shake, {}, options,
                           duration);
}
// The wave has three axes; the Vector2 arithmetic takes x and y and drops z.
Tween ShakeAnchorPos(RectTransform& transform, double duration, Vector2 strength, ShakeOptions options) {
    return Wiggle<Vector2>(transform, &GetAnchored, &SetAnchored, strength, WiggleKind::Shake, {}, options, duration);
}

Tween Fade(Graphic& graphic, float to, double duration) {
    return OfComponent<float, Graphic>(
        graphic, +[](Graphic& g) { return g.GetColor().a; }, +[](Graphic& g, float a) { g.SetAlpha(a); }, to,
        duration);
}

Tween Fade(CanvasGroup& group, float to, double duration) {
    return OfComponent<float, CanvasGroup>(
        group, +[](CanvasGroup& g) { return g.Alpha(); }, +[](CanvasGroup& g, float a) { g.SetAlpha(a); }, to,
        duration);
}

// Moves alpha along with the other channels, so beside a Fade on the same graphic the alpha is
// that of whichever tween writes last.
Tween ColorTo(Graphic& graphic, Color to, double duration) {
    return OfComponent<Color, Graphic>(
        graphic, +[](Graphic& g) { return g.GetColor(); }, +[](Graphic& g, Color c) { g.SetColor(c); }, to, duration);
}

// The name is taken by value and moved into the accessor, so the caller's string need not last.
Tween EffectParameter(Graphic& graphic, std::string name, float to, double duration) {
    return TweenManager::Current().CreateValueTween<float>(&graphic, EffectParameterAccess{&graphic, std::move(name)},
                                                           to, duration);
}

// An ease that overshoots is passed on as it is: from 0 to 1 at an eased 1.1, SetFillAmount gets
// 1.1.
Tween FillAmount(Image& image, float to, double duration) {
    return OfComponent<float, Image>(
        image, +[](Image& i) { return i.FillAmount(); }, +[](Image& i, float v) { i.SetFillAmount(v); }, to, duration);
}

// Sizes in between are fractional: from 20 to 25, halfway is 22.5.
Tween FontSize(Text& text, float to, double duration) {
    return OfComponent<float, Text>(
        text, +[](Text& t) { return t.FontSize(); }, +[](Text& t, float v) { t.SetFontSize(v); }, to, duration);
}

Tween ContentPosition(ScrollRect& scroll, Vector2 to, double duration) {
    return OfComponent<Vector2, ScrollRect>(
        scroll, +[](ScrollRect& s) { return s.ContentPosition(); },
        +[](ScrollRect& s, Vector2 v) {
            // Done at each write, not just at the start, so motion that begins while the tween
            // runs is stopped as well.
            s.StopMovement();
            s.SetContentPosition(v);
        },
        to, duration);
}

// Interpolates the normalized position on both axes at once: from 0.2 to 1, halfway is 0.6.
Tween NormalizedPosition(ScrollRect& scroll, Vector2 to, double duration) {
    return OfComponent<Vector2, ScrollRect>(
        scroll, +[](ScrollRect& s) { return s.NormalizedPosition(); },
        +[](ScrollRect& s, Vector2 v) {
            s.StopMovement();
            s.SetNormalizedPosition(v);
        },
        to, duration);
}

Tween HorizontalNormalizedPosition(ScrollRect& scroll, float to, double duration) {
    return OfComponent<float, ScrollRect>(
        scroll, +[](ScrollRect& s) { return s.HorizontalNormalizedPosition(); },
        +[](ScrollRect& s, float v) {
            // StopMovement takes no axis, so it isn't limited to the horizontal motion being
            // tweened.
            s.StopMovement();
            s.SetHorizontalNormalizedPosition(v);
        },
        to, duration);
}

// Reads and writes the vertical axis through its own accessors, so it can run beside a horizontal
// tween of the same scroll view.
Tween VerticalNormalizedPosition(ScrollRect& scroll, float to, double duration) {
    return OfComponent<float, ScrollRect>(
        scroll, +[](ScrollRect& s) { return s.VerticalNormalizedPosition(); },
        +[](ScrollRect& s, float v) {
            s.StopMovement();
            s.SetVerticalNormalizedPosition(v);
        },
        to, duration);
}

}  // namespace Runtime::Tweens
