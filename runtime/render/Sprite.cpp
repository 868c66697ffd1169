/*
 * Pairs a shared texture with a pixel rectangle and turns points of that rectangle into texture
 * coordinates. Both factories feed one constructor, and a null texture counts as 1 x 1 wherever
 * its size is needed.
 */
#include "runtime/render/Sprite.h"

namespace Runtime {

Sprite::Sprite(std::string name, std::shared_ptr<const Texture> texture, Rect pixelRect, SpriteBorder border)
    : _name(std::move(name)), _texture(std::move(texture)), _pixelRect(pixelRect), _border(border) {}

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<const Texture> texture, SpriteBorder border) {
    // Measured before the next statement moves the texture pointer away.
    const Rect whole(0, 0, texture ? static_cast<float>(texture->Width()) : 1.0f,
                     texture ? static_cast<float>(texture->Height()) : 1.0f);
    return std::make_shared<Sprite>(std::move(name), std::move(texture), whole, border);
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<const Texture> texture, Rect pixelRect,
                                       SpriteBorder border) {
    return std::make_shared<Sprite>(std::move(name), std::move(texture), pixelRect, border);
}

Vector2 Sprite::Uv(Vector2 fraction) const {
    const float tw = _texture ? static_cast<float>(_texture->Width()) : 1.0f;
    const float th = _texture ? static_cast<float>(_texture->Height()) : 1.0f;
    const float px = _pixelRect.x + fraction.x * _pixelRect.width;
    // Flips y: with a rectangle at y 10, height 20, in a texture 40 high, fraction 0.25 gives 25
    // and v 0.625.
    const float py = _pixelRect.y + (1.0f - fraction.y) * _pixelRect.height;
    return {px / tw, py / th};
}

}  // namespace Runtime
