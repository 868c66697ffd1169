#include <gtest/gtest.h>

#include <string>

#include "hud/results/GameOverAvatars.h"
#include "hud/results/GameOverScore.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/hud/results/ResultsTestSupport.h"

namespace ResultsTests {
namespace {

// The panel's two team pictures and its score texts are reachable through the components the template
// puts on it, and setting them changes what the panel shows while the popup's own filling stands.
TEST(GameOverComponents, TheTemplatesAvatarsAndScoresTakeWhatTheyAreGiven) {
    ResultsWorld world;
    world.Show(std::string(GameOverPopup::PopupId), ResultsContext(0, 512, 430));
    auto* popup = world.Find<GameOverPopup>();
    ASSERT_NE(popup, nullptr);
    auto* avatars = popup->GetGameObject().GetComponentInChildren<GameOverAvatars>();
    ASSERT_NE(avatars, nullptr);
    ASSERT_TRUE(avatars->leftAvatarImage && avatars->rightAvatarImage && avatars->leftNameText);
    EXPECT_NE(avatars->leftAvatarImage.Get(), avatars->rightAvatarImage.Get());

    const auto left = Runtime::ShapeTextures::Circle(64);
    const auto right = Runtime::ShapeTextures::RoundedRect(12);
    avatars->SetAvatars(left, right);
    EXPECT_EQ(avatars->leftAvatarImage->GetSprite(), left);
    EXPECT_EQ(avatars->rightAvatarImage->GetSprite(), right);
    avatars->SetAvatars(nullptr, right);
    EXPECT_EQ(avatars->leftAvatarImage->GetSprite(), nullptr);

    const auto scores = popup->GetGameObject().GetComponentsInChildren<GameOverScore>();
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0]->scoreText.Get(), popup->leftScoreText.Get());
    EXPECT_EQ(scores[1]->scoreText.Get(), popup->rightScoreText.Get());
    EXPECT_EQ(popup->leftScoreText->GetText(), "512 / 500") << "the popup fills its panels itself";
    scores[1]->SetScoreText("431 / 500");
    EXPECT_EQ(popup->rightScoreText->GetText(), "431 / 500");
}

}  // namespace
}  // namespace ResultsTests
