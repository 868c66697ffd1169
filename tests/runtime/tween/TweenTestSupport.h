#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/tween/Tween.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/tween/Tweens.h"

namespace TweenTest {

// Frames of an eighth of a second: binary fractions, so that times add up exactly.
inline constexpr double Step = 0.125;

// A value a tween moves, counting the writes.
struct Value {
    float x = 0;
    int writes = 0;
    Runtime::Tween To(float end, double duration) {
        return Runtime::Tweens::ToFloat([this] { return x; },
                                        [this](float v) {
                                            x = v;
                                            ++writes;
                                        },
                                        end, duration)
            .SetEase(Runtime::Ease::Linear);
    }
};

// A component whose value tweens write; the tween is given it as target.
struct Holder : Runtime::Component {
    float value = 0;
    int writes = 0;
    Runtime::Tween To(float end, double duration) {
        return Runtime::Tweens::ToFloat([this] { return value; },
                                        [this](float v) {
                                            value = v;
                                            ++writes;
                                        },
                                        end, duration)
            .SetEase(Runtime::Ease::Linear)
            .SetTarget(*this);
    }
};

class TweenFixture : public ::testing::Test {
protected:
    TweenFixture() {
        loop.Scenes().CreateScene("Test");
        loop.GetManualClock().SetStep(std::chrono::milliseconds(125));
    }
    void Frames(int count) { loop.RunFrames(count); }
    Runtime::TweenManager& Manager() { return Runtime::TweenManager::Current(); }

    std::vector<std::string> events;  // before the loop: callbacks may write to it as the loop goes
    Runtime::FrameLoop loop;
};

}  // namespace TweenTest
