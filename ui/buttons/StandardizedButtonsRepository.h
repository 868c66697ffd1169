#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "rules/data/DataDefinition.h"
#include "runtime/util/EnumNames.h"
#include "ui/buttons/StandardButtonStyle.h"

namespace Tarnwick::Spades {

// The game-data row that tells the dialogs which button template to copy for each style. There is one
// such row, filed by the button styles' provider.
class StandardizedButtonsRepository final : public DataDefinition {
public:
    // Style -> template id; an empty id stands for a style whose button was never set.
    using StyleMap = std::map<StandardButtonStyle, std::string>;

    explicit StandardizedButtonsRepository(StyleMap data) : _data(std::move(data)) {}

    // The template id of `style`; std::out_of_range naming the style when the provider had no record
    // for it.
    const std::string& operator[](StandardButtonStyle style) const {
        auto found = _data.find(style);
        if (found == _data.end()) {
            throw std::out_of_range("StandardizedButtonsRepository has no button template for the style [" +
                                    Runtime::EnumToString(style) + "]");
        }
        return found->second;
    }

    const StyleMap& Data() const { return _data; }

private:
    const StyleMap _data;
};

}  // namespace Tarnwick::Spades
