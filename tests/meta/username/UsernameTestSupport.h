/*
 * Runs the username popup in a real popup manager and frame loop, with fakes behind the name
 * services, so that a test can type, submit and look at the result. UsernameWorld registers
 * templates, services and texts before it builds the stage. Open then shows the popup, and Type
 * and Submit act on whichever popup is open. A submitted name reaches FakeNames, whose queued
 * answers, hold flag and throw text are set by the test beforehand. Time passes through frames the
 * world runs, so a test must call Seconds, or a helper that does, before it checks an outcome.
 */
#pragma once

#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/actions/league/IPlayerNameWriter.h"
#include "content/actions/league/IPlayerProfileName.h"
#include "foundation/core/NotificationManager.h"
#include "meta/username/UsernameSelectionPopup.h"
#include "meta/username/UsernameTemplates.h"
#include "rules/data/GroupedContentData.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/hud/winstreak/WinStreakTestSupport.h"
#include "tests/meta/league/LeagueTestSupport.h"
#include "tests/ui/popups/PopupStage.h"
#include "tests/ui/popups/PopupTestSupport.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/popups/PopupManager.h"

namespace UsernameTests {

using namespace Tarnwick::Spades;
using Tarnwick::Actions::PlayerNameChangeAnswer;

// The list also fills the suggestion group in UsernameWorld, so comparing the popup with it stays
// right when a name changes. Being a local static, it outlives the callers that keep the
// reference.
inline const std::vector<std::string>& Suggestions() {
    static const std::vector<std::string> names{"AceOfSpades", "SpadeQueen", "BidMaster"};
    return names;
}

// The player's name as the launch's source keeps it, answering each change with the next queued answer
// (taken, when none is queued), held back while `hold` is set, or thrown when `throwText` is set.
class FakeNames final : public Tarnwick::Actions::IPlayerProfileName, public Tarnwick::Actions::IPlayerNameWriter {
public:
    std::optional<std::string> PlayerName() const override { return name; }
    // The wanted name is recorded before anything can fail, so `sent` also counts calls that
    // throw. A throw comes before the queue is touched and leaves the next answer in place for a
    // later call.
    Runtime::Task<PlayerNameChangeAnswer> SetPlayerName(std::string wanted) override {
        sent.push_back(wanted);
        if (!throwText.empty()) throw std::runtime_error(throwText);
        PlayerNameChangeAnswer answer = Taken();
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        // The answer is already taken from the queue here, so answers queued during the wait go to
        // later calls. Clearing `hold` does not wake a waiting call; completing `release` does.
        if (hold) {
            auto waiting = release.GetTask();
            co_await waiting;
        }
        // The stored name changes after the wait, so PlayerName gives the old one while a call is
        // held. A refused change leaves it as it was.
        if (answer.resultSaysSuccess) name = wanted;
        co_return answer;
    }
    // Both flags are true here and both false in Error, which also carries the code a test wants
    // the popup to react to.
    static PlayerNameChangeAnswer Taken() { return {true, true, std::nullopt, "{}"}; }
    static PlayerNameChangeAnswer Error(std::int32_t code) { return {false, false, code, "{\"error\": {}}"}; }

    std::optional<std::string> name;
    std::deque<PlayerNameChangeAnswer> answers;
    std::vector<std::string> sent;
    // Stays set after a throw, so later calls throw too until the test clears it.
    std::string throwText;
    bool hold = false;
    Runtime::TaskCompletionSource<> release;
};

// Maps each popup id to the template that builds it. The dialog's "Test.Dialog" must match the
// name the UsernameWorld constructor registers.
inline std::string Catalogue() {
    return R"({ "assetType": "PopupViewAssets", "assets": {
        "Popup.UsernameSelection": { "key": "00000000-0000-4000-8000-000000000f01",
                                     "template": "Popup.UsernameSelection" },
        "Popup.GenericDialogPopup": { "key": "00000000-0000-4000-8000-000000000f02",
                                      "template": "Test.Dialog" } } })";
}

