#pragma once

#include <memory>
#include <string>

#include "runtime/math/Rect.h"
#include "runtime/math/Vector2.h"
#include "runtime/render/Texture.h"

namespace Runtime {

// A region of a texture. `pixelRect` is in texture pixels from the top-left corner; `border` holds
// the nine-slice margins in pixels (left, bottom, right, top) that stay unscaled.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite {
public:
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<const Texture> texture,
                                          SpriteBorder border = {});
    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<const Texture> texture, Rect pixelRect,
                                          SpriteBorder border = {});

    const std::string& Name() const { return _name; }
    const std::shared_ptr<const Texture>& GetTexture() const { return _texture; }
    Rect PixelRect() const { return _pixelRect; }
    const SpriteBorder& Border() const { return _border; }
    Vector2 Size() const { return _pixelRect.Size(); }
    // Texture coordinates (0..1, v from the top) of a point given as a fraction of the sprite, with
    // the fraction's y measured from the sprite's bottom edge as the canvas measures it.
    Vector2 Uv(Vector2 fraction) const;

    Sprite(std::string name, std::shared_ptr<const Texture> texture, Rect pixelRect, SpriteBorder border);

private:
    std::string _name;
    std::shared_ptr<const Texture> _texture;
    Rect _pixelRect;
    SpriteBorder _border;
};

}  // namespace Runtime
