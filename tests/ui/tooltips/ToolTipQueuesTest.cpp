/*
 * Runs the two hint queues, one for plain text and one for text with an icon, each letting in a
 * single hint at a time at its own marker. The next hint enters a frame after the visible one
 * reports its end through isDestroyed, which is before its fade-out finishes, so two can overlap
 * on screen. The tests then disturb this path with a round-over notification, a dismissal,
 * destruction from outside, a missing container and a missing asset, and check that no queue
 * stalls or shows what it dropped.
 */
#include <gtest/gtest.h>

#include "ToolTipTestSupport.h"
#include "ui/tooltips/ToolTipStyle_Text.h"
#include "ui/tooltips/ToolTipStyle_TextImage.h"

namespace {

using namespace ToolTipTests;

class ToolTipQueuesTest : public ::testing::Test, public Table {
protected:
    // Includes a hint that has ended but is still fading, because it stays active until the fade
    // is over. Texts come in order of creation.
    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> out;
        for (auto* hint : Shown<ToolTipStyle_Text>()) out.push_back(hint->textBox->GetText());
        return out;
    }
    // Frames until the hint reports its end (false when it does not within `seconds`).
    bool RunUntilEnded(const ToolTipStyle_Text* hint, double seconds = 5) {
        // Polls frame by frame; the default 5 seconds become 300 frames. The hint can still be
        // read when the flag turns true because its object outlives its end by the fade.
        return loop.RunUntil([hint] { return hint->isDestroyed; }, static_cast<int>(seconds * 60));
    }
};

TEST_F(ToolTipQueuesTest, TextHintsShowOneAtATimeAtTheirMarker) {
    tooltips->GenerateTextToolTip("First");
    tooltips->GenerateTextToolTip("Second");
    EXPECT_TRUE(tooltips->IsShowingTextTooltip());
    EXPECT_FALSE(tooltips->IsShowingTextImageTooltip());
    ASSERT_EQ(ShownTexts(), std::vector<std::string>{"First"});
    ToolTipStyle_Text* first = Shown<ToolTipStyle_Text>()[0];
    EXPECT_EQ(tooltips->ActiveToolTip(), &first->GetGameObject());
    EXPECT_EQ(first->GetTransform().Position(), markers->textTooltipsMarker->Position());

    // The template ends it after a few seconds; the next one comes at the next frame, while the first
    // is still fading away.
    loop.RunFrames(60);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"First"});
    ASSERT_TRUE(RunUntilEnded(first));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"First"});
    loop.RunFrames(1);
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"First", "Second"}));
    RunSeconds(0.15);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Second"});

    RunSeconds(3.5);
    EXPECT_TRUE(ShownTexts().empty());
    EXPECT_FALSE(tooltips->IsShowingTextTooltip());
    EXPECT_EQ(tooltips->ActiveToolTip(), nullptr);
    // GoogleTest evaluates the streamed message only when the check fails, so Errors()[0] is not
    // read from an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(ToolTipQueuesTest, TheTwoKindsDoNotWaitForEachOther) {
    tooltips->GenerateTextToolTip("Text");
    tooltips->GenerateTextImageToolTip("With icon", Runtime::ShapeTextures::Circle(64));
    tooltips->GenerateTextImageToolTip("Second icon", nullptr);
    ASSERT_EQ(Shown<ToolTipStyle_Text>().size(), 1u);
    ASSERT_EQ(Shown<ToolTipStyle_TextImage>().size(), 1u);
    auto* withIcon = Shown<ToolTipStyle_TextImage>()[0];
    EXPECT_EQ(withIcon->textBox->GetText(), "With icon");
    EXPECT_NE(withIcon->tooltipIcon->GetSprite(), nullptr);
    EXPECT_TRUE(withIcon->tooltipIcon->IsEnabled());
    EXPECT_EQ(withIcon->GetTransform().Position(), markers->textImageTooltipsMarker->Position());
    EXPECT_TRUE(tooltips->IsShowingTextImageTooltip());
}

TEST_F(ToolTipQueuesTest, RoundOverDropsPendingTextHintsOnly) {
    tooltips->GenerateTextToolTip("Visible");
    tooltips->GenerateTextToolTip("Pending 1");
    tooltips->GenerateTextToolTip("Pending 2");
    tooltips->GenerateTextImageToolTip("Icon 1", nullptr);
    tooltips->GenerateTextImageToolTip("Icon 2", nullptr);
    loop.RunFrames(2);
    Tarnwick::NotificationManager::Post(ToolTipSystem::RoundOverNotification);
    EXPECT_TRUE(tooltips->textTooltipQueue.empty());
    // Icon 1 left the queue when it was shown, so the one entry remaining is Icon 2.
    EXPECT_EQ(tooltips->textImageTooltipQueue.size(), 1u);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Visible"});

    bool iconTwoSeen = false;
    // Eight seconds are checked frame by frame, so that a dropped hint flashing up briefly is
    // caught as well; Icon 2 needs only one sighting.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        loop.RunFrames(1);
        for (const auto& text : ShownTexts()) EXPECT_EQ(text, "Visible") << "a dropped hint appeared";
        for (auto* hint : Shown<ToolTipStyle_TextImage>()) iconTwoSeen |= hint->textBox->GetText() == "Icon 2";
    }
    EXPECT_TRUE(iconTwoSeen);
    EXPECT_FALSE(tooltips->IsShowingTextTooltip());
    EXPECT_FALSE(tooltips->IsShowingTextImageTooltip());
}

