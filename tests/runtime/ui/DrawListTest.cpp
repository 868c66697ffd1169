/*
 * Builds two overlapping canvases on a small screen, runs one frame and checks the draw list for
 * order, pixel bounds and colour.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "runtime/ui/UiSystem.h"

using namespace Runtime;

TEST(DrawList, ASmallSceneBecomesSortedCommandsInScreenPixels) {
    UiTest::Stage stage(540, 960);
    auto& back = stage.MakeCanvas("Back", "Table");
    auto& front = stage.MakeCanvas("Front", "Window");
    // The front panel is made before the back one, so creation order alone would give the wrong
    // sequence; the canvases' sorting layers must decide.
    UiTest::Stage::MakeImage(front.GetGameObject(), "Panel", {0, 0}, {200, 100}, Color(1, 0, 0));
    UiTest::Stage::MakeImage(back.GetGameObject(), "Felt", {0, 0}, {1080, 1920}, Color(0, 0.5f, 0));
    stage.loop.RunFrames(1);

    const DrawList& list = UiSystem::Current().GetDrawList();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].source->Name(), "Felt");
    EXPECT_EQ(list.commands[1].source->Name(), "Panel");
    // Half the reference resolution: 200 x 100 canvas units are 100 x 50 pixels around the centre.
    const Rect panel = list.Bounds(list.commands[1]);
    // The centre (270, 480) less half of 100 x 50 gives (220, 455).
    EXPECT_FLOAT_EQ(panel.x, 220);
    EXPECT_FLOAT_EQ(panel.y, 455);
    EXPECT_FLOAT_EQ(panel.width, 100);
    EXPECT_FLOAT_EQ(panel.height, 50);
    // A command points into the index list, whose entry in turn picks the vertex.
    EXPECT_EQ(list.vertices[list.indices[list.commands[1].firstIndex]].color, Color(1, 0, 0).ToRgba32());
}
