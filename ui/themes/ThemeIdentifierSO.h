#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Tarnwick::ThemeSystem {

// A key under which a theme files one style object. Its name is its identity for nearly every lookup;
// the launch screen alone looks up by the identifier object itself.
class ThemeIdentifierSO {
public:
    explicit ThemeIdentifierSO(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    // The one shared identifier of that name, made on first use, so that templates and theme files that
    // name the same key meet on the same object. Main thread only.
    static std::shared_ptr<const ThemeIdentifierSO> Named(std::string_view name);

private:
    std::string _name;
};

using ThemeIdentifierPtr = std::shared_ptr<const ThemeIdentifierSO>;

// The base of every style object a theme files.
class ThemeObjectSO {
public:
    virtual ~ThemeObjectSO() = default;
};

using ThemeObjectPtr = std::shared_ptr<const ThemeObjectSO>;

}  // namespace Tarnwick::ThemeSystem
