#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "ui/audio/AudioClipSO.h"

namespace Tarnwick::Spades {

// The game's sound catalogue: which clip each moment of play sounds with.
struct GameAudioDB {
    AudioListSO playCard;           // a card moves (one take at random)
    AudioClipSO popupButtonClick;   // a popup or dialog button is pressed
    AudioClipSO bidButtonClick;     // a bid choice is pressed
    AudioClipSO trickWon;           // a trick is collected
    AudioClipSO roundComplete;      // the round-result announcements, plain to best
    AudioClipSO excellentRound;
    AudioClipSO incredibleRound;
    AudioClipSO bidMet;             // kept for the catalogue's completeness: nothing plays it
    AudioClipSO spadesBroken;       // the spades-broken announcement
    AudioClipSO roundOverShow;      // the round-over popup opens, expands, contracts
    AudioClipSO moreDetails;
    AudioClipSO lessDetails;
    AudioClipSO scoreTicker;        // the total-score ticker counts
};

// The catalogue as the audio system's template reads it, with the music bed that plays under the game.
struct GameAudioContent {
    GameAudioDB sounds;
    std::shared_ptr<const Runtime::AudioClip> backgroundMusic;
};

// Reads the catalogue file: one JSON object whose members are the catalogue's names, each a sound's
// resource path without extension ("Audio/ButtonTap"), `playCard` a list of them, and "backgroundMusic"
// the music bed. Clips load through the engine's audio system of the current loop, under `root`.
//
// Bad data never stops the game: a file that is missing or does not parse, a member that is not a path,
// or a name the catalogue does not have is logged as an error naming the file, and what it would have
// given stays silent.
class GameAudioDBLoader {
public:
    static constexpr std::string_view ResourcePath = "Audio/GameAudioDB.json";

    // From the streaming assets of the current data folders.
    static GameAudioContent LoadFromResources();
    static GameAudioContent LoadFile(const std::filesystem::path& root, std::string_view resourcePath = ResourcePath);
    // `source` names the text in messages.
    static GameAudioContent FromJson(std::string_view text, std::string_view source, const std::filesystem::path& root);
};

}  // namespace Tarnwick::Spades
