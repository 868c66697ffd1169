/*
 * Gives settings tests a small running game: a popup stage, fixed rule sets, page addresses and a
 * key-value store, with recorders for notifications and opened addresses. The SettingsWorld
 * constructor swaps its store, rule source and opener into process-wide slots and the destructor
 * takes them out again, so worlds that share a store must live one after the other. A test usually
 * calls Open, acts on the popup, lets time pass with Seconds and then reads the store, Posted or
 * SettingsResults. Remote switches are started before Open, so that the popup finds them ready.
 */
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "engine/rules/SpadesGameRulesHelper.h"
#include "foundation/config/ConfigurationRecords.h"
#include "foundation/config/ConfigurationService.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "meta/settings/SettingsPopup.h"
#include "meta/settings/SettingsTemplates.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/platform/UrlOpener.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/ui/UiSystem.h"
#include "services/cloud/IOrrenvaleSDKManager.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/meta/CachedRemoteConfig.h"
#include "tests/runtime/io/TempFolder.h"
#include "tests/hud/winstreak/WinStreakTestSupport.h"
#include "tests/ui/popups/PopupStage.h"
#include "ui/audio/AudioRemoteSettings.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/popups/dialog/DialogTemplates.h"
#include "ui/popups/dialog/GenericDialogPopup.h"

namespace SettingsTests {

using namespace Tarnwick::Spades;

// Two rule sets like the shipped ones: 250 with the mercy floor and blind nil, 500 without either.
inline const char* Rules() {
    // -2147483648 is the lowest 32-bit integer and stands for no floor here, while -200 is a real
    // one. Blind nil is off in the 500 set because its bonus is 0. A store without a chosen rule
    // set falls back to standard250.
    return R"({"standardConfigs":{
        "standard250":{"_scoreTarget":250,"_nilBidScore":50,"_nilBidPenaltyScore":-50,"_nilBidBlindBonus":50,
                       "_bagPenaltyTarget":10,"_bagPenaltyScore":-50,"_useBrokenSpades":true,"_scoreBottom":-200,
                       "_startingSeat":-1,"_bidMetPoints":10,"_bidFailPenalty":-10},
        "standard500":{"_scoreTarget":500,"_nilBidScore":100,"_nilBidPenaltyScore":-100,"_nilBidBlindBonus":0,
                       "_bagPenaltyTarget":10,"_bagPenaltyScore":-100,"_useBrokenSpades":true,
                       "_scoreBottom":-2147483648,"_startingSeat":-1,"_bidMetPoints":10,"_bidFailPenalty":-10}},
        "validStandardOptions":["standard250","standard500"],"defaultRuleSet":"standard250"})";
}

