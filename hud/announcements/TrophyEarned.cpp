/*
 * Dresses the card in one pass from the context's month sprite and trophy type. Awake fetches the
 * debug logger before Start may need it to report an unknown type; the platform log stands in when
 * there is none. Missing or unconvertible values end Start before an image is touched.
 */
#include "hud/announcements/TrophyEarned.h"

#include <string>

#include "foundation/core/GameSystems.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::Spades {

namespace {

// Tries the enum first and the plain number only after a conversion error; a plain false from the
// first try is final.
bool ReadType(const Context& context, TrophyType& type) {
    try {
        return context.TryGetAs("trophyType", type);
    } catch (const ConversionError&) {
    }
    std::int32_t number = 0;
    try {
        if (!context.TryGetAs("trophyType", number)) return false;
    } catch (const ConversionError&) {
        return false;
    }
    // The cast checks no range: 2 becomes Silver, while 7 stays an unnamed value for Start's
    // default branch to catch.
    type = static_cast<TrophyType>(number);
    return true;
}

}  // namespace

void TrophyEarned::Awake() { GameSystems::TryGet(iDebug); }

Runtime::Task<> TrophyEarned::Start() {
    const ContextPtr context = contextSetter ? contextSetter->context : nullptr;
    if (!context) return {};
    std::shared_ptr<const Runtime::Sprite> month;
    TrophyType type = TrophyType::None;
    try {
        if (!context->TryGetAs("trophyMonth", month)) return {};
    } catch (const ConversionError&) {
        return {};
    }
    if (!ReadType(*context, type)) return {};
    if (auto* trophy = trophyImage.Get()) trophy->SetSprite(month);
    Runtime::Color metal;
    std::shared_ptr<const Runtime::Sprite> caption;
    switch (type) {
        case TrophyType::Gold: metal = goldMaterial, caption = goldTrophyText; break;
        case TrophyType::Silver: metal = silverMaterial, caption = silverTrophyText; break;
        case TrophyType::Bronze: metal = bronzeMaterial, caption = bronzeTrophyText; break;
        // None ends here too. The month's picture is already set by now, but the colours and the
        // caption stay as authored.
        default: {
            const auto name = Runtime::EnumName(type);
            const std::string text =
                "Trophy Type " + (name ? std::string(*name) : std::to_string(static_cast<int>(type))) + " not found";
            if (iDebug)
                iDebug->LogError(text);
            else
                Runtime::PlatformLog::Error(text);
            return {};
        }
    }
    if (auto* laurel = laurelImage.Get()) laurel->SetColor(metal);
    if (auto* trophy = trophyImage.Get()) trophy->SetColor(metal);
    if (auto* text = trophyText.Get()) text->SetSprite(caption);
    return {};
}

}  // namespace Tarnwick::Spades
