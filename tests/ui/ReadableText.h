#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "runtime/math/Rect.h"
#include "runtime/render/DrawList.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Text.h"

namespace UiTest {

// What a player sees of one drawn text: its glyphs' screen bounds and the height of its tallest glyph
// (a capital or a figure is about 0.73 of the font's em in DejaVu Sans), in window pixels.
struct DrawnText {
    const Runtime::GameObject* source = nullptr;
    std::string text;
    Runtime::Rect bounds;
    float tallestGlyph = 0;
    // The same with the scale animations between `root` and the text taken out (a pulse, a pop-in).
    float tallestAtRest = 0;
};

inline bool IsUnder(const Runtime::GameObject& object, const Runtime::GameObject& root) {
    for (const Runtime::RectTransform* t = &object.GetTransform(); t; t = t->Parent())
        if (&t->GetGameObject() == &root) return true;
    return false;
}

// The texts drawn this frame by `root` and its children that hold a letter or a figure (icons such as a
// play sign or an arrow are pictures, not reading matter), one entry a text.
inline std::vector<DrawnText> DrawnTexts(const Runtime::DrawList& list, const Runtime::GameObject& root) {
    std::vector<DrawnText> found;
    for (const Runtime::DrawCommand& command : list.commands) {
        if (command.kind != "Text" || !command.source || command.indexCount < 6) continue;
        if (!IsUnder(*command.source, root)) continue;
        const auto* label = command.source->GetComponent<Runtime::Text>();
        const std::string shown = label ? label->ShownText() : std::string();
        if (std::none_of(shown.begin(), shown.end(), [](unsigned char c) { return std::isalnum(c) != 0; })) continue;
        DrawnText drawn{command.source, shown, list.Bounds(command), 0};
        // Each glyph is a quad of two triangles.
        for (std::uint32_t quad = 0; quad + 6 <= command.indexCount; quad += 6) {
            float low = 1e9f, high = -1e9f;
            for (std::uint32_t i = 0; i < 6; ++i) {
                const Runtime::DrawVertex& v = list.vertices[list.indices[command.firstIndex + quad + i]];
                low = std::min(low, v.y);
                high = std::max(high, v.y);
            }
            drawn.tallestGlyph = std::max(drawn.tallestGlyph, high - low);
        }
        const float rootScale = root.GetTransform().LossyScale().y;
        const float ownScale = command.source->GetTransform().LossyScale().y;
        drawn.tallestAtRest = rootScale > 0 && ownScale > 0 ? drawn.tallestGlyph * rootScale / ownScale : 0;
        // A text whose glyphs lie on two atlas pages is drawn in two commands: it is one text to read.
        auto same = std::find_if(found.begin(), found.end(),
                                 [&drawn](const DrawnText& seen) { return seen.source == drawn.source; });
        if (same == found.end()) {
            found.push_back(drawn);
            continue;
        }
        const float x = std::min(same->bounds.x, drawn.bounds.x), y = std::min(same->bounds.y, drawn.bounds.y);
        same->bounds = Runtime::Rect(x, y, std::max(same->bounds.XMax(), drawn.bounds.XMax()) - x,
                                     std::max(same->bounds.YMax(), drawn.bounds.YMax()) - y);
        same->tallestGlyph = std::max(same->tallestGlyph, drawn.tallestGlyph);
        same->tallestAtRest = std::max(same->tallestAtRest, drawn.tallestAtRest);
    }
    return found;
}

// The tallest glyph of a text of `size` reference units on a canvas drawn at `scale` pixels a unit.
inline float GlyphHeightFor(float size, float scale) { return 0.7f * size * scale; }

inline bool Inside(const Runtime::Rect& inner, const Runtime::Rect& outer, float slack = 1) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.Max().x <= outer.Max().x + slack &&
           inner.Max().y <= outer.Max().y + slack;
}

}  // namespace UiTest
