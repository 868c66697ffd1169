/*
 * Gives the daily deal's popups one way to word the score, report errors and keep their texts in
 * the selected language.
 */
#include "dailydeal/popups/DailyDealPopupSupport.h"

#include <functional>
#include <memory>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/ui/Text.h"
#include "table/IUIHelper.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::DailyDealPopupSupport {

std::string ScoreLine(std::int32_t tricks, std::int32_t target) {
    return std::to_string(tricks) + " / " + std::to_string(target);
}

// The table's IUIHelper has to exist when this is called.
std::int32_t PlayerTeamTricks() { return Spades::IUIHelper::Instance()->GetBlueTeamTricks(); }

void LogError(const std::string& text) {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->LogError(text);
    else
        Runtime::PlatformLog::Error(text);
}

void LocalizedTexts::Add(Runtime::Text& text, std::string key) { _texts.emplace_back(&text, std::move(key)); }

void LocalizedTexts::Apply() const {
    // A text whose Ref no longer gives an object is passed over; its key stays in the list.
    for (const auto& [text, key] : _texts)
        if (Runtime::Text* shown = text.Get()) shown->SetText(Spades::LocalizationManager::Localize(key));
}

Runtime::Subscription FollowLanguage(std::function<void()> apply) {
    auto* texts = Spades::LocalizationManager::Instance();
    // Without a manager the caller gets an empty subscription and apply is never called.
    if (!texts) return {};
    return texts->OnLanguageChanged().Subscribe(std::move(apply));
}

}  // namespace Tarnwick::DailyDealPopupSupport
