/*
 * Runs the two-step review prompt through its four pairs of answers and checks what it posts,
 * opens and leaves on screen. ReviewWorld sets up a popup stage, a one-entry catalogue, an
 * observer that gathers the posted results and an opener that records addresses. The test opens
 * the prompt, presses one button for each step and then runs 40 frames for the close. Each pair
 * gets its own world, so results and opened addresses start empty.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "meta/review/ReviewMePopup.h"
#include "meta/review/ReviewTemplates.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/platform/UrlOpener.h"
#include "runtime/ui/UiSystem.h"
#include "runtime/ui/Text.h"
#include "tests/hud/winstreak/WinStreakTestSupport.h"
#include "ui/buttons/ButtonTemplates.h"

namespace {

using namespace Tarnwick::Spades;

// The prompt in the catalogue over a popup stage, with the shipped English texts and a recording URL opener.
class ReviewWorld : public UiTest::UiServicesWorld {
public:
    ReviewWorld() {
        ButtonTemplates::RegisterButtonTemplates(system->Templates());
        ReviewTemplates::Register(system->Templates());
        InstallServices(R"({ "assetType": "PopupViewAssets", "assets": {
            "Popup.ReviewMePopup": { "key": "00000000-0000-4000-8000-000000000e01",
                                     "template": "Popup.ReviewMePopup" } } })",
                        "Popups.json");
        WinStreakTests::InstallShippedTexts(loop, textsHandle);
        const auto stage = UiTest::PopupStage::Build();
        managerHandle = stage.managerObject;
        manager = stage.manager;
        root = stage.root;
        canvasHandle = root;
        Runtime::UrlOpener::SetCurrent(opener);
        Tarnwick::NotificationManager::AddObserver("ReviewMeResult", [this](const Tarnwick::NotificationPtr& n) {
            // A post without data still adds an empty string, so a missing payload shows up as a
            // wrong result instead of vanishing.
            std::string result;
            if (n->data) n->data->TryGetAs("result", result);
            results.push_back(result);
        });
        loop.RunFrames(1);
    }
    // The body runs before the members and the base world go away, so the last frame still has a
    // live loop, and results is still there for the observer. Handles that are already empty are
    // skipped.
    ~ReviewWorld() {
        Runtime::UrlOpener::SetCurrent(nullptr);
        for (auto* handle : {&canvasHandle, &managerHandle, &textsHandle})
            if (Runtime::GameObject* left = handle->Get()) Runtime::Destroy(*left);
        loop.RunFrames(1);
    }
    ReviewMePopup* Open() {
        manager->ShowPopup(PopupType::StandardPopup, "Popup.ReviewMePopup").Forget();
        loop.RunFrames(40);
        return Live();
    }
    ReviewMePopup* Live() const {
        // A popup that is still closing counts as gone, which is why null can stand for closed in
        // the test.
        for (auto* popup : root->GetComponentsInChildren<ReviewMePopup>(true))
            if (!popup->IsDestroyed() && !popup->IsClosing()) return popup;
        return nullptr;
    }

    std::shared_ptr<Runtime::RecordingUrlOpener> opener = std::make_shared<Runtime::RecordingUrlOpener>();
    std::vector<std::string> results;
    PopupManager* manager = nullptr;
    Runtime::GameObject* root = nullptr;
    Runtime::Ref<Runtime::GameObject> canvasHandle;
    Runtime::Ref<Runtime::GameObject> managerHandle;
    Runtime::Ref<Runtime::GameObject> textsHandle;
};

// The four answers: the result is posted once, the survey opens only for the unhappy player who asks for
// it, and the store page never opens on the desktop.
TEST(ReviewMePopup, EachPathPostsItsResultAndOpensOnlyWhatItOffers) {
    struct Case {
        bool first;
        bool second;
        const char* result;
        bool surveyOpened;
    };
    // Take {false, true}: the negative button leads to Sad, then the positive one asks for the
    // survey, so unhappySurvey is posted and the survey address is the one entry in the opener.
    const Case cases[] = {
        {true, true, "happyReview", false},
        {true, false, "happyDismiss", false},
        {false, true, "unhappySurvey", true},
        {false, false, "unhappyDismiss", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        ReviewWorld world;
        ReviewMePopup* popup = world.Open();
        ASSERT_NE(popup, nullptr);
        // Three different addresses let the check at the end tell a store page from the survey.
        popup->surveyURL = "https://survey.example/form";
        popup->androidURL = "https://store.example/android";
        popup->iOSURL = "https://store.example/ios";
        EXPECT_EQ(popup->titleText->GetText(), "Enjoying the game?");
        if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"); out && c.first && c.second)
            Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/review-prompt.png");
        c.first ? popup->PositiveButtonPressed() : popup->NegativeButtonPressed();
        EXPECT_EQ(popup->CurrentState(), c.first ? ReviewMePopup::State::Happy : ReviewMePopup::State::Sad);
        EXPECT_NE(popup->titleText->GetText(), "Enjoying the game?") << "the texts follow the state";
        // The first answer only switches the state; a result posted this early would be one too
        // many by the end.
        EXPECT_TRUE(world.results.empty());
        c.second ? popup->PositiveButtonPressed() : popup->NegativeButtonPressed();
        popup->PositiveButtonPressed();  // a late tap while closing changes nothing
        world.loop.RunFrames(40);
        // Comparing the whole list catches a second post from the late tap as well as a wrong
        // name.
        EXPECT_EQ(world.results, std::vector<std::string>{c.result});
        EXPECT_EQ(world.Live(), nullptr) << "closed";
        const std::vector<std::string> opened = world.opener->Opened();
        EXPECT_EQ(opened, c.surveyOpened ? std::vector<std::string>{"https://survey.example/form"}
                                         : std::vector<std::string>{});
    }
}

}  // namespace
