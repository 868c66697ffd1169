/*
 * Opens dropdowns with simulated taps and checks the list, the chosen value, the caption and the
 * reported changes. Opening shows a list of toggles on a canvas of its own, sorted above the rest
 * of the interface, and a tap either picks an item or falls outside and only closes the list. The
 * fixture supplies a dropdown with three options and records each value it reports. Other tests
 * place the dropdown inside a mask, give it a custom template and item builder, or change its
 * options from code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "runtime/core/LogCapture.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectMask.h"
#include "runtime/ui/SortingLayers.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"

namespace {

using namespace Runtime;
using ControlsTest::CenterOf;
using ControlsTest::ControlStage;

// A 400 x 80 dropdown 200 units above the centre (pixels 170..370 by 560..600), its three items 80
// units (40 pixels) tall hanging below it.
struct ControlsDropdown : ::testing::Test {
    ControlsDropdown() {
        auto& object = UiTest::Stage::MakeImage(stage.Root(), "Dropdown", {0, 200}, {400, 80}).GetGameObject();
        auto& label = GameObject::Create("Label", &object);
        label.GetTransform().StretchToParent();
        caption = &label.AddComponent<Text>();
        // The caption stretches over the whole dropdown, so it must let the pointer through for
        // taps to reach the object below.
        caption->SetRaycastTarget(false);
        dropdown = &object.AddComponent<Dropdown>();
        dropdown->SetCaptionText(caption);
        dropdown->AddOptions(std::vector<std::string>{"One", "Two", "Three"});
        // Values arrive in the order they are reported, so the tests can tell a silent change from
        // a heard one by comparing the whole list.
        dropdown->OnValueChanged().Subscribe(*dropdown, [this](int v) { heard.push_back(v); });
        stage.loop.RunFrame();
        at = CenterOf(object);
    }
    // Starts at the dropdown's bottom edge, y 560, goes down half an item (20 pixels) to the first
    // centre and 40 more for each further item: index 0 gives 540, index 2 gives 460.
    Vector2 ItemCenter(int index) const { return {270, 560 - 20 - 40.0f * index}; }

    std::vector<int> heard;  // before the stage, which outlives the listeners
    ControlStage stage;
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    Vector2 at;
};

TEST_F(ControlsDropdown, ATapOpensTheListAboveEverythingAndPickingAnItemChoosesItAndClosesIt) {
    EXPECT_EQ(caption->GetText(), "One");
    // A popup on a high layer covers where the list opens; the list still comes out on top.
    auto& popup = stage.MakeCanvas("Popup", "PriorityPopups");
    // The sheet covers the lower half of the window, y 0 to 480. The third item, centred at 460,
    // lies wholly within it, so tapping that item proves the list is above the sheet for the
    // pointer too.
    UiTest::Stage::MakeImage(popup.GetGameObject(), "Sheet", {0, -480}, {1080, 960});
    stage.loop.RunFrame();

    stage.player.Tap(at);
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_EQ(dropdown->ShownItems().size(), 3u);
    // Only the item of the current value, 0 at the start, is switched on.
    EXPECT_TRUE(dropdown->ShownItems()[0].toggle->IsOn());
    EXPECT_FALSE(dropdown->ShownItems()[1].toggle->IsOn());
    EXPECT_EQ(dropdown->ShownItems()[2].text->GetText(), "Three");
    const Canvas* list = dropdown->Template()->Slots().canvas;
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->OverrideSorting());
    // The last name is the topmost layer, which is how the list gets above the popup's layer
    // without knowing it.
    EXPECT_EQ(list->SortingLayerName(), SortingLayers::Names().back());
    EXPECT_EQ(CenterOf(dropdown->ShownItems()[2].toggle->GetGameObject()), ItemCenter(2));

    stage.player.Tap(ItemCenter(2));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(caption->GetText(), "Three");
    EXPECT_EQ(heard, (std::vector<int>{2}));
    EXPECT_FALSE(dropdown->Template()->GetGameObject().ActiveSelf());
    // Closing hides the template and also removes the blocker; one left behind would go on
    // swallowing taps.
    EXPECT_EQ(dropdown->Blocker(), nullptr);

    // It opens again with the new choice marked.
    stage.player.Tap(at);
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_TRUE(dropdown->ShownItems()[2].toggle->IsOn());
    // The value is already 2, so the list closes without a report and the count stays at one.
    stage.player.Tap(ItemCenter(2));
    EXPECT_FALSE(dropdown->IsExpanded()) << "picking the chosen item closes it too";
    EXPECT_EQ(heard.size(), 1u);
}

// While the list is open, a tap elsewhere is used up by closing it. The button behind must miss
// that tap but get the next one.
TEST_F(ControlsDropdown, ATapOutsideClosesTheListAndReachesNothingBehindIt) {
    // Centred at y 180 in pixels, far below the open list, which ends at 440.
    auto& behind = UiTest::Stage::MakeImage(stage.Root(), "Behind", {0, -600}, {400, 200});
    auto& button = behind.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button.OnClick().Subscribe(button, [&] { ++clicks; });
    stage.loop.RunFrame();
    const Vector2 buttonAt = CenterOf(behind.GetGameObject());

    stage.player.Tap(at);
    ASSERT_TRUE(dropdown->IsExpanded());
    stage.player.Tap(buttonAt);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_TRUE(heard.empty());
    // A frame passes between the closing tap and the next one, so the second tap meets the
    // interface as it is after closing.
    stage.loop.RunFrame();
    stage.player.Tap(buttonAt);
    EXPECT_EQ(clicks, 1) << "once closed, nothing blocks it";
}

TEST(ControlsDropdownPlacement, TheOpenListEscapesTheMaskAroundTheDropdownAndComesBackWhenClosed) {
    ControlStage stage;
    // A masked panel just the dropdown's size: the list hangs outside it.
    auto& panel = UiTest::Stage::MakeImage(stage.Root(), "Panel", {0, 200}, {400, 80}).GetGameObject();
    panel.AddComponent<RectMask>();
    auto& object = UiTest::Stage::MakeImage(panel, "Dropdown", {0, 0}, {400, 80}).GetGameObject();
    auto& dropdown = object.AddComponent<Dropdown>();
    dropdown.AddOptions(std::vector<std::string>{"One", "Two"});
    stage.loop.RunFrame();

    stage.player.Tap(CenterOf(object));
    ASSERT_TRUE(dropdown.IsExpanded());
    GameObject& list = dropdown.Template()->GetGameObject();
    // The list moves from the dropdown to the root while open, since under the panel the mask
    // would cut off everything outside the dropdown's own area.
    EXPECT_EQ(list.Parent(), &stage.Root());
    const Vector2 second = CenterOf(dropdown.ShownItems()[1].toggle->GetGameObject());
    // The second item's centre is half an item plus one item below the edge: 560 - 20 - 40 = 500.
    EXPECT_EQ(second, Vector2(270, 560 - 60)) << "it still hangs below the dropdown";
    stage.player.Tap(second);
    EXPECT_EQ(dropdown.Value(), 1);

    // Closing has to undo the move completely: parent and anchors are back, with the list
    // stretched along the dropdown's bottom edge. A leftover offset would show as a shifted item
    // on the second opening.
    EXPECT_EQ(list.Parent(), &object);
    EXPECT_EQ(dropdown.Template()->AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(dropdown.Template()->AnchorMax(), Vector2(1, 0));
    stage.player.Tap(CenterOf(object));
    EXPECT_EQ(CenterOf(dropdown.ShownItems()[1].toggle->GetGameObject()), second) << "and opens in the same place";

    // A dropdown destroyed while open takes its list along.
    Destroy(object);
    // While open, the list hangs under the root and not under the dropdown, so it does not go
    // simply as a child of the destroyed object.
    EXPECT_TRUE(list.IsDestroyed());
}

TEST_F(ControlsDropdown, ATemplateWithAScrollViewTakesTheBuildersItemsInItsContent) {
    // The content starts with no height, so whatever height it has later comes from the items.
    auto view = ControlsTest::MakeScrollView(dropdown->GetGameObject(), {400, 300}, {400, 0});
    RectTransform& panel = view.viewport->GetTransform();
    panel.SetAnchoredPosition({0, -200});
    dropdown->SetTemplate(&panel);
    dropdown->SetItemHeight(50);
    const auto star = ControlsTest::MakeSprite("star");
    dropdown->SetOptions({{"Plain", nullptr}, {"Starred", star}, {"Broken", nullptr}});
    dropdown->SetItemBuilder([](GameObject& item) -> Dropdown::ItemParts {
        // Returning parts without a toggle refuses the item. The dropdown logs an error with the
        // option's index, counted from zero, and leaves that item out of the shown ones.
        if (item.Name().find("Broken") != std::string::npos) return {};
        auto& toggle = item.AddComponent<Toggle>();
        auto& icon = GameObject::Create("Icon", &item).AddComponent<Image>();
        return {&toggle, nullptr, &icon};
    });

    RuntimeTest::LogCapture log;
    stage.player.Tap(at);
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_EQ(dropdown->ShownItems().size(), 2u);
    EXPECT_TRUE(log.AnyErrorContains("option 2")) << log.Dump();
    EXPECT_EQ(dropdown->ShownItems()[0].toggle->GetGameObject().Parent(), view.content);
    // The option has no sprite, so its icon is switched off instead of being drawn empty.
    EXPECT_FALSE(dropdown->ShownItems()[0].image->IsEnabled());
    EXPECT_EQ(dropdown->ShownItems()[1].image->GetSprite(), star);
    // Three options of height 50 make 150; the refused one still counts towards the height.
    EXPECT_FLOAT_EQ(view.content->GetTransform().GetRect().height, 150);
    EXPECT_FLOAT_EQ(panel.GetRect().height, 300) << "the panel itself keeps its size";
}

TEST_F(ControlsDropdown, ValuesAreClampedToTheOptionsAndSilentChangesAreNotHeard) {
    // With three options the highest index is 2, so 7 becomes 2, and that is the value reported.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->Value(), 2);
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(caption->GetText(), "Two");
    EXPECT_EQ(heard, (std::vector<int>{2}));
    // The value was 1 and only index 0 is left, so the value and the caption move to the remaining
    // option.
    dropdown->SetOptions({{"Only", nullptr}});
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->GetText(), "Only");
    dropdown->ClearOptions();
    EXPECT_EQ(caption->GetText(), "");
    dropdown->SetInteractable(false);
    dropdown->Show();
    EXPECT_FALSE(dropdown->IsExpanded());
}

}  // namespace
