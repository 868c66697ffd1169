#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "runtime/math/Color.h"
#include "runtime/scene/Ref.h"
#include "ui/localization/LocalizedString.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Runtime {
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// The look of one statistics row of the profile: its title, its value coloured by what the figure
// means, and a striped background from the theme.
class PlayerStatComponent : public ThemeSystem::ThemedComponentBase {
public:
    enum class StatRowBackground : std::int32_t { Blank = 0, Dark = 1, Light = 2 };
    enum class StatValueType : std::int32_t { Neutral = 0, Positive = 1, Negative = 2 };

    // Template values.
    std::optional<LocalizedString> statTitle;
    Runtime::Ref<Runtime::Text> statTitleText;
    Runtime::Ref<Runtime::Text> statValueText;
    Runtime::Color positiveColor = Runtime::Color::FromRgba8(0x4D, 0xB3, 0x06);
    Runtime::Color negativeColor = Runtime::Color::FromRgba8(0xA8, 0x38, 0x46);
    Runtime::Color neutralColor = Runtime::Color::FromRgba8(0x21, 0x21, 0x21);
    Runtime::Ref<Runtime::Image> backgroundImage;
    ThemeSystem::ThemeIdentifierPtr oddRowBackground;
    ThemeSystem::ThemeIdentifierPtr evenRowBackground;
    StatRowBackground rowBackgroundType = StatRowBackground::Blank;
    StatValueType rowValueType = StatValueType::Neutral;

    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;

protected:
    void DoAwakeExecution() override;

private:
    void ApplyBackground(const ThemeSystem::ThemePtr& theme);
};

}  // namespace Tarnwick::Spades
