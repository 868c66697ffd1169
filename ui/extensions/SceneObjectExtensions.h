#pragma once

#include "runtime/math/Color.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/Tween.h"

// Short scale, fade and colour animations of a scene object. Each tween has the object as its target,
// so it dies with it. The handle is returned for callers that want to wait for or kill it.
class SceneObjectExtensions {
public:
    static Runtime::Tween ScaleTo(Runtime::GameObject& sceneObject, float scale, float time, Runtime::Ease easeType);
    static Runtime::Tween ScaleTo(Runtime::GameObject& sceneObject, Runtime::Vector3 scale, float time,
                                  Runtime::Ease easeType);
    // From the given scale back to the current one (the given scale is applied at once).
    static Runtime::Tween ScaleFrom(Runtime::GameObject& sceneObject, float scale, float time, Runtime::Ease easeType);
    static Runtime::Tween ScaleFrom(Runtime::GameObject& sceneObject, Runtime::Vector3 scale, float time,
                                    Runtime::Ease easeType);
    // The object's own alpha: its canvas group when it has one, else its graphic. An object with
    // neither is logged and nothing runs (the handle is inactive).
    static Runtime::Tween FadeTo(Runtime::GameObject& sceneObject, float alpha, float time, Runtime::Ease easeType);
    // From the given colour back to the graphic's current one. An object without a graphic is logged.
    static Runtime::Tween ColorFrom(Runtime::GameObject& sceneObject, Runtime::Color color, float time,
                                    Runtime::Ease easeType);
};
