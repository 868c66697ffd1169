/*
 * Checks toggles alone and in a group: their state, their check marks and the changes their
 * listeners hear. MakeToggle fills a Box with the parts of one toggle and a log of its
 * notifications; the tests then tap its centre or set it from code. Group rules are seen through
 * the same logs, since one tap can change two toggles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ControlsTestSupport.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Toggle.h"
#include "runtime/ui/ToggleGroup.h"

namespace {

using namespace Runtime;
using ControlsTest::CenterOf;
using ControlsTest::ControlStage;

// The listener made by MakeToggle keeps a reference to its Box, so a Box must stay at one address
// while its toggle can notify; a fixed array does, a growing vector would not.
struct Box {
    Toggle* toggle;
    Image* check;
    std::vector<bool> heard;
};

// A toggle with a check mark; it records what it tells its listeners.
void MakeToggle(Box& box, GameObject& parent, Vector2 position, ToggleGroup* group = nullptr) {
    auto& background = UiTest::Stage::MakeImage(parent, "Toggle", position, {100, 100});
    box.check = &UiTest::Stage::MakeImage(background.GetGameObject(), "Check", {0, 0}, {60, 60});
    box.toggle = &background.GetGameObject().AddComponent<Toggle>();
    box.toggle->SetGraphic(box.check);
    box.toggle->SetGroup(group);
    box.toggle->OnValueChanged().Subscribe(*box.toggle, [&box](bool on) { box.heard.push_back(on); });
}

TEST(ControlsToggle, AClickFlipsItAndItsCheckMarkShowsOnlyWhileOn) {
    ControlStage stage;
    Box box;
    MakeToggle(box, stage.Root(), {0, 0});
    // No frame has run yet: the mark is already hidden by the time the toggle is set up.
    EXPECT_FALSE(box.check->IsEnabled());

    stage.player.Tap(CenterOf(box.toggle->GetGameObject()));
    EXPECT_TRUE(box.toggle->IsOn());
    EXPECT_TRUE(box.check->IsEnabled());
    stage.player.Tap(CenterOf(box.toggle->GetGameObject()));
    EXPECT_FALSE(box.toggle->IsOn());
    EXPECT_EQ(box.heard, (std::vector<bool>{true, false}));

    // The silent setter still updates the mark; it skips only the listeners.
    box.toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(box.check->IsEnabled());
    box.toggle->SetIsOn(true);
    EXPECT_EQ(box.heard.size(), 2u) << "neither the silent change nor a change to the same value is heard";

    box.toggle->SetInteractable(false);
    stage.player.Tap(CenterOf(box.toggle->GetGameObject()));
    EXPECT_TRUE(box.toggle->IsOn());
}

TEST(ControlsToggle, AGroupKeepsOneOnAndLetsItGoOnlyWhenSwitchingOffIsAllowed) {
    ControlStage stage;
    auto& group = stage.Root().AddComponent<ToggleGroup>();
    Box boxes[3];
    // Boxes 100 wide stand 300 apart, so a tap at one centre cannot land on another.
    for (int i = 0; i < 3; ++i) MakeToggle(boxes[i], stage.Root(), {-300.0f + 300.0f * i, 0}, &group);
    stage.loop.RunFrame();
    EXPECT_TRUE(boxes[0].toggle->IsOn()) << "a group that may not be all off turns its first toggle on";
    EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{boxes[0].toggle}));

    stage.player.Tap(CenterOf(boxes[1].toggle->GetGameObject()));
    EXPECT_FALSE(boxes[0].toggle->IsOn());
    EXPECT_TRUE(boxes[1].toggle->IsOn());
    EXPECT_TRUE(boxes[1].check->IsEnabled());
    EXPECT_FALSE(boxes[0].check->IsEnabled());
    EXPECT_EQ(boxes[0].heard.back(), false);
    EXPECT_EQ(boxes[1].heard, (std::vector<bool>{true}));

    // The one that is on stays on.
    stage.player.Tap(CenterOf(boxes[1].toggle->GetGameObject()));
    EXPECT_TRUE(boxes[1].toggle->IsOn());
    // The refused tap is not heard as an off and on again either.
    EXPECT_EQ(boxes[1].heard.size(), 1u);

    // Turning one on from code turns the others off too.
    boxes[2].toggle->SetIsOn(true);
    EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{boxes[2].toggle}));

    group.SetAllowSwitchOff(true);
    stage.player.Tap(CenterOf(boxes[2].toggle->GetGameObject()));
    EXPECT_FALSE(group.AnyTogglesOn());

    // A toggle that leaves the group is on its own again.
    boxes[0].toggle->SetGroup(nullptr);
    // The last two toggles are both off here, so the group has to turn one on; no frame is run
    // before the check.
    group.SetAllowSwitchOff(false);
    boxes[0].toggle->SetIsOn(true);
    EXPECT_TRUE(boxes[0].toggle->IsOn());
    EXPECT_EQ(group.ActiveToggles().size(), 1u) << "the group turned one of its own on";
    // Box 0 stays on beside the group's active toggle, which shows that the group no longer
    // controls it.
    EXPECT_TRUE(boxes[0].toggle->IsOn());
}

}  // namespace
