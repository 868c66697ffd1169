/*
 * Checks the settings screen's music and effects toggles against the three things they connect:
 * the switch on the same object, the stored choice and the PrefsToggled notification. A change on
 * the switch is stored and posted once, while showing a value neither stores nor posts. With
 * nothing stored, the value follows the remote default. The typed suite runs the same scenario for
 * both toggles, and the plain tests cover hiding, showing and a missing switch.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/core/Notification.h"
#include "foundation/core/NotificationManager.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/ui/audio/AudioSystemTestSupport.h"
#include "ui/audio/SettingsAudioToggle.h"
#include "ui/widgets/switches/SwitchToggle.h"

namespace {

using AudioSystemTest::AudioWorld;
using Tarnwick::Spades::AudioRemoteSettings;
using Tarnwick::Spades::Settings_MusicToggle;
using Tarnwick::Spades::Settings_SFXToggle;
using Tarnwick::Spades::SettingsAudioToggle;
using Tarnwick::Spades::SwitchToggle;

struct Posted {
    std::string prefsKey;
    bool isActive;
};

class SettingsAudioToggleTest : public AudioWorld {
protected:
    SettingsAudioToggleTest() {
        // The AudioWorld constructor has already run and installed the notification manager, so
        // the observer has something to register with.
        Tarnwick::NotificationManager::AddObserver("PrefsToggled", [this](const Tarnwick::NotificationPtr& n) {
            posted.push_back({n->GetString("prefsKey"), n->GetBool("isActive")});
        });
    }

    template <class T>
    std::pair<SwitchToggle*, SettingsAudioToggle*> MakeToggle() {
        auto& object = Runtime::GameObject::Create("Toggle");
        auto& toggle = object.AddComponent<SwitchToggle>();
        // The switch is added first, because the toggle looks for it while being created and logs
        // an error if there is none.
        return {&toggle, &object.AddComponent<T>()};
    }

    std::vector<Posted> posted;
};

// An empty tag that carries a toggle type, so the suite's parameter is never itself a component.
template <class T>
struct Kind {
    using Toggle = T;
};

template <class K>
class SettingsToggleKinds : public SettingsAudioToggleTest {};
using Kinds = testing::Types<Kind<Settings_MusicToggle>, Kind<Settings_SFXToggle>>;
TYPED_TEST_SUITE(SettingsToggleKinds, Kinds);

// These overloads are chosen by the pointer's type alone and never read through it, so a null
// pointer will do.
const char* KeyOf(const Settings_MusicToggle*) { return "AudioSystem_MusicEnabled"; }
const char* KeyOf(const Settings_SFXToggle*) { return "AudioSystem_SfxEnabled"; }
const char* DefaultOf(const Settings_MusicToggle*) { return AudioRemoteSettings::MusicDefaultValue; }
const char* DefaultOf(const Settings_SFXToggle*) { return AudioRemoteSettings::SfxDefaultValue; }

TYPED_TEST(SettingsToggleKinds, ShowsTheDefaultStoresEachChangeAndShowsItAgainAfterARestart) {
    using Toggle = typename TypeParam::Toggle;
    const Toggle* none = nullptr;
    const std::string key = KeyOf(none);
    this->remote[DefaultOf(none)] = true;

    // The base class depends on the type parameter, so its members need "this->" and its member
    // template needs the word "template".
    auto [switchToggle, settings] = this->template MakeToggle<Toggle>();
    EXPECT_EQ(settings->PrefsKey(), key);
    EXPECT_EQ(switchToggle->currentOption, 1) << "the remote default before the player has chosen";
    EXPECT_TRUE(this->posted.empty()) << "showing the stored choice fires nothing";
    // A default that is merely shown is not stored; otherwise later changes to the remote default
    // would no longer reach this player.
    EXPECT_FALSE(this->store->HasKey(key));

    switchToggle->SetSwitch(false, false);
    ASSERT_EQ(this->posted.size(), 1u);
    EXPECT_EQ(this->posted[0].prefsKey, key);
    EXPECT_FALSE(this->posted[0].isActive);
    // The fallback of 7 separates a stored 0 from a missing key.
    EXPECT_EQ(this->store->GetInt(key, 7), 0);
    EXPECT_FALSE(settings->CurrentValue());

    // The next run: the stored choice, not the default, is shown.
    Runtime::Destroy(switchToggle->GetGameObject());
    this->loop.RunFrames(1);
    auto [again, restored] = this->template MakeToggle<Toggle>();
    // The remote default is still on, so 0 can only be the stored choice.
    EXPECT_EQ(again->currentOption, 0);
    EXPECT_FALSE(restored->CurrentValue());

    again->SetSwitch(true, false);
    EXPECT_EQ(this->store->GetInt(key, 7), 1);
    ASSERT_EQ(this->posted.size(), 2u);
    EXPECT_TRUE(this->posted[1].isActive);
}

TEST_F(SettingsAudioToggleTest, TheDefaultIsReadEachTimeAndReEnablingShowsTheStoredChoice) {
    auto [switchToggle, settings] = MakeToggle<Settings_MusicToggle>();
    EXPECT_EQ(switchToggle->currentOption, 0) << "the remote default is off unless it says otherwise";
    remote[AudioRemoteSettings::MusicDefaultValue] = true;
    EXPECT_TRUE(settings->CurrentValue()) << "not cached from creation";

    // Something else changed the stored choice while the screen was hidden.
    settings->GetGameObject().SetActive(false);
    // The default is on by now, so a toggle that ignored the store would show 1 when it is enabled
    // again.
    store->SetInt("AudioSystem_MusicEnabled", 0);
    settings->GetGameObject().SetActive(true);
    EXPECT_EQ(switchToggle->currentOption, 0);
    EXPECT_TRUE(posted.empty());
}

TEST_F(SettingsAudioToggleTest, WithoutASwitchItLogsAndStillKeepsTheChoice) {
    RuntimeTest::LogCapture log;
    auto& settings = Runtime::GameObject::Create("Bare").AddComponent<Settings_SFXToggle>();
    EXPECT_TRUE(log.AnyErrorContains("'Bare'"));
    // Called directly, as there is no switch to pass the change on; it is still stored and posted
    // exactly once.
    settings.SetToggleState(true);
    EXPECT_EQ(store->GetInt("AudioSystem_SfxEnabled", 0), 1);
    EXPECT_EQ(posted.size(), 1u);
}

}  // namespace
