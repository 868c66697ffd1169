#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "runtime/render/DrawList.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiTestSupport.h"

namespace TextTest {

// A text of `size` centred at `position` (canvas units, from the parent's centre).
inline Runtime::Text& MakeText(Runtime::GameObject& parent, const std::string& name, const std::string& text,
                               Runtime::Vector2 size, float fontSize = 40, Runtime::Vector2 position = {0, 0}) {
    auto& object = Runtime::GameObject::Create(name, &parent);
    object.GetTransform().SetAnchoredPosition(position);
    object.GetTransform().SetSizeDelta(size);
    auto& t = object.AddComponent<Runtime::Text>();
    t.SetFontSize(fontSize);
    t.SetText(text);
    return t;
}

// Sets an environment variable for the life of the object and puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::string& value) : _name(std::move(name)) {
        if (const char* old = std::getenv(_name.c_str())) _previous = old;
        ::setenv(_name.c_str(), value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (_previous)
            ::setenv(_name.c_str(), _previous->c_str(), 1);
        else
            ::unsetenv(_name.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string _name;
    std::optional<std::string> _previous;
};

// The quads of a command: four vertices each (lower-left, upper-left, upper-right, lower-right).
inline std::vector<std::vector<Runtime::DrawVertex>> QuadsOf(const Runtime::DrawList& list,
                                                            const Runtime::DrawCommand& command) {
    std::vector<std::vector<Runtime::DrawVertex>> quads;
    for (std::uint32_t i = command.firstIndex; i + 6 <= command.firstIndex + command.indexCount; i += 6) {
        const std::uint32_t base = list.indices[i];
        quads.push_back(
            {list.vertices[base], list.vertices[base + 1], list.vertices[base + 2], list.vertices[base + 3]});
    }
    return quads;
}

}  // namespace TextTest
