#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include "runtime/math/Color.h"
#include "runtime/math/Rect.h"
#include "runtime/render/DrawList.h"
#include "runtime/render/Texture.h"

namespace BackendTest {

// Builds draw lists by hand, quad by quad, the way the UI system lays them out.
struct ListBuilder {
    Runtime::DrawList list;

    ListBuilder(int width, int height) {
        list.width = width;
        list.height = height;
    }

    // A quad over `rect` (y up) with its texture's top-left at the quad's top-left.
    Runtime::DrawCommand& Quad(const Runtime::Rect& rect, const Runtime::Color& color,
                               std::shared_ptr<const Runtime::Texture> texture = Runtime::Texture::White()) {
        const auto base = static_cast<std::uint32_t>(list.vertices.size());
        const std::uint32_t rgba = color.ToRgba32();
        list.vertices.push_back({rect.x, rect.y, 0, 1, rgba});
        list.vertices.push_back({rect.x, rect.YMax(), 0, 0, rgba});
        list.vertices.push_back({rect.XMax(), rect.YMax(), 1, 0, rgba});
        list.vertices.push_back({rect.XMax(), rect.y, 1, 1, rgba});
        Runtime::DrawCommand command;
        command.texture = std::move(texture);
        command.firstIndex = static_cast<std::uint32_t>(list.indices.size());
        command.indexCount = 6;
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
        list.commands.push_back(std::move(command));
        return list.commands.back();
    }
};

// A software renderer on a surface in memory, for drawing with an SdlRenderer without a window.
class SoftwareTarget {
public:
    SoftwareTarget(int width, int height) {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
        if (!_surface) throw std::runtime_error(SDL_GetError());
        _renderer = SDL_CreateSoftwareRenderer(_surface);
        if (!_renderer) throw std::runtime_error(SDL_GetError());
    }
    ~SoftwareTarget() {
        SDL_DestroyRenderer(_renderer);
        SDL_FreeSurface(_surface);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    SDL_Renderer* Renderer() const { return _renderer; }
    // Packed 0xAABBGGRR, at y from the bottom.
    std::uint32_t PixelAt(int x, int yFromBottom) const {
        const int row = _surface->h - 1 - yFromBottom;
        const auto* bytes = static_cast<const unsigned char*>(_surface->pixels);
        return *reinterpret_cast<const std::uint32_t*>(bytes + row * _surface->pitch + x * 4);
    }

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
};

// Sets (or, with nothing, removes) an environment variable until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value) : _name(std::move(name)) {
        if (const char* old = std::getenv(_name.c_str())) _old = old;
        if (value)
            setenv(_name.c_str(), value->c_str(), 1);
        else
            unsetenv(_name.c_str());
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name.c_str(), _old->c_str(), 1);
        else
            unsetenv(_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name;
    std::optional<std::string> _old;
};

// Keeps the graphics drivers that a window loaded in memory after SDL and Mesa let go of them. Mesa's
// drivers leave allocations behind when they are unloaded, and the leak checker can only name a library
// (and so match it in the suppressions, LeakSuppressions.cpp) while it is still loaded.
inline void PinGraphicsDrivers() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            for (const char* driver : {"/dri/", "libGLX_mesa", "libEGL_mesa", "libgallium", "libglapi", "libLLVM"}) {
                if (name.find(driver) != std::string::npos) {
                    // NOLOAD finds the library already there; NODELETE keeps it; the handle is not needed.
                    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            }
            return 0;
        },
        nullptr);
}

// 0..255 per channel of a packed colour.
struct Rgba {
    int r, g, b, a;
    static Rgba Of(std::uint32_t p) {
        return {static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>((p >> 16) & 0xFF),
                static_cast<int>(p >> 24)};
    }
    static Rgba Of(const Runtime::Color& c) {
        return {Runtime::Color::ToByte(c.r), Runtime::Color::ToByte(c.g), Runtime::Color::ToByte(c.b),
                Runtime::Color::ToByte(c.a)};
    }
    int Brightness() const { return r + g + b; }
    bool Near(const Rgba& o, int tolerance = 3) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance &&
               std::abs(a - o.a) <= tolerance;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace BackendTest
