/*
 * Runs a two-step question in one popup. The first answer only switches the state from Prompt to
 * Happy or Sad and swaps the texts; the second posts a result, may open a link, and closes the
 * popup. Both button handlers share the state and the answered flag, so the same two buttons mean
 * different things at each step.
 */
#include "meta/review/ReviewMePopup.h"

#include "foundation/core/Context.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/platform/SystemInfoManager.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/platform/UrlOpener.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/themes/ThemeService.h"

namespace Tarnwick::Spades {

void ReviewMePopup::Awake() {
    auto themes = GameSystems::TryGet<ThemeSystem::ThemeService>();
    const auto& system = themes ? themes->CurrentThemeSystem() : nullptr;
    // Without a theme system or database the three links keep the values they already had.
    if (system && system->CurrentThemesDB()) {
        const auto& database = *system->CurrentThemesDB();
        androidURL = database.reviewMe_AndroidURL;
        iOSURL = database.reviewMe_IOSURL;
        surveyURL = database.reviewMe_SurveyURL;
    }
}

void ReviewMePopup::OnEnable() { SetText(); }

void ReviewMePopup::ShowImpl() { SetText(); }

void ReviewMePopup::SetText() {
    // Anything other than Happy or Sad uses the prompt's texts.
    const StateTextLocIds& ids =
        currentState == State::Happy ? happyLocIds : currentState == State::Sad ? sadLocIds : promptLocIds;
    const auto set = [](const Runtime::Ref<Runtime::Text>& text, const std::string& locId) {
        Runtime::Text* shown = text.Get();
        // An empty id leaves the text that is already shown.
        if (shown && !locId.empty()) shown->SetText(LocalizationManager::Localize(locId));
    };
    set(titleText, ids.titleLocId);
    set(descriptionText, ids.descriptionLocId);
    set(positiveButtonText, ids.positiveButtonLocId);
    set(negativeButtonText, ids.negativeButtonLocId);
}

void ReviewMePopup::PostEvent(const char* result) {
    NotificationManager::Post(this, std::string(ResultNotification), MakeContext({{"result", std::string(result)}}));
}

void ReviewMePopup::OpenLink(const std::string& url) {
    // The addresses are authored data: only web pages are handed to the browser.
    if (!Runtime::XdgUrlOpener::IsWebUrl(url)) {
        Runtime::PlatformLog::Warning("ReviewMePopup: the link is not an http or https address; nothing is opened");
        return;
    }
    Runtime::UrlOpener::Open(url);
}

void ReviewMePopup::PositiveButtonPressed() {
    // Once a final answer is given or the popup is closing, further presses are ignored, so one
    // showing cannot post two results.
    if (_answered || IsClosing()) return;
    switch (currentState) {
        case State::Prompt:
            // _answered stays false here because the second question still needs a press. Pressing
            // positive twice therefore posts a single \"happyReview\".
            currentState = State::Happy;
            SetText();
            return;
        case State::Happy:
            // Set before posting, so a listener that leads back into a button handler is stopped
            // by the check above.
            _answered = true;
            PostEvent("happyReview");
            PushURL().Forget();
            return;
        case State::Sad:
            _answered = true;
            PostEvent("unhappySurvey");
            // The survey is opened without the platform checks that PushURL makes for the store
            // pages.
            OpenLink(surveyURL);
            CloseAsVoid();
            return;
    }
}

void ReviewMePopup::NegativeButtonPressed() {
    if (_answered || IsClosing()) return;
    switch (currentState) {
        case State::Prompt:
            currentState = State::Sad;
            SetText();
            return;
        case State::Happy:
            _answered = true;
            PostEvent("happyDismiss");
            CloseAsVoid();
            return;
        case State::Sad:
            _answered = true;
            PostEvent("unhappyDismiss");
            CloseAsVoid();
            return;
    }
}

// Opens the store page first and then closes the popup. Where no store applies, such as Android
// without Google Play, it only closes.
Runtime::Task<> ReviewMePopup::PushURL() {
    // The store pages exist only on the phones' stores: a desktop opens nothing.
    if (SystemInfoManager::IsRuntimeAndroid() && SystemInfoManager::IsRunTimeGooglePlay())
        OpenLink(androidURL);
    else if (SystemInfoManager::IsRuntimeIOS())
        OpenLink(iOSURL);
    auto closing = Close();
    co_await closing;
}

}  // namespace Tarnwick::Spades
