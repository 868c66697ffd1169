#pragma once

#include <chrono>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "hud/announcements/AnnouncementContextSetter.h"
#include "hud/announcements/AnnouncementManager.h"
#include "hud/announcements/AnnouncementTemplates.h"
#include "hud/announcements/AnnouncementTimeline.h"
#include "hud/announcements/SetAnnouncementTeam.h"
#include "runtime/core/ManualClock.h"
#include "runtime/effects/EffectSequence.h"
#include "runtime/input/Input.h"
#include "runtime/input/InputEvent.h"
#include "runtime/platform/CrashReporter.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/ui/UiServicesWorld.h"

namespace AnnouncementTests {

using Tarnwick::Context;
using Tarnwick::ContextPtr;
using Tarnwick::NotificationManager;
using Tarnwick::NotificationPtr;
using Tarnwick::Spades::AnnouncementManager;
using Tarnwick::Spades::AnnouncementStyle;

// Posts "AnnouncementFinished" as it goes, as the skippable templates do.
class FinishesOnDestroy : public Runtime::Component {
protected:
    void OnDestroy() override { NotificationManager::Post(this, "AnnouncementFinished"); }
};

// Test templates, each one second long:
//   Announcement.Plain      a feedback sequence, nothing else;
//   Announcement.Skippable  opens the skip gate at 0.2 s and closes it when destroyed;
//   Announcement.Timeline   a timeline instead of a feedback sequence;
//   Announcement.Bare       a feedback sequence without context setter or seat.
inline constexpr double TestSeconds = 1.0;

inline void BuildTestAnnouncement(Runtime::GameObject& root, bool skippable, bool timeline, bool bare) {
    root.GetTransform().StretchToParent();
    if (!bare) {
        root.AddComponent<Tarnwick::Spades::AnnouncementContextSetter>();
        root.AddComponent<Tarnwick::Spades::SetAnnouncementTeam>();
    }
    Runtime::EffectSequenceBuilder steps;
    if (skippable) {
        root.AddComponent<FinishesOnDestroy>();
        steps.At(0.2).Call([] { NotificationManager::Post("AnnouncementSkippable"); });
    }
    // A step at the end, which is what makes the sequence last.
    steps.At(TestSeconds).Call([] {});
    if (timeline)
        root.AddComponent<Tarnwick::Spades::AnnouncementTimeline>().Initialize(steps);
    else
        root.AddComponent<Runtime::EffectSequence>().Initialize(steps);
}

// The manager as the game scene has it (under a full-screen announcement canvas), with the test
// templates and the game's own, all in its catalogue; the clock steps 20 ms a frame. It writes down
// every "AnnouncementSkipped" and "PlayerBidMetSpadeCollision".
class AnnouncementWorld : public UiTest::UiServicesWorld {
public:
    static constexpr double StepSeconds = 0.02;

    explicit AnnouncementWorld(bool withManager = true) {
        loop.GetManualClock().SetStep(std::chrono::milliseconds(20));
        Runtime::CrashReporter::ResetForTests();
        auto& templates = system->Templates();
        templates.Register("Announcement.Plain", [](Runtime::GameObject& r) { BuildTestAnnouncement(r, false, false, false); });
        templates.Register("Announcement.Skippable", [](Runtime::GameObject& r) { BuildTestAnnouncement(r, true, false, false); });
        templates.Register("Announcement.Timeline", [](Runtime::GameObject& r) { BuildTestAnnouncement(r, false, true, false); });
        templates.Register("Announcement.Bare", [](Runtime::GameObject& r) { BuildTestAnnouncement(r, false, false, true); });
        Tarnwick::Spades::AnnouncementTemplates::Register(templates);
        InstallServices(Catalogue(), "Announcements.json", debug);
        NotificationManager::AddObserver("AnnouncementSkipped", [this](const NotificationPtr& n) {
            std::string name;
            if (n->data) n->data->TryGetAs("announcementName", name);
            skipped.push_back(name);
        });
        NotificationManager::AddObserver("PlayerBidMetSpadeCollision",
                                         [this](const NotificationPtr& n) { collisions.push_back(n->data); });
        canvasObject = &Runtime::GameObject::Create("AnnouncementCanvas");
        canvas = &canvasObject->AddComponent<Runtime::Canvas>();
        canvas->SetSortingLayerName("VFX");
        canvas->SetSortingOrder(5);
        canvasObject->AddComponent<Runtime::CanvasScaler>();
        if (withManager) manager = &MakeManager();
        loop.RunFrames(1);
    }
    ~AnnouncementWorld() { Tarnwick::Spades::IAnnouncementManager::SetInstance(nullptr); }

    static std::vector<std::string> TestIds() {
        std::vector<std::string> ids{"Announcement.Plain", "Announcement.Skippable", "Announcement.Timeline",
                                     "Announcement.Bare"};
        for (const auto& id : Tarnwick::Spades::AnnouncementTemplates::Ids()) ids.push_back(id);
        return ids;
    }
    static std::string Catalogue() {
        std::string assets;
        int key = 100;
        for (const std::string& id : TestIds()) {
            if (!assets.empty()) assets += ",";
            assets += "\"" + id + "\": { \"key\": \"00000000-0000-4000-8000-000000000" + std::to_string(++key) +
                      "\", \"template\": \"" + id + "\" }";
        }
        return R"({ "assetType": "AnnouncementViewAssets", "assets": {)" + assets + "} }";
    }

    AnnouncementManager& MakeManager() {
        auto& object = Runtime::GameObject::Create("AnnouncementManager", canvasObject);
        object.GetTransform().StretchToParent();
        auto& made = object.AddComponent<AnnouncementManager>();
        made.SetAnnouncementParent(&object);
        made.SetAnnouncementCanvas(canvas);
        return made;
    }

    // Plays and lets the frames pass until the announcement's object exists (its template loads on its
    // first play) or the play is over.
    Runtime::Task<> Play(const std::string& name, AnnouncementStyle style, ContextPtr context = nullptr,
                         std::int32_t playerIndex = -1) {
        auto play = manager->PlayAnnouncement(name, 0, playerIndex, style, std::move(context));
        // The template loads on a worker: frames run while it works do not count against the budget.
        loop.RunUntil([&] { return play.IsCompleted() || manager->AnnouncementObject(name) != nullptr; }, 30);
        return play;
    }
    // A press of the primary pointer, seen as a tap by the next frame.
    void Tap() {
        Runtime::Input::Queue(Runtime::InputEvent::Down({540, 960}));
        loop.RunFrames(1);
        Runtime::Input::Queue(Runtime::InputEvent::Up({540, 960}));
        loop.RunFrames(1);
    }
    // Game time; a template loading on a worker holds the clock until it has loaded, as a real frame
    // would wait for it.
    void Seconds(double seconds) {
        const int frames = static_cast<int>(seconds / StepSeconds + 0.5);
        for (int frame = 0; frame < frames; ++frame) {
            loop.RunFrame();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (loop.WorkersBusy() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    Runtime::GameObject* canvasObject = nullptr;
    Runtime::Canvas* canvas = nullptr;
    AnnouncementManager* manager = nullptr;
    std::vector<std::string> skipped;
    std::vector<ContextPtr> collisions;
};

}  // namespace AnnouncementTests