// The username popup with the shipped texts, the suggested names, a plain popup standing in for the
// network-error dialog, and the popup manager over a game canvas; frames of 1/60 s. It writes down the
// data of every "UsernameChanged".
class UsernameWorld : public UiTest::UiServicesWorld {
public:
    explicit UsernameWorld(const std::string& language = "en") {
        auto& templates = system->Templates();
        ButtonTemplates::RegisterButtonTemplates(templates);
        UsernameTemplates::Register(templates);
        templates.Register("Test.Dialog", [](Runtime::GameObject& popup) {
            PopupTests::BuildPopup(popup, PopupTests::ShowFrames, false);
        });
        InstallServices(Catalogue(), "Popups.json", debug, objectives);
        Tarnwick::GroupedContentData group;
        group.name = std::string(UsernameSelectionPopup::PlayerNameSuggestionsKey);
        for (const std::string& suggestion : Suggestions()) group.members.emplace_back(suggestion, "");
        gameData->Add(group);
        services->AddService<Tarnwick::IGameData>(gameData);
        // One object serves both interfaces, so a name accepted through the writer is what the
        // reader gives next.
        services->AddService<Tarnwick::Actions::IPlayerProfileName>(names);
        services->AddService<Tarnwick::Actions::IPlayerNameWriter>(names);
        WinStreakTests::InstallShippedTexts(loop, textsHandle, language);
        const auto stage = UiTest::PopupStage::Build();
        managerHandle = stage.managerObject;
        manager = stage.manager;
        root = stage.root;
        canvasHandle = root;
        // Data and sender are pushed together, so the same index in `changes` and `senders`
        // belongs to one notification.
        Tarnwick::NotificationManager::AddObserver("UsernameChanged", [this](const Tarnwick::NotificationPtr& n) {
            changes.push_back(n->data);
            senders.push_back(n->sender);
        });
        loop.RunFrames(1);
        // Rounded up to the nanosecond: 60 frames make 1.00000002 s, so a whole second is not
        // missed by a fraction.
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(16'666'667));
    }
    // A handle gives null when its object is already gone, so a test may destroy parts itself. The
    // last frame lets the destruction finish while the loop of the base class still exists.
    ~UsernameWorld() {
        for (auto* handle : {&canvasHandle, &managerHandle, &textsHandle})
            if (Runtime::GameObject* left = handle->Get()) Runtime::Destroy(*left);
        loop.RunFrames(1);
    }

    // Shows the popup as the openers do and waits out its show; `closed` gets the context it closes with.
    UsernameSelectionPopup* Open() {
        // Each opening gets a fresh context, but `closed` is not reset and holds the previous one
        // until this popup closes.
        context = Tarnwick::MakeContext();
        manager->ShowPopup(PopupType::StandardPopup, std::string(UsernameSelectionPopup::PopupId), context,
                           [this](const Tarnwick::ContextPtr& c) { closed = c; }, 1.0f)
            .Forget();
        Seconds(0.5);
        return Popup();
    }
    // Null when nothing is open, when another kind of popup is current, or when the popup is
    // destroyed or closing. Type and Submit then skip their action without failing, so a test
    // should check this first.
    UsernameSelectionPopup* Popup() const {
        PopupBase* current = manager->GetCurrentPopup(PopupType::StandardPopup).Get();
        auto* popup = dynamic_cast<UsernameSelectionPopup*>(current);
        return popup && !popup->IsDestroyed() && !popup->IsClosing() ? popup : nullptr;
    }
    PopupBase* Dialog() const { return manager->GetCurrentPopup(PopupType::PriorityPopup).Get(); }
    void Type(const std::string& name) {
        if (auto* popup = Popup()) popup->_inputField->SetText(name);
    }
    // The half second passes even if there was no popup to click. With `hold` set, the name
    // request is still pending afterwards.
    void Submit() {
        if (auto* popup = Popup()) popup->_submitButton->Click();
        Seconds(0.5);
    }
    Runtime::Text* ErrorText() const {
        auto* popup = Popup();
        return popup ? popup->_errorText.Get() : nullptr;
    }
    bool ErrorShown() const {
        Runtime::Text* text = ErrorText();
        return text != nullptr && text->GetGameObject().ActiveSelf();
    }
    // The extra frame makes up for the truncation: 0.5 gives 31 frames, and 0 still runs one.
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60) + 1); }
    // Does nothing unless the environment variable names a directory.
    static void Picture(const std::string& name) {
        if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
            Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/" + name);
    }

    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<ActionTests::RecordingObjectiveSystem> objectives =
        std::make_shared<ActionTests::RecordingObjectiveSystem>();
    std::shared_ptr<LeagueTests::FakeGameData> gameData = std::make_shared<LeagueTests::FakeGameData>();
    std::shared_ptr<FakeNames> names = std::make_shared<FakeNames>();
    PopupManager* manager = nullptr;
    Runtime::GameObject* root = nullptr;
    Runtime::Ref<Runtime::GameObject> canvasHandle;
    Runtime::Ref<Runtime::GameObject> managerHandle;
    Runtime::Ref<Runtime::GameObject> textsHandle;
    Tarnwick::ContextPtr context;
    Tarnwick::ContextPtr closed;
    std::vector<Tarnwick::ContextPtr> changes;
    std::vector<const void*> senders;
};

}  // namespace UsernameTests
