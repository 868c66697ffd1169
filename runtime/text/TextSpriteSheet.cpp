/*
 * Holds sprites by index and one process-wide default sheet, with a single counter that Set and
 * SetDefault raise after a change, so that callers can compare Generation() with a value they
 * kept.
 */
#include "runtime/text/TextSpriteSheet.h"

#include <stdexcept>

namespace Runtime {

namespace {
std::uint64_t generation = 1;

std::shared_ptr<TextSpriteSheet>& DefaultSheet() {
    static std::shared_ptr<TextSpriteSheet> sheet;
    return sheet;
}
}  // namespace

void TextSpriteSheet::Set(int index, std::shared_ptr<const Sprite> sprite) {
    if (index < 0)
        throw std::invalid_argument("TextSpriteSheet '" + _name + "': sprite index " + std::to_string(index) +
                                    " is negative");
    const auto i = static_cast<std::size_t>(index);
    // Grows to the index and leaves null in the gaps, which Get returns as no sprite.
    if (i >= _sprites.size()) _sprites.resize(i + 1);
    _sprites[i] = std::move(sprite);
    // Rises even when the same sprite is set again.
    ++generation;
}

std::shared_ptr<const Sprite> TextSpriteSheet::Get(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _sprites.size()) return nullptr;
    return _sprites[static_cast<std::size_t>(index)];
}

std::shared_ptr<TextSpriteSheet> TextSpriteSheet::Default() { return DefaultSheet(); }

void TextSpriteSheet::SetDefault(std::shared_ptr<TextSpriteSheet> sheet) {
    DefaultSheet() = std::move(sheet);
    ++generation;
}

std::uint64_t TextSpriteSheet::Generation() { return generation; }

}  // namespace Runtime
