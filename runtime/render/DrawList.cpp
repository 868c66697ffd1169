#include "runtime/render/DrawList.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "runtime/scene/GameObject.h"

namespace Runtime {

std::string_view DrawEffectName(DrawEffect effect) {
    switch (effect) {
        case DrawEffect::None: return "None";
        case DrawEffect::Reveal: return "Reveal";
        case DrawEffect::Crack: return "Crack";
        case DrawEffect::Glow: return "Glow";
    }
    return "None";
}

float EffectParameters::Get(std::string_view name, float fallback) const {
    for (const auto& [key, value] : _values)
        if (key == name) return value;
    return fallback;
}

void EffectParameters::Set(std::string_view name, float value) {
    for (auto& [key, v] : _values) {
        if (key == name) {
            v = value;
            return;
        }
    }
    _values.emplace_back(std::string(name), value);
}

bool EffectParameters::Has(std::string_view name) const {
    return std::any_of(_values.begin(), _values.end(), [&](const auto& p) { return p.first == name; });
}

void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
}

namespace {
// FNV-1a over raw bytes.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
};
}  // namespace

std::uint64_t DrawList::Fingerprint() const {
    Hasher hash;
    hash.Value(width);
    hash.Value(height);
    if (!vertices.empty()) hash.Bytes(vertices.data(), vertices.size() * sizeof(DrawVertex));
    if (!indices.empty()) hash.Bytes(indices.data(), indices.size() * sizeof(std::uint32_t));
    for (const auto& c : commands) {
        hash.Value(c.texture ? c.texture->Id() : 0u);
        hash.Value(c.texture ? c.texture->Version() : 0ull);
        hash.Value(c.firstIndex);
        hash.Value(c.indexCount);
        hash.Value(c.clipped);
        if (c.clipped) hash.Value(c.clip);
        hash.Value(c.effect);
        for (const auto& [name, value] : c.parameters.Values()) {
            hash.Bytes(name.data(), name.size());
            hash.Value(value);
        }
    }
    return hash.h;
}

std::vector<const DrawCommand*> DrawList::CommandsOf(std::string_view objectName) const {
    std::vector<const DrawCommand*> out;
    for (const auto& c : commands)
        if (c.source && c.source->Name() == objectName) out.push_back(&c);
    return out;
}

Rect DrawList::Bounds(const DrawCommand& command) const {
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
    for (std::uint32_t i = 0; i < command.indexCount; ++i) {
        const DrawVertex& v = vertices[indices[command.firstIndex + i]];
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    if (command.indexCount == 0) return {};
    return Rect::MinMax({x0, y0}, {x1, y1});
}

}  // namespace Runtime
