#pragma once

#include "runtime/scene/Component.h"

namespace Runtime {
class FrameLoop;
class Text;
}  // namespace Runtime

namespace SpadesApp {

// What the window shows until the game's own start-up takes it over: a plain screen that says the
// engine is running, and at what frame rate. No game content.
class RunningScreen {
public:
    // Builds it in the loop's active scene.
    static void Build(Runtime::FrameLoop& loop);
};

// Shows the frames per second of real time, measured over each half second.
class FrameRateLabel : public Runtime::Component {
public:
    void SetLabel(Runtime::Text* label) { _label = label; }

protected:
    void Update() override;

private:
    Runtime::Text* _label = nullptr;
    double _elapsed = 0;
    int _frames = 0;
};

}  // namespace SpadesApp
