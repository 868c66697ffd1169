/*
 * Builds the world that the picker tests run in: real templates and popup manager, with fake
 * managers for avatars, card backs and tables and a fake for the videos. The constructor fills the
 * fakes and registers them as services before it builds the popup stage; a test then opens a
 * picker, lets game time pass frame by frame and reads the popup back from the manager's slots.
 * The fakes are shared with the service registry, so a test can change or inspect the very objects
 * the popups use. Observers record the posted notifications, and the destructor removes the scene
 * objects while the fakes still exist.
 */
#pragma once

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/core/NotificationManager.h"
#include "foundation/support/RecordingDebug.h"
#include "meta/cosmetics/picker/CosmeticItemSelectorButton.h"
#include "meta/cosmetics/picker/CosmeticItemUnlockPopup.h"
#include "meta/cosmetics/picker/CosmeticsTemplates.h"
#include "meta/cosmetics/picker/GameCosmeticsPickerPopup.h"
#include "meta/cosmetics/picker/GameCosmeticsType.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/UiSystem.h"
#include "services/ads/IAdManager.h"
#include "tests/hud/winstreak/WinStreakTestSupport.h"
#include "tests/ui/UiServicesWorld.h"
#include "tests/ui/cosmetics/FakeCosmeticsManagers.h"
#include "tests/ui/popups/PopupStage.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/popups/PopupManager.h"

namespace PickerTests {

using namespace Tarnwick::Spades;
using GameCosmetics::GameCosmeticsPickerPopup;
using GameCosmetics::GameCosmeticsType;
using AvatarType = Tarnwick::IAvatarManager::AvatarType;
using CosmeticsFakes::Item;

// Videos the test decides: each show waits until the test answers it.
class FakeAds final : public Tarnwick::Ads::IAdManager {
public:
    Runtime::TimeSpan RvTimeout() const override { return {}; }
    // Loading finishes at once with success, so the wait in a test comes from the show alone.
    Runtime::Task<bool> LoadRewardedVideoAndWait(Runtime::TimeSpan, bool) override { co_return true; }
    Runtime::Task<bool> ShowRewardedVideo() override {
        ++shows;
        // The source is stored before its task is handed out, so the caller stays suspended until
        // Answer sets a result. Several shows may wait at the same time.
        pending.emplace_back();
        return pending.back().GetTask();
    }
    // Gives the same result to every waiting show and then forgets them; with nothing pending it
    // does nothing. True stands for a video watched to the end, false for one that was not.
    void Answer(bool watched) {
        for (auto& video : pending) video.TrySetResult(watched);
        pending.clear();
    }
    // Counts requests, not answers, and Answer does not reset it.
    int shows = 0;
    std::vector<Runtime::TaskCompletionSource<bool>> pending;
};

// The popup and widget catalogue of the picker under the ids the game's gives them.
inline std::string PopupCatalogue() {
    // Each popup's id doubles as its template name, so it must match the name the template is
    // registered under.
    return R"({ "assetType": "PopupViewAssets", "assets": {
        "Popup.GameCosmeticsPickerPopup": { "key": "00000000-0000-4000-8000-000000000d01",
                                            "template": "Popup.GameCosmeticsPickerPopup" },
        "Popup.CosmeticItemUnlockPopup": { "key": "00000000-0000-4000-8000-000000000d02",
                                           "template": "Popup.CosmeticItemUnlockPopup" } } })";
}
inline std::string WidgetCatalogue() {
    return R"({ "assetType": "WidgetAssets", "assets": {
        "Widget.CosmeticItemSelectorButton": { "key": "00000000-0000-4000-8000-000000000d03",
                                               "template": "Widget.CosmeticItemSelectorButton" } } })";
}

