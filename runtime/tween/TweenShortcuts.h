#pragma once

#include <string>

#include "runtime/math/Color.h"
#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"
#include "runtime/tween/Tween.h"
#include "runtime/tween/TweenTypes.h"

namespace Runtime {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollRect;
class Text;

// Tweens of scene objects and UI parts. Each has the object (for a transform, its game object; for a
// UI part, the component) as its target: killing by target reaches it, and when the target is
// destroyed the tween dies with it without writing again.
namespace Tweens {

// --- Transforms ---
// The anchored position (UI placement against the anchors).
Tween AnchorPos(RectTransform& transform, Vector2 to, double duration);
Tween AnchorPosX(RectTransform& transform, float to, double duration);
Tween AnchorPosY(RectTransform& transform, float to, double duration);
Tween SizeDelta(RectTransform& transform, Vector2 to, double duration);
// World position (through the parents) and local position.
Tween Move(RectTransform& transform, Vector3 to, double duration);
Tween MoveX(RectTransform& transform, float to, double duration);
Tween MoveY(RectTransform& transform, float to, double duration);
Tween MoveZ(RectTransform& transform, float to, double duration);
Tween LocalMove(RectTransform& transform, Vector3 to, double duration);
Tween LocalMoveX(RectTransform& transform, float to, double duration);
Tween LocalMoveY(RectTransform& transform, float to, double duration);
Tween LocalMoveZ(RectTransform& transform, float to, double duration);
// Euler angles in degrees, interpolated as numbers rather than as the shortest turn: from 0 to 720
// (or by +720, relative) turns twice, and to -90 turns back a quarter.
Tween LocalRotate(RectTransform& transform, Vector3 eulerTo, double duration);
Tween Rotate(RectTransform& transform, Vector3 eulerTo, double duration);
Tween Scale(RectTransform& transform, Vector3 to, double duration);
Tween Scale(RectTransform& transform, float uniformTo, double duration);
Tween ScaleX(RectTransform& transform, float to, double duration);
Tween ScaleY(RectTransform& transform, float to, double duration);
Tween ScaleZ(RectTransform& transform, float to, double duration);

// Punches (of the local position, scale, Euler angles, anchored position) swing out and come back to
// where they began; shakes jitter around it.
Tween PunchPosition(RectTransform& transform, Vector3 punch, double duration, PunchOptions options = {});
Tween PunchScale(RectTransform& transform, Vector3 punch, double duration, PunchOptions options = {});
Tween PunchRotation(RectTransform& transform, Vector3 punch, double duration, PunchOptions options = {});
Tween PunchAnchorPos(RectTransform& transform, Vector2 punch, double duration, PunchOptions options = {});
Tween ShakePosition(RectTransform& transform, double duration, Vector3 strength, ShakeOptions options = {});
Tween ShakeScale(RectTransform& transform, double duration, Vector3 strength, ShakeOptions options = {});
Tween ShakeRotation(RectTransform& transform, double duration, Vector3 strength, ShakeOptions options = {});
Tween ShakeAnchorPos(RectTransform& transform, double duration, Vector2 strength, ShakeOptions options = {});

// --- UI ---
// Alpha only: the colour is kept (read at every step, so a colour tween alongside still works).
Tween Fade(Graphic& graphic, float to, double duration);
Tween Fade(CanvasGroup& group, float to, double duration);
Tween ColorTo(Graphic& graphic, Color to, double duration);
// A parameter of the graphic's draw effect (glow strength, dissolve, ...).
Tween EffectParameter(Graphic& graphic, std::string name, float to, double duration);
Tween FillAmount(Image& image, float to, double duration);
Tween FontSize(Text& text, float to, double duration);
// The content's anchored position, or the normalized position (0..1 along each axis). A tween stops
// the scroll view's own motion as it moves it.
Tween ContentPosition(ScrollRect& scroll, Vector2 to, double duration);
Tween NormalizedPosition(ScrollRect& scroll, Vector2 to, double duration);
Tween HorizontalNormalizedPosition(ScrollRect& scroll, float to, double duration);
Tween VerticalNormalizedPosition(ScrollRect& scroll, float to, double duration);

}  // namespace Tweens
}  // namespace Runtime
