#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/DailyDealGameLifecycleController.h"
#include "dailydeal/popups/DailyDealFailPopup.h"
#include "dailydeal/popups/DailyDealPopupTemplates.h"
#include "dailydeal/popups/DailyDealScoreContextualPopup.h"
#include "dailydeal/popups/DailyDealTutorialPages.h"
#include "dailydeal/popups/DailyDealVictoryPopup.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/input/Input.h"
#include "runtime/input/InputEvent.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "table/GameController.h"
#include "table/IUIHelper.h"
#include "tests/dailydeal/screens/DailyDealScreenWorld.h"

namespace DailyDealPopupTests {

using namespace Tarnwick::Spades;
using DailyDealScreens::Day;
using DailyDealScreens::Flag;
using DailyDealScreens::Number;
using DailyDealScreens::Text;
using DailyDealScreens::Variable;
using Tarnwick::DailyDealGameLifecycleController;

// The table's figures as the popups read them: the player's team has taken `tricks`.
class TableModel final : public IUIHelper {
public:
    TeamData team;
    TeamData playerTeamData() const override { return team; }
};

// The daily deal's screen world with this folder's popups registered and the table's model in place.
// A popup that asks for the calendar window is recorded, not shown: the window is another screen's.
class PopupWorld : public DailyDealScreens::DailyDealScreenWorld {
public:
    explicit PopupWorld(const std::string& language = "en")
        : DailyDealScreenWorld([](Runtime::TemplateRegistry& t) { DailyDealPopupTemplates::Register(t); }, language) {
        IUIHelper::SetInstance(model);
    }
    ~PopupWorld() {
        lifecycle.reset();
        IUIHelper::SetInstance(nullptr);
        GameController::externalContext()->Clear();
    }

    void SetTeamTricks(std::int32_t tricks) { model->team.tricks = tricks; }

    // Starts the deal of `day` and fixes its target as the bidding does; the target is returned.
    std::int32_t StartDeal(Runtime::DateTime day, std::int32_t target) {
        auto started = service->StartDailyDealGame(day);
        EXPECT_TRUE(RunUntilReal([&started] { return started.IsCompleted(); }));
        auto record = service->GetCurrentGameData();
        EXPECT_NE(record, nullptr);
        if (!record) return 0;
        record->bidTarget = target;
        service->SaveGameData(*record);
        return target;
    }

    // The game's lifecycle over this world's services; the result popups go to the popup manager.
    DailyDealGameLifecycleController& StartLifecycle() {
        const auto real = DailyDealGameLifecycleController::PopupManagerPresenter();
        lifecycle = std::make_unique<DailyDealGameLifecycleController>(DailyDealGameLifecycleController::Services{
            debug, service, calendar, statistics, remoteValues, nullptr, nullptr,
            [this, real](PopupType type, std::string name, Tarnwick::ContextPtr context,
                         PopupCloseCallback onClose) -> Runtime::Task<> {
                requested.push_back(name);
                if (name == DailyDealGameLifecycleController::WindowPopup) {
                    windowContexts.push_back(context);
                    return Runtime::CompletedTask();
                }
                return real(type, std::move(name), std::move(context), std::move(onClose));
            }});
        lifecycle->Start();
        return *lifecycle;
    }
    // The table's end of the deal: the team's tricks as the table posts and shows them, then the
    // evaluation it asks for, and the popup's show.
    void Evaluate(std::int32_t tricks) {
        SetTeamTricks(tricks);
        Tarnwick::NotificationManager::Post(nullptr, "TrickWon",
                                            Tarnwick::MakeContext({{"player", 0}, {"teamTricks", tricks}}));
        auto evaluated = Tarnwick::NotificationManager::PostAwaitableNotification(
            std::make_shared<Tarnwick::Notification>(nullptr, "DailyDealEvaluation"));
        EXPECT_TRUE(RunUntilReal([&evaluated] { return evaluated.IsCompleted(); }));
        Seconds(0.5);
    }

    // A press and release over the middle of the object, as a player's tap.
    void Tap(const Runtime::GameObject& object) {
        const auto corners = object.GetTransform().WorldCorners();
        const Runtime::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        Runtime::Input::Queue(Runtime::InputEvent::Down(at));
        loop.RunFrames(1);
        Runtime::Input::Queue(Runtime::InputEvent::Up(at));
        loop.RunFrames(1);
    }
    void TapButton(const char* name) {
        Runtime::GameObject* button = root->FindInChildren(name, false);
        ASSERT_NE(button, nullptr) << name;
        Tap(*button);
        Seconds(0.5);
    }

    static std::string TextOf(const Runtime::Ref<Runtime::Text>& text) { return text ? text->GetText() : "<none>"; }
    std::string Localized(const char* key) const { return texts->GetTextFromLocId(key); }
    std::vector<std::string> ErrorLines() const { return debug->Texts(TestSupport::RecordingDebug::Level::Error); }
    bool LoggedError(const std::string& part) const {
        for (const auto& line : ErrorLines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<TableModel> model = std::make_shared<TableModel>();
    std::unique_ptr<DailyDealGameLifecycleController> lifecycle;
    std::vector<std::string> requested;
    std::vector<Tarnwick::ContextPtr> windowContexts;
};

}  // namespace DailyDealPopupTests
