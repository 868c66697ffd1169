/*
 * Checks the texts, placement and failure logs of the tooltip actions on a test table. An action
 * takes its text from the content and its values from the context, and the tooltip is looked up by
 * style once two frames have run. The partner bubbles also ask the avatar manager for a picture,
 * which a small fake supplies while noting each request. With no localization manager, a localized
 * text shows up as its key.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/SpadesActionLibrary.h"
#include "engine/cards/CardValue.h"
#include "foundation/support/RecordingDebug.h"
#include "meta/cosmetics/IAvatarManager.h"
#include "runtime/render/Sprite.h"
#include "tests/ui/tooltips/ToolTipTestSupport.h"
#include "ui/tooltips/ToolTipStyle_Text.h"

namespace {

using Tarnwick::IAvatarManager;
using Tarnwick::MakeContext;
using namespace Tarnwick::Spades;
using TestSupport::RecordingDebug;

// Only the partner's current avatar is asked for.
class PartnerAvatar final : public IAvatarManager {
public:
    // What GetAvatar hands out; the fixture sets it before the library is built.
    DisplayDataPtr partner;
    // Keeps every requested type in call order, so a test can check both how often and for whom an
    // avatar was asked.
    std::vector<AvatarType> asked;

    DisplayDataPtr GetAvatar(AvatarType type) override {
        asked.push_back(type);
        return partner;
    }
    std::vector<DisplayDataPtr> GetAllAvatars() override { return {}; }
    bool IsUnlocked(const std::string&) override { return true; }
    DisplayDataPtr RandomlyUnlockNewAvatar() override { return nullptr; }
    void SetAvatar(AvatarType, const std::string&) override {}
    std::int32_t GetNumLocked() override { return 0; }
    bool IsUnlockButtonEnabled() override { return false; }
    Runtime::Subscription SubscribeAvatarChanged(AvatarChanged) override { return {}; }
    void UnsubscribeAvatarChanged(Runtime::Subscription&) override {}
};

// The table's tooltips without a localization manager: a text is its key, with its arguments filled in.
class TooltipActionsTest : public ::testing::Test, public ToolTipTests::Table {
protected:
    // The avatar's icon is the same sprite object the bubble test later expects in the image, so
    // the picture can be followed from the display data to the screen.
    TooltipActionsTest() {
        services->AddService<IDebug>(debug);
        auto display = std::make_shared<Tarnwick::GenericDisplayData>();
        display->name = "avatarOwl";
        display->icon = face;
        avatars->partner = display;
        services->AddService<IAvatarManager>(avatars);
        library = std::make_unique<Tarnwick::SpadesActionLibrary>(services);
    }

    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> texts;
        for (auto* hint : Shown<ToolTipStyle_Text>()) texts.push_back(hint->textBox->GetText());
        return texts;
    }
    std::vector<ToolTipStyle_FTUESpeechBubble*> Bubbles() const { return Shown<ToolTipStyle_FTUESpeechBubble>(); }

    std::shared_ptr<RecordingDebug> debug = std::make_shared<RecordingDebug>();
    std::shared_ptr<PartnerAvatar> avatars = std::make_shared<PartnerAvatar>();
    std::shared_ptr<const Runtime::Sprite> face = Runtime::ShapeTextures::Circle(100);
    std::unique_ptr<Tarnwick::SpadesActionLibrary> library;
};

// A place whose key is in the context is replaced, here {trickCount} by 3. One without a key keeps
// its braces and is no reason to drop the tooltip.
TEST_F(TooltipActionsTest, TooltipFillsItsPlacesFromTheContext) {
    library->Execute("Tooltip", 0, "{trickCount} tricks, {unknown} left", MakeContext({{"trickCount", 3}}));
    loop.RunFrames(2);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"3 tricks, {unknown} left"});
}

// The bid fills its place as a plain number, while the card goes through a key made from its rank:
// 14 gives "cardRank.14", with the suit left out. Both bubbles stay up together and are expected
// in the order of the calls.
TEST_F(TooltipActionsTest, PartnerBubblesNameTheBidOrTheCardsRank) {
    library->Execute("ShowFtueBidTooltip", 0, "Bid {0}!", MakeContext({{"targetBid", 4}}));
    library->Execute("ShowFtueCardTooltip", 0, "Play your {0}",
                     MakeContext({{"targetCard", CardValue(Card(14, Suit::Spade))}}));
    loop.RunFrames(2);
    auto bubbles = Bubbles();
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_EQ(bubbles[0]->textBox->GetText(), "Bid 4!");
    EXPECT_EQ(bubbles[1]->textBox->GetText(), "Play your cardRank.14");
    for (auto* bubble : bubbles) {
        EXPECT_EQ(bubble->avatarImage->GetSprite(), face);
        EXPECT_EQ(bubble->tooltipCanvas->SortingLayerName(), "HandPointer");
        EXPECT_EQ(bubble->tooltipCanvas->SortingOrder(), 1);
    }
    EXPECT_GT(bubbles[0]->GetTransform().LocalPosition().y, bubbles[1]->GetTransform().LocalPosition().y)
        << "the bid bubble sits over the table, the card bubble low by the hand";
    // Two entries, both for the partner: one request per bubble.
    EXPECT_EQ(avatars->asked, std::vector<IAvatarManager::AvatarType>(2, IAvatarManager::AvatarType::Partner));
}

// The first context is not empty but holds the other action's key, so each action must look for
// its own. The second has no context at all, which must be logged and not dereferenced.
TEST_F(TooltipActionsTest, PartnerBubblesWithoutTheirTargetOnlyLog) {
    library->Execute("ShowFtueBidTooltip", 0, "Bid {0}!", MakeContext({{"targetCard", 2}}));
    library->Execute("ShowFtueCardTooltip", 0, "Play your {0}", nullptr);
    loop.RunFrames(2);
    EXPECT_TRUE(Bubbles().empty());
    auto errors = debug->Errors();
    ASSERT_EQ(errors.size(), 2u);
    // Finding the text at position 0 makes this a prefix check; the listing of the context after
    // the brace is left open. A null context is written as the word null.
    EXPECT_EQ(errors[0].text.rfind("Could not find targetBid in context: {", 0), 0u) << errors[0].text;
    EXPECT_EQ(errors[1].text, "Could not find targetCard in context: null");
    EXPECT_EQ(errors[0].category, "Actions");
}

}  // namespace
