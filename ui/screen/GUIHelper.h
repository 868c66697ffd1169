#pragma once

#include <functional>
#include <string>

#include "runtime/core/Task.h"

namespace Runtime {
class GameObject;
class RectTransform;
}  // namespace Runtime

namespace Tarnwick {

// Waits for a layout to settle: until a rectangle's anchored position on one axis has moved at least
// `tolerance` away from `startPos`, or `maxFrames` frames have passed, then logs how many frames that
// took (category "GUI", debug mode only). The waits end with the rectangle's object.
class GUIHelper {
public:
    static inline const std::string _debugCategory = "GUI";

    // Resume at the update phase of the next frame after each check.
    static Runtime::Task<> WaitForXAnchorsToLoad(Runtime::RectTransform& gui, float startPos, float tolerance = 0.1f,
                                                 int maxFrames = 10);
    static Runtime::Task<> WaitForYAnchorsToLoad(Runtime::RectTransform& gui, float startPos, float tolerance = 0.1f,
                                                 int maxFrames = 10);
    // The routine forms: wait for the end of each frame, then invoke `callback`.
    static Runtime::Task<> WaitForXAnchorsToLoad(Runtime::RectTransform& gui, float startPos,
                                                 std::function<void()> callback, float tolerance = 0.1f,
                                                 int maxFrames = 10);
    static Runtime::Task<> WaitForYAnchorsToLoad(Runtime::RectTransform& gui, float startPos,
                                                 std::function<void()> callback, float tolerance = 0.1f,
                                                 int maxFrames = 10);

private:
    static Runtime::Task<> WaitForAnchors(Runtime::GameObject& owner, bool horizontal, float startPos, float tolerance,
                                          int maxFrames, bool endOfFrame, std::function<void()> callback);
};

}  // namespace Tarnwick
