/*
 * Starts scale, fade and colour tweens on a scene object and returns their handles. The
 * single-number scale overloads repeat the number on all three axes and pass it to the vector
 * overloads, which create the tween and set its ease. The From variants build the same tween as a
 * To variant and then turn it round with From(). Fades and colours need a component on the object
 * itself; without one, an error is logged and a default handle comes back.
 */
#include "ui/extensions/SceneObjectExtensions.h"

#include <string>

#include "runtime/platform/PlatformLog.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Graphic.h"

Runtime::Tween SceneObjectExtensions::ScaleTo(Runtime::GameObject& sceneObject, float scale, float time,
                                              Runtime::Ease easeType) {
    return ScaleTo(sceneObject, Runtime::Vector3{scale, scale, scale}, time, easeType);
}

Runtime::Tween SceneObjectExtensions::ScaleTo(Runtime::GameObject& sceneObject, Runtime::Vector3 scale, float time,
                                              Runtime::Ease easeType) {
    Runtime::Tween tween = Runtime::Tweens::Scale(sceneObject.GetTransform(), scale, time);
    tween.SetEase(easeType);
    return tween;
}

Runtime::Tween SceneObjectExtensions::ScaleFrom(Runtime::GameObject& sceneObject, float scale, float time,
                                                Runtime::Ease easeType) {
    return ScaleFrom(sceneObject, Runtime::Vector3{scale, scale, scale}, time, easeType);
}

Runtime::Tween SceneObjectExtensions::ScaleFrom(Runtime::GameObject& sceneObject, Runtime::Vector3 scale, float time,
                                                Runtime::Ease easeType) {
    Runtime::Tween tween = Runtime::Tweens::Scale(sceneObject.GetTransform(), scale, time);
    // From() makes the given scale the start and the object's present scale the end: at scale 1,
    // ScaleFrom with 0.5 jumps to 0.5 and grows back to 1. Call it while the object is at its
    // resting scale, since that is where the tween ends.
    tween.From().SetEase(easeType);
    return tween;
}

Runtime::Tween SceneObjectExtensions::FadeTo(Runtime::GameObject& sceneObject, float alpha, float time,
                                             Runtime::Ease easeType) {
    Runtime::Tween tween;
    // When the object has both components, only the group is faded and the graphic's own alpha
    // stays as it was.
    if (auto* group = sceneObject.GetComponent<Runtime::CanvasGroup>())
        tween = Runtime::Tweens::Fade(*group, alpha, time);
    else if (auto* graphic = sceneObject.GetComponent<Runtime::Graphic>())
        tween = Runtime::Tweens::Fade(*graphic, alpha, time);
    else {
        Runtime::PlatformLog::Error("FadeTo: '" + sceneObject.Name() + "' has neither a canvas group nor a graphic");
        return tween;
    }
    tween.SetEase(easeType);
    return tween;
}

Runtime::Tween SceneObjectExtensions::ColorFrom(Runtime::GameObject& sceneObject, Runtime::Color color, float time,
                                                Runtime::Ease easeType) {
    auto* graphic = sceneObject.GetComponent<Runtime::Graphic>();
    // Checked before the tween is built, because the graphic is dereferenced below.
    if (!graphic) {
        Runtime::PlatformLog::Error("ColorFrom: '" + sceneObject.Name() + "' has no graphic");
        return {};
    }
    Runtime::Tween tween = Runtime::Tweens::ColorTo(*graphic, color, time);
    // The given colour is the start, not the goal: red on a white graphic begins red and runs back
    // to white.
    tween.From().SetEase(easeType);
    return tween;
}
