#include <gtest/gtest.h>

#include <cmath>

#include "tests/runtime/ui/UiTestSupport.h"

namespace {

// Expanding, the whole reference canvas fits inside every window shape: the canvas is the reference
// along one side and longer along the other, and a window of the reference's shape scales exactly.
TEST(CanvasScalerTest, ExpandingKeepsTheWholeReferenceInsideTheWindow) {
    struct Case {
        int width, height;
        float scale;
    };
    for (const Case c : {Case{540, 960, 0.5f}, Case{540, 1170, 0.5f}, Case{540, 1200, 0.5f}, Case{720, 960, 0.5f},
                         Case{960, 720, 0.375f}, Case{2160, 3840, 2.0f}}) {
        UiTest::Stage stage(c.width, c.height);
        auto& canvas = stage.MakeCanvas();
        auto& scaler = *canvas.GetComponent<Runtime::CanvasScaler>();
        scaler.SetScreenMatchMode(Runtime::CanvasScaler::ScreenMatchMode::Expand);
        stage.loop.RunFrames(1);
        const Runtime::Vector2 size = canvas.GetTransform().GetRect().Size();
        EXPECT_FLOAT_EQ(canvas.ScaleFactor(), c.scale) << c.width << "x" << c.height;
        EXPECT_GE(size.x, 1080 - 0.01f) << c.width << "x" << c.height;
        EXPECT_GE(size.y, 1920 - 0.01f) << c.width << "x" << c.height;
        EXPECT_TRUE(std::abs(size.x - 1080) < 0.01f || std::abs(size.y - 1920) < 0.01f) << c.width << "x" << c.height;
    }
}

}  // namespace