// The picker's templates over a popup stage with the shipped texts (English unless asked), the three
// managers as fakes and the test's videos; frames of 1/60 s. Avatars: avatarFox and avatarOwl owned,
// avatarBear and avatarWolf locked; every seat starts on avatarFox. Card backs: cardBackBlue owned and
// current, cardBackRed locked. Tables: tableGreen owned and current, tableBlue and tableSand locked.
class PickerWorld : public ::testing::Test, public UiTest::UiServicesWorld {
protected:
    // Templates are registered before the catalogues that refer to them by name are loaded.
    explicit PickerWorld(const std::string& language = "en") {
        CosmeticsTemplates::Register(system->Templates());
        ButtonTemplates::RegisterButtonTemplates(system->Templates());
        InstallServices(PopupCatalogue(), "Popups.json", debug);
        catalogue->LoadFile(WidgetCatalogue(), "Widgets.json", *system);
        WinStreakTests::InstallShippedTexts(loop, textsHandle, language);

        // Ownership is not part of the item: the separate owned list decides it. The colours
        // differ within a kind, so a drawn preview tells which item it shows.
        avatars->kind.items = {Item("avatarFox", true, {0.9f, 0.5f, 0.2f, 1}), Item("avatarOwl", true, {0.5f, 0.4f, 0.3f, 1}),
                               Item("avatarBear", true, {0.4f, 0.25f, 0.1f, 1}), Item("avatarWolf", true, {0.6f, 0.6f, 0.7f, 1})};
        avatars->kind.owned = {"avatarFox", "avatarOwl"};
        // All four seats get an entry, so a picker opened for any of them finds a current avatar.
        for (AvatarType type : {AvatarType::Player, AvatarType::LeftOpponent, AvatarType::Partner, AvatarType::RightOpponent})
            avatars->current[type] = "avatarFox";
        cards->kind.items = {Item("cardBackBlue", true, {0.1f, 0.3f, 0.8f, 1}), Item("cardBackRed", true, {0.8f, 0.1f, 0.1f, 1})};
        cards->kind.owned = {"cardBackBlue"};
        cards->current = "cardBackBlue";
        tables->kind.items = {Item("tableGreen", true, {0.1f, 0.5f, 0.3f, 1}), Item("tableBlue", true, {0.1f, 0.3f, 0.6f, 1}),
                              Item("tableSand", true, {0.8f, 0.7f, 0.5f, 1})};
        tables->kind.owned = {"tableGreen"};
        tables->current = "tableGreen";
        // The services are registered under their interfaces, before the popup stage exists.
        services->AddService<Tarnwick::IAvatarManager>(avatars);
        services->AddService<Tarnwick::ICardAestheticsManager>(cards);
        services->AddService<Tarnwick::ITableAestheticsManager>(tables);
        services->AddService<Tarnwick::Ads::IAdManager>(ads);

        const auto stage = UiTest::PopupStage::Build();
        managerHandle = stage.managerObject;
        manager = stage.manager;
        canvasHandle = stage.root;
        for (const char* name : {"PlayerProfileChange", "CosmeticChoiceUpdated"})
            Tarnwick::NotificationManager::AddObserver(name, [this, name](const Tarnwick::NotificationPtr& posted) {
                // Name and data are pushed together, so posts[i] and postData[i] describe the same
                // notification.
                posts.push_back(name);
                postData.push_back(posted->data);
            });
        loop.RunFrames(1);
        // 16,666,667 ns is a sixtieth of a second rounded up, so 60 frames cover slightly more
        // than one second.
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(16'666'667));
    }
    ~PickerWorld() override {
        // A handle yields null once its object is gone, so objects a test has already destroyed
        // are skipped.
        for (auto* handle : {&canvasHandle, &managerHandle, &textsHandle})
            if (Runtime::GameObject* left = handle->Get()) Runtime::Destroy(*left);
        // This frame runs after the destroy calls and before the members go, so teardown code can
        // still reach the fakes and the recorder.
        loop.RunFrames(1);
    }

    // Game time on the manual clock, a frame more so that a tween due at its end has finished.
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60) + 1); }

    // Opens the picker as the profile and the settings do, and waits for its show.
    GameCosmeticsPickerPopup& Open(GameCosmeticsType type, int seat = 0) {
        // The seat is sent for card backs and tables too, where it stays at 0 unless the test says
        // otherwise.
        auto context = Tarnwick::MakeContext({{"cosmeticsType", type}, {"playerSeat", seat}});
        return OpenWith(std::move(context));
    }
    // Takes a ready context, for tests that need other entries than Open sends. The context is
    // moved into the popup manager and should not be used afterwards.
    GameCosmeticsPickerPopup& OpenWith(Tarnwick::ContextPtr context) {
        // The task is not awaited here; the frames run below carry the show forward.
        manager->ShowPopup(PopupType::StandardPopup, std::string(GameCosmeticsPickerPopup::PopupId), std::move(context))
            .Forget();
        Seconds(0.5);
        // The cast gives null when the slot is empty and also when another kind of popup holds it.
        auto* popup = dynamic_cast<GameCosmeticsPickerPopup*>(manager->GetCurrentPopup(PopupType::StandardPopup).Get());
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    // Checks the standard slot without looking at the popup's type, so another standard popup
    // would count as well.
    bool PickerOpen() const { return manager->GetCurrentPopup(PopupType::StandardPopup).Get() != nullptr; }
    // The prize is looked up in the priority slot, apart from the picker's standard slot, so a
    // test can check both at one moment. Null means no popup there or one of another type.
    CosmeticItemUnlockPopup* UnlockPopup() const {
        return dynamic_cast<CosmeticItemUnlockPopup*>(manager->GetCurrentPopup(PopupType::PriorityPopup).Get());
    }
    // A button that was never assigned or has been destroyed counts as not shown.
    static bool Shown(const Runtime::Ref<Runtime::Button>& button) {
        return button && button->GetGameObject().ActiveSelf();
    }
    // Null covers three cases: no image, an image that is switched off, and an image without a
    // sprite.
    static std::shared_ptr<const Runtime::Sprite> Preview(const GameCosmeticsPickerPopup& popup) {
        const Runtime::Image* image = popup.currentActiveItemImage.Get();
        return image && image->IsEnabled() ? image->GetSprite() : nullptr;
    }
    // A cell without a lock image counts as unlocked.
    static bool Locked(const CosmeticItemSelectorButton& cell) {
        return cell.lockImage && cell.lockImage->GetGameObject().ActiveSelf();
    }

    // Writes the frame as a PNG under SPADES_SCREENSHOT_DIR when it is set.
    static void Picture(const std::string& name) {
        // An unset variable gives null and no picture is written, so the tests need no output
        // folder.
        if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
            Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/" + name);
    }

    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<CosmeticsFakes::FakeAvatarManager> avatars = std::make_shared<CosmeticsFakes::FakeAvatarManager>();
    std::shared_ptr<CosmeticsFakes::FakeCardManager> cards = std::make_shared<CosmeticsFakes::FakeCardManager>();
    std::shared_ptr<CosmeticsFakes::FakeTableManager> tables = std::make_shared<CosmeticsFakes::FakeTableManager>();
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    std::vector<std::string> posts;
    std::vector<Tarnwick::ContextPtr> postData;
    // Not an owner: the manager lives on the object behind managerHandle and goes with it.
    PopupManager* manager = nullptr;
    Runtime::Ref<Runtime::GameObject> canvasHandle;
    Runtime::Ref<Runtime::GameObject> managerHandle;
    Runtime::Ref<Runtime::GameObject> textsHandle;
};

}  // namespace PickerTests
