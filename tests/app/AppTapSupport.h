#pragma once

#include <optional>

#include "runtime/math/Vector2.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/UiSystem.h"

namespace AppTests {

// The order in which the columns of a search grid are tried; each column is walked from the bottom up.
enum class ColumnOrder { LeftToRight, RightToLeft };

// A point where `object` (or a child of it) is the topmost target of the UI's hit test, for an object
// others partly cover, such as a card in a fanned hand or a row. The object's rectangle is cut into a
// `steps` by `steps` grid and the cells' centres are tried column by column in `order`; none when no
// cell shows any of it.
inline std::optional<Runtime::Vector2> VisiblePointOf(const Runtime::GameObject& object, int steps, ColumnOrder order) {
    const auto corners = object.GetTransform().WorldCorners();
    for (int column = 0; column < steps; ++column) {
        const int i = order == ColumnOrder::LeftToRight ? column : steps - 1 - column;
        for (int j = 0; j < steps; ++j) {
            const Runtime::Vector2 at{corners[0].x + (corners[2].x - corners[0].x) * (i + 0.5f) / steps,
                                      corners[0].y + (corners[2].y - corners[0].y) * (j + 0.5f) / steps};
            const auto hits = Runtime::UiSystem::Current().RaycastAll(at);
            if (hits.empty() || !hits.front().gameObject) continue;
            for (const Runtime::RectTransform* t = &hits.front().gameObject->GetTransform(); t; t = t->Parent())
                if (&t->GetGameObject() == &object) return at;
        }
    }
    return std::nullopt;
}

}  // namespace AppTests
