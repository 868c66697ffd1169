#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Tarnwick::Spades {

// The emoji speech bubbles over the seats' avatars, as the data tables' emote actions ask for them. The
// table's HUD shows each bubble and calls `onComplete` (when given) once, when its presentation has
// ended. Main thread only.
class IPlayerEmotePresenter {
public:
    virtual ~IPlayerEmotePresenter() = default;

    virtual void ShowEmote(const std::string& text, std::int32_t seat, std::function<void()> onComplete) = 0;
};

// The bubbles of a table without its HUD: none shows, and each one is over at once.
class ImmediatePlayerEmotePresenter final : public IPlayerEmotePresenter {
public:
    void ShowEmote(const std::string&, std::int32_t, std::function<void()> onComplete) override {
        if (onComplete) onComplete();
    }
};

}  // namespace Tarnwick::Spades
