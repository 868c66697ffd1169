#pragma once

#include <functional>
#include <string>

#include "runtime/math/Color.h"

namespace Runtime {
class Button;
class GameObject;
class Text;
}  // namespace Runtime

namespace Tarnwick::Sample {

// The frame every sample scene shares: a screen-space canvas fitted to the window, a plain dark
// backdrop, a title along the top and the "Back to the game" button in the top-right corner, which
// runs the launch again into the game scene. Developer screens: English captions, no localization.
struct SampleScreen {
    Runtime::GameObject* root = nullptr;
    Runtime::GameObject* content = nullptr;  // the area under the title bar
    Runtime::Button* backButton = nullptr;

    static constexpr float TitleBarHeight = 140;
    static constexpr const char* BackCaption = "Back to the game";

    static SampleScreen Build(const std::string& title);
};

namespace SampleParts {

// A text of `size` anchored over the whole of `object`, upper left, wrapping.
Runtime::Text& Text(Runtime::GameObject& object, float size, Runtime::Color color, bool bold = false);
// A rounded button with a caption child named "Text"; `width` 0 lets a layout size it.
Runtime::Button& Button(Runtime::GameObject& parent, const std::string& name, const std::string& caption,
                        Runtime::Color color, float width, float height);

}  // namespace SampleParts

// Leaves the sample scene: what the sample changed is made durable, every scene and every object kept
// across loads goes, the process-wide state goes back to that of a fresh process, and the launch scene
// (build index 0) is loaded again, which builds every service anew, reads the stored state and loads
// the game scene, so the game goes on from its saved board. The work starts at the next update phase,
// outside the scene that asked for it.
class SampleSceneExit {
public:
    static constexpr int LaunchSceneBuildIndex = 0;
    static void RunTheLaunchAgain();
};

}  // namespace Tarnwick::Sample
