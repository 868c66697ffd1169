#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dailydeal/table/DailyDealPopup.h"
#include "dailydeal/table/DailyDealScoreBoardWidget.h"
#include "dailydeal/table/DailyDealScoreboardManager.h"
#include "dailydeal/table/DailyDealTableTemplates.h"
#include "engine/board/ISpadesPlayer.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "table/IAnnouncementManager.h"
#include "table/layout/TableController.h"
#include "tests/dailydeal/screens/DailyDealScreenWorld.h"
#include "ui/popups/dialog/DialogTemplates.h"
#include "ui/screen/ScreenFit.h"

namespace DailyDealTableTests {

using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;
using Tarnwick::NotificationManager;

// A seat of the table as the board's events name it.
class SeatPlayer final : public Tarnwick::Spades::ISpadesPlayer {
public:
    explicit SeatPlayer(std::int32_t seat) : _seat(seat) {}
    std::int32_t seat() const override { return _seat; }
    // Seats opposite each other share a team: 0 and 2 give 0, 1 and 3 give 1. So bids of 1 from
    // seat 2 and 6 from seat 0 add up to one team bid of 7.
    std::int32_t team() const override { return _seat % 2; }
    // Answers with a completed task, so a caller never waits on a seat; the bids that tests care
    // about are posted by the world's Bid instead.
    Runtime::Task<std::int32_t> Bid(const std::vector<Tarnwick::Spades::Card>&, std::int32_t, std::int32_t,
                                    ContextPtr) override {
        return Runtime::FromResult(std::int32_t{0});
    }
    Runtime::Task<Tarnwick::Spades::Card> PlayCard(const std::vector<Tarnwick::Spades::Card>& hand,
                                                   const std::vector<Tarnwick::Spades::Card>&, std::int32_t,
                                                   std::int32_t, ContextPtr) override {
        // Needs a non-empty hand, since front() on an empty vector is undefined.
        return Runtime::FromResult(hand.front());
    }
    Runtime::Task<bool> PromptBlindRound() override { return Runtime::FromResult(false); }

private:
    std::int32_t _seat;
};

// The pointer is typed as the interface before it goes into the context, so the entry holds a
// player and not the test's own class. Each call makes a new player, so two contexts for one seat
// share the number but not the object.
inline ContextPtr Seat(std::int32_t seat) {
    return MakeContext({{"player", std::shared_ptr<Tarnwick::Spades::ISpadesPlayer>(std::make_shared<SeatPlayer>(seat))}});
}

// The announcements played, by name with their context; each is over at once.
class RecordingAnnouncements final : public Tarnwick::Spades::IAnnouncementManager {
public:
    struct Played {
        std::string name;
        ContextPtr context;
    };
    Runtime::Task<> PlayAnnouncement(std::string name, std::int32_t, std::int32_t, Tarnwick::Spades::AnnouncementStyle,
                                     ContextPtr context) override {
        // Kept in the order played, so front() is the first announcement. The completed task
        // returned next lets an awaiting sequence go on without any animation time.
        played.push_back({std::move(name), std::move(context)});
        return Runtime::CompletedTask();
    }
    std::vector<Played> played;
};

// The daily-deal screens' world with the table's daily-deal parts: a table top (its controller and
// logo), the scoreboards' column with its manager, and the deal's bid screen over them, built as the
// game scene builds them; announcements are recorded. The score popup the boards open is a dialog.
class DailyDealTableWorld : public DailyDealScreens::DailyDealScreenWorld {
public:
    explicit DailyDealTableWorld(const std::string& language = "en")
        : DailyDealScreenWorld(
              [](Runtime::TemplateRegistry& templates) {
                  Tarnwick::Spades::DailyDealTableTemplates::Register(templates);
                  templates.Register(Tarnwick::Spades::DailyDealScoreBoardWidget::ScorePopupId, [](Runtime::GameObject& popup) {
                      Tarnwick::Spades::DialogTemplates::BuildGenericDialogPopup(popup);
                  });
              },
              language) {
        // The recorder already exists here, because member initializers run before the
        // constructor's body.
        Tarnwick::Spades::IAnnouncementManager::SetInstance(announcements);
    }
    // Runs before the members and the base world are destroyed, so the shared instance is reset
    // while both still exist.
    ~DailyDealTableWorld() { Tarnwick::Spades::IAnnouncementManager::SetInstance(nullptr); }

