/*
 * Turns a data row's text key into a localized hint and hands it to the tooltip system. The plain
 * tooltip fills its text from the event's context, while the two partner hints first need one
 * value from that context and then share ShowPartnerSpeech for the bubble. A missing value or
 * tooltip system is logged and ends the action quietly, so the row's caller sees no failure.
 */
#include "content/actions/popups/TooltipActions.h"

#include <string>

#include "rules/cards/Card.h"
#include "meta/cosmetics/IAvatarManager.h"
#include "rules/values/DataExtensions.h"
#include "runtime/render/Sprite.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/tooltips/ToolTipSystem.h"

namespace Tarnwick::Actions {

namespace {

using Spades::LocalizationManager;
using Spades::ToolTipSystem;

// Null comes back after the error is logged, so callers only test and return. The text is part of
// the message, which lets the log show which hint was lost.
ToolTipSystem* RequireToolTips(const std::weak_ptr<IGameSystemsContainer>& gameSystems, std::string_view action,
                               const std::string& text) {
    ToolTipSystem* tooltips = ToolTipSystem::Instance();
    if (!tooltips)
        LogActionError(gameSystems, std::string(action) + " has no tooltip system to show [" + text + "] in",
                       ActionLibrary::debugCategory);
    return tooltips;
}

// The bubble is still worth showing without the picture, so a missing avatar service is only logged.
std::shared_ptr<const Runtime::Sprite> PartnerAvatarIcon(const std::weak_ptr<IGameSystemsContainer>& gameSystems) {
    std::shared_ptr<IAvatarManager> avatars;
    auto container = gameSystems.lock();
    // Three cases end here: the container is gone, it has no avatar service, or the service it
    // holds is null. The locked pointer keeps the container alive during the lookup.
    if (!container || !container->TryGet(avatars) || !avatars) {
        LogActionError(gameSystems, "the partner's speech bubble has no avatar service for the partner's picture",
                       ActionLibrary::debugCategory);
        return nullptr;
    }
    auto avatar = avatars->GetAvatar(IAvatarManager::AvatarType::Partner);
    // A partner without an avatar gives a null icon too, this time with nothing logged.
    return avatar ? avatar->icon : nullptr;
}

void ShowPartnerSpeech(const std::weak_ptr<IGameSystemsContainer>& gameSystems, std::string_view action,
                       const std::string& text, float yOffset) {
    ToolTipSystem* tooltips = RequireToolTips(gameSystems, action, text);
    // Leaving before the avatar lookup keeps a scene without tooltips to one error, not a second
    // one about the picture.
    if (!tooltips) return;
    tooltips->GenerateFTUESpeechToolTip(text, PartnerAvatarIcon(gameSystems), yOffset, FtueSpeechSortingLayer,
                                        FtueSpeechSortingOrder);
}

}  // namespace

void Tooltip::Execute(std::int64_t, std::string_view content, const ContextPtr& context) {
    // Localizing comes first because the "{key}" places stand in the localized text, not in the
    // content key. Without a context they stay as written.
    const std::string localized = LocalizationManager::Localize(content);
    const std::string text = context ? DataExtensions::ReplaceContextTarnwicks(localized, *context) : localized;
    ToolTipSystem* tooltips = RequireToolTips(_gameSystems, "Tooltip", text);
    if (!tooltips) return;
    tooltips->GenerateTextToolTip(text);
}

void ShowFtueBidTooltip::Execute(std::int64_t, std::string_view content, const ContextPtr& context) {
    std::int32_t targetBid = 0;
    // The test is for presence, not for the value: a targetBid of 0 passes and is put into the
    // text.
    if (!context || !context->TryGetAs("targetBid", targetBid)) {
        LogActionError(_gameSystems, "Could not find targetBid in context: " + ContextText(context),
                       ActionLibrary::debugCategory);
        return;
    }
    const std::string text = LocalizationManager::Localize(content, {Value(targetBid)});
    ShowPartnerSpeech(_gameSystems, "ShowFtueBidTooltip", text, YOffset);
}

void ShowFtueCardTooltip::Execute(std::int64_t, std::string_view content, const ContextPtr& context) {
    Spades::Card targetCard;
    if (!context || !context->TryGetAs("targetCard", targetCard)) {
        LogActionError(_gameSystems, "Could not find targetCard in context: " + ContextText(context),
                       ActionLibrary::debugCategory);
        return;
    }
    // Two lookups are chained: rank 12 gives the key "cardRank.12", and the name found there
    // becomes the argument of the sentence, so the player reads a word in their language and not a
    // number.
    const std::string rankName = LocalizationManager::Localize("cardRank." + std::to_string(targetCard.rank));
    const std::string text = LocalizationManager::Localize(content, {Value(rankName)});
    ShowPartnerSpeech(_gameSystems, "ShowFtueCardTooltip", text, YOffset);
}

}  // namespace Tarnwick::Actions
