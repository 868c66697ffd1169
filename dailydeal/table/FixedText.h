#pragma once

#include <string>
#include <vector>

#include "runtime/scene/Ref.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades {

// A label of a daily-deal view that shows one text of the string table, written again when the
// language changes.
struct FixedText {
    Runtime::Ref<Runtime::Text> text;
    std::string locId;

    static void WriteAll(const std::vector<FixedText>& texts) {
        for (const FixedText& entry : texts)
            if (Runtime::Text* label = entry.text.Get()) label->SetText(LocalizationManager::Localize(entry.locId));
    }
};

}  // namespace Tarnwick::Spades
