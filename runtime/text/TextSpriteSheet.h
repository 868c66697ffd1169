#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/render/Sprite.h"

namespace Runtime {

// The sprites that rich text draws inline with <sprite=N>, by index. A text uses its own sheet when it
// has one, otherwise the process-wide default the game sets at start-up (the runtime ships no sprites).
// Main thread only.
class TextSpriteSheet {
public:
    explicit TextSpriteSheet(std::string name = "Sprites") : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    // Null clears the index. A negative index is a programming error.
    void Set(int index, std::shared_ptr<const Sprite> sprite);
    // Null when the index holds no sprite.
    std::shared_ptr<const Sprite> Get(int index) const;
    bool Has(int index) const { return Get(index) != nullptr; }

    static std::shared_ptr<TextSpriteSheet> Default();
    static void SetDefault(std::shared_ptr<TextSpriteSheet> sheet);

    // Bumped by every change of any sheet and of the default, so texts notice that the sprites they
    // drew (or could not find) changed.
    static std::uint64_t Generation();

private:
    std::string _name;
    std::vector<std::shared_ptr<const Sprite>> _sprites;
};

}  // namespace Runtime