TEST_F(ToolTipQueuesTest, DismissRemovesOnlyTheHintCreatedLast) {
    tooltips->GenerateTextToolTip("Text 1");
    tooltips->GenerateTextToolTip("Text 2");
    tooltips->GenerateTextImageToolTip("Icon", nullptr);
    ToolTipStyle_Text* text = Shown<ToolTipStyle_Text>()[0];
    auto* icon = Shown<ToolTipStyle_TextImage>()[0];
    // One active hint is tracked across both kinds. Text 2 is merely queued, so the icon is the
    // last one created.
    EXPECT_EQ(tooltips->ActiveToolTip(), &icon->GetGameObject());

    tooltips->DismissActiveToolTip();
    loop.RunFrames(2);
    EXPECT_TRUE(Shown<ToolTipStyle_TextImage>().empty());
    EXPECT_FALSE(tooltips->IsShowingTextImageTooltip());
    // The text queue still waits for its own hint, which the dismissal did not touch...
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Text 1"});
    // ... and nothing is active any more, so another dismissal leaves it alone.
    EXPECT_EQ(tooltips->ActiveToolTip(), nullptr);
    tooltips->DismissActiveToolTip();
    loop.RunFrames(1);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Text 1"});
    ASSERT_TRUE(RunUntilEnded(text));
    loop.RunFrames(1);
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Text 1", "Text 2"}));
}

TEST_F(ToolTipQueuesTest, AHintDestroyedFromOutsideLetsTheNextOneIn) {
    tooltips->GenerateTextToolTip("Doomed");
    tooltips->GenerateTextToolTip("Next");
    // The hint goes without reaching its normal end, so the queue has to notice that the object is
    // gone, or Next would wait forever.
    Runtime::Destroy(Shown<ToolTipStyle_Text>()[0]->GetGameObject());
    loop.RunFrames(2);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Next"});
    // Nothing shown is dismissed twice either.
    tooltips->DismissActiveToolTip();
    tooltips->DismissActiveToolTip();
    loop.RunFrames(2);
    EXPECT_TRUE(ShownTexts().empty());
    EXPECT_FALSE(tooltips->IsShowingTextTooltip());
}

TEST_F(ToolTipQueuesTest, WithoutAContainerNothingIsShownAndTheQueueDoesNotStall) {
    tooltips->toolTipsContainer = nullptr;
    tooltips->GenerateTextToolTip("Lost");
    tooltips->GenerateTextToolTip("Lost too");
    // Both requests are given up at once, before any frame runs: a lost hint that still counted as
    // showing would block those behind it.
    EXPECT_FALSE(tooltips->IsShowingTextTooltip());
    ASSERT_FALSE(Errors().empty());
    EXPECT_NE(Errors()[0].find("no tooltip container"), std::string::npos) << Errors()[0];
    // An emote that cannot be shown still completes, so whoever waits for it goes on.
    int completed = 0;
    tooltips->GenerateEmojiToolTip("Hi", 1, [&] { ++completed; });
    // No frame has run, so the callback was made inside the call itself.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tooltips->GenerateActionBarToolTip(Key("Key"), nullptr, 1, 1), nullptr);
}

TEST_F(ToolTipQueuesTest, AMissingWidgetAssetIsLoggedAndNothingIsQueued) {
    auto empty = std::make_shared<Tarnwick::GameAsset::GameAssetDataHolder>();
    services->AddService<Tarnwick::GameAsset::IGameAssetData>(empty);
    // The table's own system had its first frame with the full catalogue installed. This one
    // starts after the empty holder went in, and as the newest system it becomes Instance().
    auto& other = GameObject::Create("OtherSystem").AddComponent<ToolTipSystem>();
    other.toolTipsContainer = container;
    EXPECT_EQ(ToolTipSystem::Instance(), &other);
    other.GenerateTextToolTip("Nowhere");
    EXPECT_FALSE(other.IsShowingTextTooltip());
    EXPECT_TRUE(other.textTooltipQueue.empty());
    bool named = false;
    // Other errors may be logged too; what counts is that one of them names the missing id.
    for (const auto& e : Errors()) named |= e.find(ToolTipTemplates::TextToolTipId) != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
