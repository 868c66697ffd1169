#pragma once

namespace Tarnwick {

// The frame rate the game asks the platform for. On a phone it paces the render loop; the desktop
// window presents with the display's refresh and reads it only as a hint. Main thread only.
class ApplicationFrameRate {
public:
    // The platform's own choice.
    static constexpr int PlatformDefault = -1;

    static int Target();
    static void SetTarget(int framesPerSecond);
};

}  // namespace Tarnwick
