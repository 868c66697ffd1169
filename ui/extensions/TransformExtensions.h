/*
 * Forwards scale and fade animations from a rect transform to the scene object it belongs to, so a
 * caller that holds the transform need not fetch the object first. Arguments go through unchanged,
 * and the tween returned by the SceneObjectExtensions function of the same name is handed back.
 */
#pragma once

#include "runtime/scene/RectTransform.h"
#include "ui/extensions/SceneObjectExtensions.h"

// The scene-object animations reached from a transform.
class TransformExtensions {
public:
    static Runtime::Tween ScaleTo(Runtime::RectTransform& transform, Runtime::Vector3 scale, float time,
                                  Runtime::Ease easeType) {
        return SceneObjectExtensions::ScaleTo(transform.GetGameObject(), scale, time, easeType);
    }
    static Runtime::Tween ScaleFrom(Runtime::RectTransform& transform, Runtime::Vector3 scale, float time,
                                    Runtime::Ease easeType) {
        return SceneObjectExtensions::ScaleFrom(transform.GetGameObject(), scale, time, easeType);
    }
    static Runtime::Tween FadeTo(Runtime::RectTransform& transform, float alpha, float time, Runtime::Ease easeType) {
        return SceneObjectExtensions::FadeTo(transform.GetGameObject(), alpha, time, easeType);
    }
};
