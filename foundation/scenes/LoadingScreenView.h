#pragma once

#include <string>
#include <vector>

namespace Runtime {
class CanvasGroup;
class GameObject;
class Slider;
class Text;
}  // namespace Runtime

namespace Tarnwick::Dovrekant {
class LoadingScreenLoadingBar;
class TipTextManager;
}  // namespace Tarnwick::Dovrekant

namespace Tarnwick::Spades {
class LaunchTipTextManager;
}

namespace Tarnwick::SceneManagement {

class LoadingScreenObject;

// Builds the loading screen of the launch scene in the active scene: a canvas above everything else
// (portrait 1080 × 1920 reference, scaled to the window) with a backdrop, the progress bar and its
// percentage, the cycling tips and the launch tip. The tips are handed in already localized. The
// screen starts shown (start-up runs under it); the caller registers `screen` as its service.
class LoadingScreenView {
public:
    static constexpr int SortingOrder = 30000;

    struct Parts {
        Runtime::GameObject* root = nullptr;
        Runtime::GameObject* content = nullptr;
        Runtime::CanvasGroup* canvasGroup = nullptr;
        LoadingScreenObject* screen = nullptr;
        Dovrekant::LoadingScreenLoadingBar* loadingBar = nullptr;
        Runtime::Slider* slider = nullptr;
        Runtime::Text* percentText = nullptr;
        Dovrekant::TipTextManager* tips = nullptr;
        Spades::LaunchTipTextManager* launchTip = nullptr;
    };

    static Parts Build(std::vector<std::string> tips, std::vector<std::string> launchTips);
};

}  // namespace Tarnwick::SceneManagement
