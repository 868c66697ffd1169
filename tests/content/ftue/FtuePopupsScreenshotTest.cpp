/*
 * Opens the first-round popups through the service, in two languages and two screen sizes, and
 * checks what is drawn. The fixture sets the screen size, the texts and a green felt background
 * before a popup exists. A test then sets the remote values that choose a popup, asks the service
 * for it and runs frames until it has settled. Texts and positions are read from the popup's
 * objects; where colours matter, the draw list is rendered to an image and single pixels are
 * sampled. The same draw list can be saved as a PNG.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "content/ftue/FTUEOnboardingPopup.h"
#include "content/ftue/FTUEScoreOnboardingPopup.h"
#include "content/ftue/FtueOptInPopup.h"
#include "ftue/FtueTestSupport.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/platform/Screen.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/style/UiPalette.h"

namespace {

using namespace FtueTests;
using Table = std::map<std::string, std::string, std::less<>>;

// The onboarding texts as the game ships them.
const Table& English() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const Table table{
        {"ftueOptIn_title", "New to Spades?"},
        {"ftueOptIn_body",
         "Play a guided first round: we deal the cards and set the team's bid, you learn how tricks are won."},
        {"ftueOptIn_accept", "Show me"},
        {"ftueOptIn_skip", "Skip"},
        {"ftueOnboarding_title", "Your first round"},
        {"ftueOnboarding_body",
         "This round your team aims for {0} tricks. Your bid is already set: play your cards and win tricks with "
         "your partner!"},
        {"ftueOnboarding_play", "Let's play"},
        {"ftueScoreOnboarding_title", "Your team's bid"},
        {"ftueScoreOnboarding_bottom", "Win {0} tricks with your partner to make the team's bid."}};
    return table;
}

// Has the same keys as the English table. The opt-in test looks its title up with at(), which
// throws if the key is missing from either table.
const Table& French() {
    static const Table table{
        {"ftueOptIn_title", "Nouveau au Spades ?"},
        {"ftueOptIn_body", "Jouez une première manche guidée : nous distribuons les cartes et fixons l'enchère de "
                           "l'équipe, vous apprenez à remporter les plis."},
        {"ftueOptIn_accept", "Montrez-moi"},
        {"ftueOptIn_skip", "Passer"},
        {"ftueOnboarding_title", "Votre première manche"},
        {"ftueOnboarding_body", "Dans cette manche, votre équipe vise {0} plis. Votre enchère est déjà fixée : jouez "
                                "vos cartes et remportez des plis avec votre partenaire !"},
        {"ftueOnboarding_play", "C'est parti"},
        {"ftueScoreOnboarding_title", "L'enchère de votre équipe"},
        {"ftueScoreOnboarding_bottom", "Remportez {0} plis avec votre partenaire pour réussir l'enchère de l'équipe."}};
    return table;
}

struct Shot {
    // "fr" takes the French table; any other value is given the English texts under its own
    // language name.
    const char* language;
    int width;
    int height;
};

class FtuePopupsScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    // The order matters: the screen has its size before a canvas is created, and the texts are in
    // place before a popup reads them.
    FtuePopupsScreenshotTest() {
        const Shot shot = GetParam();
        Runtime::Screen::SetSize(shot.width, shot.height);
        localization = &Runtime::GameObject::Create("Localization").AddComponent<LocalizationManager>();
        // The language is wrapped in a std::string because comparing two const char pointers would
        // compare addresses, not letters.
        localization->SetTable(shot.language, std::string(shot.language) == "fr" ? French() : English());
        // The felt of the table under the popups' layers.
        auto& table = Runtime::GameObject::Create("TableCanvas");
        table.AddComponent<Runtime::Canvas>().SetSortingOrder(-100);
        table.AddComponent<Runtime::CanvasScaler>();
        auto& felt = Runtime::GameObject::Create("Felt", &table);
        felt.GetTransform().StretchToParent();
        felt.AddComponent<Runtime::Image>().SetColor(Runtime::Color::FromRgba8(0x1B, 0x5E, 0x20));
        // Both bid screens take their target from this value, so the tests below look for a 4.
        world.remote->ints["ftue.OnboardingRoundScore"] = 4;
        world.Frames(2);
    }
    // This body runs before the members are destroyed, so the world can still run a frame after
    // the localization object is destroyed.
    ~FtuePopupsScreenshotTest() override {
        Runtime::Destroy(localization->GetGameObject());
        world.Frames(1);
    }

    // The French 1080 by 1920 shot of "optin" becomes ftue-optin-fr-1080.png. The height is not
    // part of the name, so two shots that differ in height alone would overwrite each other.
    std::string FileName(const char* screen) const {
        const Shot shot = GetParam();
        return std::string("ftue-") + screen + "-" + shot.language + "-" + std::to_string(shot.width) + ".png";
    }
    // Without the environment variable nothing is written, and the checks run just the same.
    static void Write(const Runtime::DrawList& list, const std::string& name) {
        if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
            Runtime::Screenshot::WritePng(list, std::string(out) + "/" + name);
    }
    // The casts drop the fraction, so x 20.9 samples column 20.
    static Runtime::Color At(const Runtime::Texture& image, float x, float y) {
        return Runtime::Screenshot::PixelAt(image, static_cast<int>(x), static_cast<int>(y));
    }
    // Each channel may differ by 0.06, about 15 steps of 255 when channels run from 0 to 1. Alpha
    // is not compared.
    static void ExpectColor(Runtime::Color actual, Runtime::Color expected, const char* what) {
        EXPECT_NEAR(actual.r, expected.r, 0.06f) << what;
        EXPECT_NEAR(actual.g, expected.g, 0.06f) << what;
        EXPECT_NEAR(actual.b, expected.b, 0.06f) << what;
    }
    // The text sits inside its panel and is drawn.
    static void ExpectInside(const Runtime::Text& text, const Runtime::GameObject& panel, const Runtime::DrawList& list) {
        // Corner 0 holds the smallest x and y and corner 2 the largest, so two corners are enough
        // to compare the boxes.
        const auto inner = text.GetTransform().WorldCorners();
        const auto outer = panel.GetTransform().WorldCorners();
        EXPECT_GE(inner[0].x, outer[0].x) << text.GetGameObject().Name();
        EXPECT_LE(inner[2].x, outer[2].x) << text.GetGameObject().Name();
        EXPECT_GE(inner[0].y, outer[0].y) << text.GetGameObject().Name();
        EXPECT_LE(inner[2].y, outer[2].y) << text.GetGameObject().Name();
        // A text can be placed correctly and still draw nothing, so its commands are looked up
        // too, by the name of its object.
        EXPECT_FALSE(list.CommandsOf(text.GetGameObject().Name()).empty()) << text.GetGameObject().Name();
        EXPECT_FALSE(text.GetText().empty()) << text.GetGameObject().Name();
    }

    FtueWorld world;
    // Not owned here: the component belongs to its game object, which the destructor destroys
    // through this pointer.
    LocalizationManager* localization = nullptr;
};

// The opt-in question: a light panel over the dimmed felt, the title in the chosen language, the badge,
// and the skip and accept buttons side by side, the accepting one in the accent colour.
TEST_P(FtuePopupsScreenshotTest, TheOptInPopupAsksOverTheDimmedTable) {
    // Has to be set before the flow starts, because the flow decides then whether to ask the
    // question.
    world.remote->strings["ftue.OptIn"] = "v1";
    auto flow = world.service->StartFtuePopupFlow([](bool) {});
    world.Frames(40);
    auto* popup = world.Find<FtueOptInPopup>(FtueService::OptInPopupName);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->titleText->GetText(), (std::string(GetParam().language) == "fr" ? French() : English())
                                               .at("ftueOptIn_title"));

    // No frame runs after this, so the file, the rendered image and the text checks all describe
    // the same picture.
    const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
    Write(list, FileName("optin"));
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);
    const Runtime::GameObject& panel = *popup->GetGameObject().FindChild("Panel");
    const auto corners = panel.GetTransform().WorldCorners();
    // Samples the panel's own background, 20 pixels in from its left edge and halfway up: for a
    // panel from y 400 to 1200 that is y 800.
    ExpectColor(At(*image, corners[0].x + 20, (corners[0].y + corners[2].y) / 2), UiPalette::PanelLight, "panel");
    // The green of the bare felt is 0x5E, or 94 of 255. The pixel near the corner must stay below
    // 70 percent of it, about 66.
    const float feltGreen = Runtime::Color::FromRgba8(0x1B, 0x5E, 0x20).g;
    EXPECT_LT(At(*image, 4, 4).g, feltGreen * 0.7f) << "the felt is dimmed";

    const auto skip = popup->declineButton->GetTransform().WorldCorners();
    const auto accept = popup->acceptButton->GetTransform().WorldCorners();
    // Skip must end before accept begins, and their lower edges may differ by one pixel at most.
    EXPECT_LT(skip[2].x, accept[0].x);
    EXPECT_NEAR(skip[0].y, accept[0].y, 1.0f);
    ExpectColor(At(*image, accept[0].x + 16, (accept[0].y + accept[2].y) / 2), UiPalette::Accent, "accept button");
    for (const Runtime::Text* text : {popup->titleText.Get(), popup->bodyText.Get(), popup->acceptButtonText.Get(),
                                      popup->declineButtonText.Get()})
        ExpectInside(*text, panel, list);
}

// The score version of the bid screen: a dark panel above the hand, the target as a big dark number in a
// gold badge, the sentence and the play button below it.
TEST_P(FtuePopupsScreenshotTest, TheScoreBidScreenShowsTheTargetInAGoldBadge) {
    // "v2" picks the score version; the sentence version opens otherwise.
    world.remote->strings["ftue.OnboardingPopup"] = "v2";
    auto shown = world.service->ShowFtueBidScreen(Tarnwick::MakeContext(), [] {});
    world.Frames(40);
    auto* popup = world.Find<FTUEScoreOnboardingPopup>(FtueService::ScoreOnboardingPopupName);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->bidTargetText->GetText(), "4");

    const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
    Write(list, FileName("score-bid"));
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);
    const Runtime::GameObject& panel = *popup->GetGameObject().FindChild("Panel");
    const auto corners = panel.GetTransform().WorldCorners();
    ExpectColor(At(*image, corners[0].x + 20, (corners[0].y + corners[2].y) / 2), UiPalette::PanelDark, "panel");
    // These are the corners of the number's text box, not of the badge. The sample lies a fifth of
    // the way in: a box from x 500 to 600 is sampled at 520, where gold should show beside the
    // digit.
    const auto badge = popup->bidTargetText->GetTransform().WorldCorners();
    // Left of the number, inside the circle.
    ExpectColor(At(*image, badge[0].x + (badge[2].x - badge[0].x) * 0.2f, (badge[0].y + badge[2].y) / 2),
                UiPalette::Accent, "badge");
    for (const Runtime::Text* text : {popup->titleText.Get(), popup->bidTargetText.Get(),
                                      popup->bottomContentText.Get(), popup->playButtonText.Get()})
        ExpectInside(*text, panel, list);
    // World y grows upwards, so the sentence's lower edge must lie above the button's upper edge.
    EXPECT_GT(popup->bottomContentText->GetTransform().WorldCorners()[0].y,
              popup->playButton->GetTransform().WorldCorners()[2].y)
        << "the sentence stays above the play button";
}

// No popup version is set here, so the default opens the sentence screen.
TEST_P(FtuePopupsScreenshotTest, TheSentenceBidScreenNamesTheTarget) {
    auto shown = world.service->ShowFtueBidScreen(Tarnwick::MakeContext(), [] {});
    world.Frames(40);
    auto* popup = world.Find<FTUEOnboardingPopup>(FtueService::OnboardingPopupName);
    ASSERT_NE(popup, nullptr);
    // Looks for the digit alone, which works in both languages because {0} is replaced by the same
    // number.
    EXPECT_NE(popup->bodyText->GetText().find('4'), std::string::npos);
    const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
    Write(list, FileName("bid"));
    const Runtime::GameObject& panel = *popup->GetGameObject().FindChild("Panel");
    for (const Runtime::Text* text : {popup->titleText.Get(), popup->bodyText.Get(), popup->playButtonText.Get()})
        ExpectInside(*text, panel, list);
}

// Two languages at two sizes, the small one being exactly half of the large one in both
// directions.
INSTANTIATE_TEST_SUITE_P(Languages, FtuePopupsScreenshotTest,
                         ::testing::Values(Shot{"en", 1080, 1920}, Shot{"fr", 1080, 1920}, Shot{"en", 540, 960},
                                           Shot{"fr", 540, 960}),
                         [](const ::testing::TestParamInfo<Shot>& testInfo) {
                             // Gives names such as en_1080. The width is needed because test names
                             // must be unique and each language occurs twice.
                             return std::string(testInfo.param.language) + "_" + std::to_string(testInfo.param.width);
                         });

}  // namespace