// The settings popup and the dialog in the catalogue over a popup stage, the shipped texts, the rules
// above, a recording URL opener and the key-value store handed in: a second world over the same store
// is the game started again.
class SettingsWorld : public UiTest::UiServicesWorld {
public:
    // Without a kept store the world starts from an empty one, as on a first start. With
    // withSettingsTemplate false the catalogue entry stays but its template can't be built, so
    // Open returns null.
    explicit SettingsWorld(std::shared_ptr<Runtime::MemoryKeyValueStore> kept = nullptr,
                           const std::string& language = "en", bool withSettingsTemplate = true)
        : store(kept ? std::move(kept) : std::make_shared<Runtime::MemoryKeyValueStore>()) {
        Tarnwick::ProcessState::ResetForTests();
        previousStore = Runtime::KeyValueStore::SetShared(store);
        auto& templates = system->Templates();
        ButtonTemplates::RegisterButtonTemplates(templates);
        DialogTemplates::RegisterDialogTemplates(templates);
        SettingsTemplates::Register(templates);
        // A build whose catalogue lacks the settings names a template nobody registers.
        const std::string settingsTemplate = withSettingsTemplate ? "Popup.SettingsPopup" : "Test.Missing";
        InstallServices(R"({ "assetType": "PopupViewAssets", "assets": {
            "Popup.SettingsPopup": { "key": "00000000-0000-4000-8000-000000000f01", "template": ")" +
                            settingsTemplate + R"(" },
            "Popup.GenericDialogPopup": { "key": "00000000-0000-4000-8000-000000000f02",
                                          "template": "Popup.GenericDialogPopup" } } })",
                        "Popups.json", debug);
        // The shipped switches' defaults: music and effects on.
        AudioRemoteSettings::SetReader([](const std::string&, bool) { return true; });
        // One address is https, one http and one a file, so a test can see the first two handed to
        // the opener and the third refused.
        WriteFile("SettingsPages.json", R"({"helpCenterUrl": "https://help.example/spades",
            "privacyPolicyUrl": "http://privacy.example/", "termsOfServiceUrl": "file:///etc/passwd"})");
        // Both arguments are ignored: whichever variable the rules helper asks for, it gets the
        // same text.
        SpadesGameRulesHelper::SetRemoteVariableSourceForTests(
            [](const std::string&, const std::string&) { return std::string(Rules()); });
        WinStreakTests::InstallShippedTexts(loop, textsHandle, language);
        const auto stage = UiTest::PopupStage::Build();
        managerHandle = stage.managerObject;
        manager = stage.manager;
        root = stage.root;
        canvasHandle = root;
        Runtime::UrlOpener::SetCurrent(opener);
        Tarnwick::NotificationManager::AddObserver([this](const Tarnwick::NotificationPtr& n) { posted.push_back(n); });
        loop.RunFrames(1);
    }
    ~SettingsWorld() {
        Runtime::UrlOpener::SetCurrent(nullptr);
        // The shipped switches' defaults: music and effects on.
        AudioRemoteSettings::SetReader([](const std::string&, bool) { return true; });
        WriteFile("SettingsPages.json", R"({"helpCenterUrl": "https://help.example/spades",
            "privacyPolicyUrl": "http://privacy.example/", "termsOfServiceUrl": "file:///etc/passwd"})");
        SpadesGameRulesHelper::SetRemoteVariableSourceForTests({});
        // extraHandle is empty unless a test parked an object of its own there, such as the audio
        // system; empty handles are skipped.
        for (auto* handle : {&canvasHandle, &managerHandle, &textsHandle, &extraHandle})
            if (Runtime::GameObject* left = handle->Get()) Runtime::Destroy(*left);
        loop.RunFrames(1);
        // The store goes back last: whatever is written while the objects are destroyed, or in the
        // frame above, still lands in this world's store and not in the previous one.
        Runtime::KeyValueStore::SetShared(previousStore);
    }

    SettingsPopup* Open() {
        manager->ShowPopup(PopupType::StandardPopup, std::string(SettingsPopup::PopupId)).Forget();
        // Half a second is 31 frames, enough for the popup to appear; callers check the result for
        // null, since a popup that fails to show gives none.
        Seconds(0.5);
        return Live<SettingsPopup>();
    }
    template <class T>
    T* Live() const {
        for (auto* popup : root->GetComponentsInChildren<T>(true))
            if (!popup->IsDestroyed() && !popup->IsClosing()) return popup;
        return nullptr;
    }
    int Posted(const std::string& name) const {
        int count = 0;
        // The comparison adds 0 or 1. The count covers the whole log, so a test that wants only
        // later posts clears posted first.
        for (const auto& n : posted) count += n->name == name;
        return count;
    }
    // The "result" of each settings analytics record, in order.
    std::vector<std::string> SettingsResults(const std::string& setting) const {
        std::vector<std::string> results;
        for (const auto& n : posted) {
            // Declared inside the loop so that a record without one of the fields can't inherit it
            // from the record before.
            std::string name, result;
            if (n->name != "InGameSettingsInteraction" || !n->data) continue;
            n->data->TryGetAs("settingName", name);
            n->data->TryGetAs("result", result);
            if (name == setting) results.push_back(result);
        }
        return results;
    }
    // Presses the dialog's button of that style and closes the dialog, as its row would.
    void AnswerDialog(StandardButtonStyle style) {
        PopupBase* dialog = manager->GetCurrentPopup(PopupType::PriorityPopup).Get();
        // An ASSERT leaves only this helper; the calling test goes on, so its own checks still run
        // after a failure here.
        ASSERT_NE(dialog, nullptr);
        GenericDialogPopup::ButtonDefinitions buttons;
        ASSERT_TRUE(dialog->CurrentContext()->TryGetAs(GenericDialogPopup::ButtonsDefinitionsKey, buttons));
        // The action is called straight from the dialog's context, without a click, so the close
        // has to follow by hand.
        for (const auto& button : buttons)
            if (button.Style == style && button.Action) button.Action();
        dialog->CloseAsVoid();
        Seconds(0.5);
    }
    // The remote configuration, ready, holding `variables` as the cache of an earlier run.
    void StartRemote(std::vector<OrrenvaleSDK::Services::Configuration::ClientConfigurationVariable> variables) {
        MetaTest::CachedRemoteConfig config;
        ASSERT_TRUE(config.Start(AssetFixture::root / "persistent", *store, *services, loop, std::move(variables)));
        // config is local; these copies keep the services alive for as long as the world. They
        // stay null when Start fails, because the ASSERT returns first.
        cloud = config.cloud;
        remote = config.remote;
    }
    bool RunUntilReal(const std::function<bool()>& condition) { return MetaTest::RunUntilReal(loop, condition); }
    // Assumes 60 frames a second. 0.5 gives 30 + 1 = 31 frames, and the extra one means that even
    // 0 runs a frame.
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60) + 1); }
    static void Picture(const std::string& name) {
        if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
            Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/" + name);
    }

    std::shared_ptr<Runtime::MemoryKeyValueStore> store;
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<Runtime::RecordingUrlOpener> opener = std::make_shared<Runtime::RecordingUrlOpener>();
    // Keeping the pointers keeps each payload readable after its post, which SettingsResults
    // relies on.
    std::vector<Tarnwick::NotificationPtr> posted;
    std::shared_ptr<OrrenvaleSDK::Services::Configuration::ConfigurationService> cloud;
    std::shared_ptr<Tarnwick::Dovrekant::Application::Configuration::RemoteConfigService> remote;
    PopupManager* manager = nullptr;
    Runtime::GameObject* root = nullptr;
    Runtime::Ref<Runtime::GameObject> canvasHandle;
    Runtime::Ref<Runtime::GameObject> managerHandle;
    Runtime::Ref<Runtime::GameObject> textsHandle;
    Runtime::Ref<Runtime::GameObject> extraHandle;
};

}  // namespace SettingsTests
