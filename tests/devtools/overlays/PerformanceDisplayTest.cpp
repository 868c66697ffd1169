/*
 * Covers the frame-rate and memory overlay from its parts up to the assembled widgets. The ring
 * buffer, the report text, the running average and the byte format are checked directly, without
 * waiting on the clock. The later fixture builds the real overlay with its toggle button and steps
 * frames of exact length, so that the moment of a sample can be worked out by hand. Those tests
 * follow one path: a press flips the stored readout and shows or hides the report, and only a
 * visible report gathers samples.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "devtools/overlays/AllocatedMemory.h"
#include "devtools/overlays/FpsWidgets.h"
#include "devtools/overlays/OverlayTemplates.h"
#include "devtools/overlays/PerformanceDisplay.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/devtools/overlays/OverlaysTestSupport.h"

namespace {

using OverlaysTests::OverlayWorld;
using Tarnwick::Spades::AllocatedMemory;
using Tarnwick::Spades::DebugFPSButtonToggle;
using Tarnwick::Spades::DebugFPSWidgetController;
using Tarnwick::Spades::DisplayFPSWidget;
using Tarnwick::Spades::FixedAllocatedMemory;
namespace OverlayTemplates = Tarnwick::Spades::OverlayTemplates;

using Ring = PerformanceDisplay::AverageFPSCircularBuffer<int>;

// Reads through the ring's own index, where 0 is the oldest item held, so the result shows the
// order as well as the content.
std::vector<int> Contents(const Ring& ring) {
    std::vector<int> items;
    for (int i = 0; i < ring.Count(); ++i) items.push_back(ring[i]);
    return items;
}

TEST(AverageFPSCircularBuffer, HoldsTheLatestItemsOldestFirstAndRefusesIndexesPastItsCount) {
    struct Case {
        int capacity;
        int added;  // 1, 2, 3, ... in turn
        std::vector<int> held;
    };
    // With a capacity of 3 and 7 items added, four adds find the ring full and each drops the
    // oldest, which leaves 5, 6 and 7.
    const std::vector<Case> cases{
        {3, 0, {}},        {3, 2, {1, 2}}, {3, 3, {1, 2, 3}}, {3, 4, {2, 3, 4}},  // the oldest is overwritten
        {3, 7, {5, 6, 7}},                                                        // the head has gone round twice
        {1, 5, {5}},
    };
    for (const auto& c : cases) {
        Ring ring(c.capacity);
        for (int i = 1; i <= c.added; ++i) ring.Add(i);
        SCOPED_TRACE("capacity " + std::to_string(c.capacity) + ", added " + std::to_string(c.added));
        EXPECT_EQ(ring.Capacity(), c.capacity);
        EXPECT_EQ(ring.Count(), static_cast<int>(c.held.size()));
        EXPECT_EQ(Contents(ring), c.held);
        // The limit is the count, not the capacity: with 2 items in a ring of 3, index 2 lies
        // within the capacity and must still throw.
        EXPECT_THROW(ring[ring.Count()], std::out_of_range);
        EXPECT_THROW(ring[-1], std::out_of_range);
    }
}

// The report of the overlay's own builder, the settings at their defaults unless changed.
class PerformanceReport : public ::testing::Test {
protected:
    PerformanceReport() : display(&Runtime::GameObject::Create("Overlay").AddComponent<PerformanceDisplay>()) {
        // In order: seconds between rate samples, seconds between memory readings, samples kept,
        // and the target rate that decides the colours.
        display->SetupPerformanceDisplay(0.2f, 5, 120, 30, 70);
    }
    // Declared before `display`, so the loop and its scene exist when the initialiser creates the
    // overlay object.
    OverlayWorld world;
    PerformanceDisplay* display;
};

TEST_F(PerformanceReport, EachRateIsRedBelowItsTargetAndGreenAtOrAboveIt) {
    struct Case {
        float current;
        std::vector<float> samples;
        std::string text;
    };
    // The two rates are coloured apart from each other. In the third case 59.94 is green, while
    // the average of 20 and 30 is 25 and so red. Exactly 30 counts as on target.
    const std::vector<Case> cases{
        {30.0f, {30.0f}, "FPS (30) : <color=green>30.00</color>\nAverage FPS (30) : <color=green>30.00</color>\n"},
        {29.99f, {29.99f}, "FPS (30) : <color=red>29.99</color>\nAverage FPS (30) : <color=red>29.99</color>\n"},
        {59.94f,
         {20.0f, 30.0f},
         "FPS (30) : <color=green>59.94</color>\nAverage FPS (30) : <color=red>25.00</color>\n"},
        {12.5f, {40.0f, 30.0f}, "FPS (30) : <color=red>12.50</color>\nAverage FPS (30) : <color=green>35.00</color>\n"},
    };
    for (const auto& c : cases) {
        // Setting up again empties the ring, so the samples of one case do not enter the average
        // of the next.
        display->SetupPerformanceDisplay(0.2f, 5, 120, 30, 70);
        for (float sample : c.samples) display->AddSample(sample);
        // No memory reading has been taken, because no time is stepped here, so the last line
        // stays at 0 B.
        EXPECT_EQ(display->BuildReport(c.current), c.text + "Allocated Memory : 0 B") << c.current;
    }
    // Without a target, plain lines.
    display->SetupPerformanceDisplay(0.2f, 5, 120, 0, 70);
    // Two samples, 50 and 40, give the average of 45.00 in the text below.
    display->AddSample(50.0f);
    display->AddSample(40.0f);
    EXPECT_EQ(display->BuildReport(50.0f), "FPS : 50.00\nAverage FPS : 45.00\nAllocated Memory : 0 B");
    // The label draws the colours by value.
    EXPECT_EQ(PerformanceDisplay::LabelMarkup("<color=red>1</color> <color=green>2</color>"),
              "<color=#E53935>1</color> <color=#43A047>2</color>");
}

TEST_F(PerformanceReport, TheAverageIsARunningSumOverTheLastSamplesOnly) {
    // A ring of 4 is small enough for the six samples below to push two out.
    display->SetupPerformanceDisplay(0.2f, 5, 4, 30, 70);
    for (float sample : {10.0f, 20.0f, 30.0f}) display->AddSample(sample);
    // The divisor is the number of samples held: 60 / 3 is 20, where dividing by the capacity of 4
    // would give 15.
    EXPECT_FLOAT_EQ(display->AverageFPS(), 20.0f) << "before the ring is full, the samples taken so far";
    for (float sample : {40.0f, 50.0f, 60.0f}) display->AddSample(sample);
    // 10 and 20 have left the ring and must leave the sum as well. If they did not, the total
    // would be 210 instead of 180.
    EXPECT_FLOAT_EQ(display->TotalFPS(), 30 + 40 + 50 + 60);
    EXPECT_FLOAT_EQ(display->AverageFPS(), 45.0f);
}

TEST(PerformanceDisplayMemory, BytesGoUpAUnitPer1024AndShowAtMostTwoDecimals) {
    // A unit is climbed only once 1024 is reached, so 1023 stays in bytes. The mixed case is
    // 1398101 bytes, or 1.3333 MB, cut to two decimals, while 1.5 and 1 show no trailing zeros.
    // The LL suffix keeps the large shifts in 64 bits.
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "0 B"},          {500, "500 B"},      {1023, "1023 B"},
        {1024, "1 KB"},      {1536, "1.5 KB"},    {1024 * 1024 + 1024 * 1024 / 3, "1.33 MB"},
        {3LL << 30, "3 GB"}, {5LL << 40, "5 TB"}, {2048LL << 40, "2048 TB"},  // no unit past TB
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(PerformanceDisplay::FormatBytes(bytes), text) << bytes;
}

// The running game's overlay: the performance report and the plain readout, toggled by the button.
class PerformanceOverlay : public ::testing::Test {
protected:
    // Takes the debug flag as a parameter so that a derived fixture can build the same world with
    // debug mode off.
    explicit PerformanceOverlay(bool debug = true) : world(debug) {
        // The memory source is global, so the one it replaces is kept and put back when the
        // fixture ends.
        previousMemory = AllocatedMemory::SetCurrent(memory);
    }
    ~PerformanceOverlay() override { AllocatedMemory::SetCurrent(previousMemory); }

    // Called by a test rather than by the constructor, so that the test can first write the stored
    // choice that the widgets read as they start.
    void Build() {
        // A light screen under it all, as the console's page is: the readouts must stand out from it.
        auto& ground = Runtime::GameObject::Create("Ground", world.canvas);
        ground.GetTransform().StretchToParent();
        ground.AddComponent<Runtime::Image>().SetColor(Runtime::Color(0.9f, 0.9f, 0.85f, 1));
        // The overlay's root is a sibling of the canvas, not its child.
        auto& root = Runtime::GameObject::Create("TestOverlay", world.canvas->Parent());
        overlay = OverlayTemplates::BuildPerformanceOverlay(root);
        auto& buttonObject = Runtime::GameObject::Create("FpsButton", world.canvas);
        buttonObject.GetTransform().SetSizeDelta({520, 132});
        button = &OverlayTemplates::BuildFpsToggleButton(buttonObject);
        // One frame passes before a test looks at the widgets, so it counts towards whatever they
        // time.
        world.Frame(1.0 / 60);
    }
    // Usable only after Build, since `overlay` is filled there.
    Runtime::Text& Label() const { return *overlay.display->displayText.Get(); }
    // Asks for activity in the hierarchy, so a label under a hidden parent counts as hidden too.
    bool LabelShown() const { return Label().GetGameObject().ActiveInHierarchy(); }
    DisplayFPSWidget& Readout() const { return *overlay.controller->displayFPSWidget.Get(); }
    bool ReadoutShown() const { return Readout().GetGameObject().ActiveInHierarchy(); }

    OverlayWorld world;
    // 1536 bytes shows as 1.5 KB, which cannot be mistaken for the 0 B shown before the first
    // reading.
    std::shared_ptr<FixedAllocatedMemory> memory = std::make_shared<FixedAllocatedMemory>(1536);
    std::shared_ptr<Tarnwick::Spades::IAllocatedMemory> previousMemory;
    OverlayTemplates::PerformanceOverlay overlay;
    DebugFPSButtonToggle* button = nullptr;
};

TEST_F(PerformanceOverlay, SamplesEveryFifthOfASecondWhileShownAndTheMemoryEveryFiveSeconds) {
    Build();
    EXPECT_FALSE(LabelShown()) << "off at each launch";
    EXPECT_FALSE(PerformanceDisplay::IsShowing());
    // Hidden, it does nothing: no samples, the timers stand still.
    world.Frames(20, 0.0625);
    // 20 frames of 0.0625 s make 1.25 s, long enough for several samples had the report been
    // running.
    EXPECT_EQ(overlay.display->Samples().Count(), 0);

    button->ToggleFPS();
    EXPECT_TRUE(PerformanceDisplay::IsShowing());
    EXPECT_TRUE(LabelShown());
    // 0.0625 s frames: 16 frames a second, a sample every fourth frame (0.25 s >= 0.2 s).
    world.Frames(3, 0.0625);
    // Three frames come to 0.1875 s, still under the interval of 0.2 s.
    EXPECT_EQ(overlay.display->Samples().Count(), 0);
    world.Frame(0.0625);
    ASSERT_EQ(overlay.display->Samples().Count(), 1);
    // Four frames in 0.25 s make 16 a second.
    EXPECT_FLOAT_EQ(overlay.display->Samples()[0], 16.0f);
    EXPECT_EQ(Label().GetText(),
              "FPS (30) : <color=#E53935>16.00</color>\nAverage FPS (30) : <color=#E53935>16.00</color>\n"
              "Allocated Memory : 0 B")
        << "no memory sample before five seconds";

    // Faster frames bring the average up; the memory is read once five seconds have run.
    world.Frames(76, 0.0625);  // 80 frames shown: 5 s
    // 80 frames with a sample at every fourth make 20. A frame of 0.0625 s is exact in binary, so
    // the sum meets five seconds with no rounding error.
    EXPECT_EQ(overlay.display->Samples().Count(), 20);
    EXPECT_EQ(overlay.display->AllocatedMemory(), 1536);
    world.Frames(80, 1.0 / 64);  // 6 samples of 64 fps: 13 frames of 1/64 s reach 0.2 s
    // The latest rate is looked for by itself, because the average still carries the 20 slow
    // samples from before.
    EXPECT_NE(Label().GetText().find("FPS (30) : <color=#43A047>64.00</color>"), std::string::npos)
        << Label().GetText();
    EXPECT_NE(Label().GetText().find("Allocated Memory : 1.5 KB"), std::string::npos);
    OverlayWorld::Picture("performance-overlay.png");

    // Hidden again, it stops sampling.
    button->ToggleFPS();
    EXPECT_FALSE(LabelShown());
    // The count is kept rather than cleared on hiding. The 1.875 s that follow would add seven
    // samples if the report still ran.
    const int held = overlay.display->Samples().Count();
    world.Frames(30, 0.0625);
    EXPECT_EQ(overlay.display->Samples().Count(), held);
}

TEST_F(PerformanceOverlay, TheToggleFlipsTheStoredReadoutAndTheButtonSaysWhichItIsNow) {
    // The choice is written before Build, as a previous run of the game would have left it.
    world.store->SetInt(DebugFPSWidgetController::DisplayingKey, 1);
    Build();
    EXPECT_TRUE(ReadoutShown()) << "the stored choice survives a restart";
    EXPECT_EQ(button->buttonText->GetText(), "FPS Counter (On)");

    // One press does two things: it turns the stored readout from 1 to 0 and tells the report,
    // which is hidden at launch, to show itself.
    button->ToggleFPS();
    EXPECT_EQ(world.store->GetInt(DebugFPSWidgetController::DisplayingKey), 0);
    EXPECT_FALSE(ReadoutShown());
    EXPECT_EQ(button->buttonText->GetText(), "FPS Counter (Off)");
    // The two need not agree: after a restart with the readout on, the first toggle shows the report.
    EXPECT_TRUE(LabelShown());

    button->ToggleFPS();
    EXPECT_EQ(world.store->GetInt(DebugFPSWidgetController::DisplayingKey), 1);
    EXPECT_TRUE(ReadoutShown());
    EXPECT_EQ(button->buttonText->GetText(), "FPS Counter (On)");
}

TEST_F(PerformanceOverlay, TheReadoutShowsTheMeanRateOfEachHalfSecond) {
    world.store->SetInt(DebugFPSWidgetController::DisplayingKey, 1);
    Build();
    auto& text = *Readout().displayText.Get();
    // Whatever window the first frames opened closes with this one; the next starts clean.
    world.Frame(0.5);
    // A marker text that no rate can produce, so a rewrite of the label cannot go unnoticed.
    text.SetText("--");
    // Four frames of 1/16 s and four of 1/32 s: 0.375 s, the window still open.
    world.Frames(4, 1.0 / 16);
    world.Frames(4, 1.0 / 32);
    EXPECT_EQ(text.GetText(), "--");
    // Four frames of 1/32 s more reach 0.5 s: (4 x 16 + 8 x 32) / 12.
    world.Frames(4, 1.0 / 32);
    // The mean is taken over the rates of the single frames: (64 + 256) / 12 is 26.67. Dividing 12
    // frames by 0.5 s would give 24.
    EXPECT_EQ(text.GetText(), "26.67");
    OverlayWorld::Picture("fps-readout.png");
}

// The same overlay and helpers with debug mode off.
class PerformanceOverlayOutsideDebug : public PerformanceOverlay {
protected:
    PerformanceOverlayOutsideDebug() : PerformanceOverlay(false) {}
};

TEST_F(PerformanceOverlayOutsideDebug, NeitherReadoutShowsOrSamplesWhateverTheStoreSays) {
    world.store->SetInt(DebugFPSWidgetController::DisplayingKey, 1);
    Build();
    EXPECT_FALSE(ReadoutShown());
    // The toggle is posted straight to the bus, so the stored readout is not flipped and only the
    // report could react.
    Tarnwick::NotificationManager::Post(nullptr, std::string(PerformanceDisplay::ToggleNotification));
    EXPECT_FALSE(PerformanceDisplay::IsShowing()) << "the overlay does not observe the toggle";
    EXPECT_FALSE(LabelShown());
    EXPECT_FALSE(ReadoutShown());
    // 2.5 s pass, enough for ten samples had the overlay been running.
    world.Frames(40, 0.0625);
    EXPECT_EQ(overlay.display->Samples().Count(), 0);
    EXPECT_TRUE(Label().GetText().empty()) << "nor writes its label";

    // The running game makes no overlay at all.
    OverlayTemplates::InstallPerformanceOverlayIfDebug();
    EXPECT_EQ(Runtime::GameObject::Find("DebugPerformanceOverlay"), nullptr);
}

TEST_F(PerformanceOverlay, TheRunningGameMakesOneOverlayThatOutlivesSceneLoads) {
    OverlayTemplates::InstallPerformanceOverlayIfDebug();
    // The second call has to notice the overlay made by the first and leave it as it is.
    OverlayTemplates::InstallPerformanceOverlayIfDebug();
    int made = 0;
    // Build is not called in this test, so only the installer can have made an overlay. It is
    // looked for among the root objects of the scene that persists across loads.
    for (auto* root : world.loop.Scenes().DontDestroyOnLoadScene().RootGameObjects())
        made += root->GetComponent<PerformanceDisplay>() != nullptr;
    EXPECT_EQ(made, 1);
}

}  // namespace