    // The table's parts; the manager starts at the next frame, so a deal must be started before.
    void BuildTable() {
        using Runtime::GameObject;
        // Held until the function returns, so the whole hierarchy, with the links set by hand
        // below, is put together within its scope.
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& table = GameObject::Create("Table", root);
        table.GetTransform().StretchToParent();
        table.SetSiblingIndex(0);
        auto& felt = GameObject::Create("Felt", &table);
        felt.GetTransform().StretchToParent();
        tableTop = &Tarnwick::Spades::TableController::BuildTableTop(felt);
        auto& logo = GameObject::Create("TableLogo", &tableTop->GetGameObject());
        logo.GetTransform().SetSizeDelta({420, 420});
        tableTop->_tableLogoImage = Runtime::Ref<Runtime::Image>(&logo.AddComponent<Runtime::Image>());
        // Starts hidden, so a test that finds the logo active knows that something turned it on
        // after the build.
        logo.SetActive(false);

        auto& boards = GameObject::Create("DailyDealScoreboards", &table);
        boards.GetTransform().StretchToParent();
        auto& canvas = boards.AddComponent<Runtime::Canvas>();
        canvas.SetOverrideSorting(true);
        canvas.SetSortingLayerName("ScoreWidgets");
        auto& column = GameObject::Create("Column", &boards);
        // Both x anchors sit at the middle, so the width comes from the size delta alone, while
        // the y anchors span the parent and a delta of 0 keeps its full height.
        column.GetTransform().SetAnchors({0.5f, 0}, {0.5f, 1});
        column.GetTransform().SetSizeDelta({Tarnwick::Spades::ScreenFit::ReferenceResolution.x, 0});
        manager = &Tarnwick::Spades::DailyDealTableTemplates::BuildScoreboardManager(column);

        auto& bidLayer = GameObject::Create("DailyDealBidScreen", &table);
        bidLayer.GetTransform().StretchToParent();
        auto& bidCanvas = bidLayer.AddComponent<Runtime::Canvas>();
        bidCanvas.SetOverrideSorting(true);
        bidCanvas.SetSortingLayerName("BiddingView");
        auto& screen = GameObject::Create("DailyDealPopup", &bidLayer);
        bidScreen = &Tarnwick::Spades::DailyDealTableTemplates::BuildDailyDealPopup(screen);
    }

    // Starts that day's deal as the calendar's play button does.
    void StartDeal(Runtime::DateTime day) {
        auto started = service->StartDailyDealGame(day);
        // A failed assertion leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(RunUntilReal([&started] { return started.IsCompleted(); }));
        started.Result();
        ASSERT_TRUE(service->IsActive());
    }

    // The table's awaitable post of a bid, run until the manager's sequence has played out.
    void Bid(std::int32_t seat, std::int32_t bid) {
        auto data = Seat(seat);
        data->Set("bid", bid);
        auto awaited = NotificationManager::PostAwaitableNotification(
            std::make_shared<Tarnwick::Notification>(nullptr, "BidMade", data));
        // Capped at 600 frames, so a sequence that never ends fails the assertion below instead of
        // hanging the test.
        for (int frame = 0; frame < 600 && !awaited.IsCompleted(); ++frame) loop.RunFrames(1);
        ASSERT_TRUE(awaited.IsCompleted());
        Seconds(0.5);
    }

    std::int32_t Played(const std::string& name) const {
        std::int32_t count = 0;
        // The comparison adds 1 for an exact name match and 0 otherwise.
        for (const auto& play : announcements->played) count += play.name == name;
        return count;
    }

    std::shared_ptr<RecordingAnnouncements> announcements = std::make_shared<RecordingAnnouncements>();
    // Null until BuildTable runs. These pointers own nothing, so one dangles once a test destroys
    // its object.
    Tarnwick::Spades::TableController* tableTop = nullptr;
    Tarnwick::Spades::DailyDealScoreboardManager* manager = nullptr;
    Tarnwick::Spades::DailyDealPopup* bidScreen = nullptr;
};

}  // namespace DailyDealTableTests
