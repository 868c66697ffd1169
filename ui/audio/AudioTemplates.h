#pragma once

#include <string_view>

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades::AudioTemplates {

// The audio system the start-up makes once: its two sources, the sound catalogue of
// resources/Audio/GameAudioDB.json and the looping music bed.
constexpr std::string_view AudioSystemId = "AudioSystem";

void BuildAudioSystem(Runtime::GameObject& root);
void RegisterAudioTemplates(Runtime::TemplateRegistry& registry);

}  // namespace Tarnwick::Spades::AudioTemplates
