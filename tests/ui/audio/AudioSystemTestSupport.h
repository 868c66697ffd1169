#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/core/DebugEngine.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/audio/AudioMixer.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/NullAudioDevice.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "tests/runtime/audio/AudioTestSupport.h"
#include "ui/audio/AudioRemoteSettings.h"
#include "ui/audio/AudioSystem.h"

namespace AudioSystemTest {

using Tarnwick::Spades::AudioRemoteSettings;
using Tarnwick::Spades::AudioSystem;

// A headless loop on the null audio device, a key-value store of its own (kept across "restarts" within
// a test), the remote switches answered from `remote`, and the notification bus.
class AudioWorld : public testing::Test {
protected:
    AudioWorld() {
        loop.Scenes().CreateScene("Test");
        engine.SeedRandom(7);
        previousStore = Runtime::KeyValueStore::SetShared(store);
        // A fresh process first: the reader set after it is part of the world.
        Tarnwick::ProcessState::ResetForTests();
        AudioRemoteSettings::SetReader([this](const std::string& name, bool defaultValue) {
            const auto it = remote.find(name);
            return it == remote.end() ? defaultValue : it->second;
        });
        Tarnwick::NotificationManager::SetStatic(
            std::make_shared<Tarnwick::NotificationManager>(std::make_shared<Tarnwick::DebugEngine>(), nullptr));
    }
    ~AudioWorld() override {
        Tarnwick::ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(previousStore);
    }

    // An audio system as its template makes it, with a clip for every sound the tests play.
    AudioSystem& MakeSystem(const std::string& name = "AudioSystem") {
        auto& object = Runtime::GameObject::Create(name);
        auto& system = object.AddComponent<AudioSystem>();
        system.backgroundMusic = AudioTest::Tone("MusicBed", 30.0);
        system.gameAudioDB.popupButtonClick = AudioTest::Tone("popupButtonClick", 0.5);
        system.gameAudioDB.trickWon = AudioTest::Tone("trickWon", 0.5);
        system.gameAudioDB.playCard.clipsList = {AudioTest::Tone("card0", 0.5), AudioTest::Tone("card1", 0.5),
                                                 AudioTest::Tone("card2", 0.5)};
        return system;
    }

    float Level(const char* parameter) { return engine.Mixer().GetFloat(parameter).value(); }
    Runtime::NullAudioDevice& Device() { return *engine.RecordingDevice(); }
    std::vector<std::string> PlayedClips() {
        std::vector<std::string> names;
        for (const auto& record : Device().Records(Runtime::NullAudioDevice::RecordKind::Play))
            names.push_back(record.clip);
        return names;
    }

    Runtime::FrameLoop loop;
    Runtime::AudioSystem& engine = loop.Extension<Runtime::AudioSystem>();
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::map<std::string, bool> remote;
};

}  // namespace AudioSystemTest
