/*
 * Fills the unlock popup from its context when it is shown. The unlockable's name picks a look
 * from the template's list; a league tier in the same context switches to the promotion path,
 * which takes icon and name from the game data and colours from that look. The applied state stays
 * in tempVisual, _promotionTier and _promotionIncrement, so a change of language can write the
 * texts again without reading the context a second time. The locale subscription is held only
 * between OnEnable and OnDisable.
 */
#include "meta/unlock/UniversalUnlockPopup.h"

#include <exception>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "rules/data/IGameData.h"
#include "rules/display/EngineDisplayData.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/widgets/UnlockBreadcrumbController.h"

namespace Tarnwick::Spades {

namespace {

// An exception while serialising becomes a readable message, so a log line cannot keep the popup
// from showing.
std::string ContextJson(const ContextPtr& context) {
    if (!context) return "null";
    try {
        return JsonExtensions::ToJsonPretty(*context);
    } catch (const std::exception& e) {
        return std::string("(the context does not write as JSON: ") + e.what() + ")";
    }
}

}  // namespace

void UniversalUnlockPopup::Awake() {
    GameSystems::TryGet(_debug);
    if (auto* button = _continueButton.Get()) button->OnClick().Subscribe(*this, [this] { CloseAsVoid(); });
}

void UniversalUnlockPopup::OnEnable() {
    if (auto* settings = LocalizationSettings::TryCurrent())
        _localeChanged = settings->SelectedLocaleChanged().Subscribe([this](const Locale&) { OnLocaleChanged(); });
}

void UniversalUnlockPopup::OnDisable() { _localeChanged.Unsubscribe(); }

// The match is exact, and the first entry wins if a name repeats. The pointer leads into
// _predefinedStyles, so it must not be kept across a change to that vector.
const UniversalUnlockPopup::UnlockableVisualDefinition* UniversalUnlockPopup::FindDefinition(
    std::string_view name) const {
    for (const UnlockableVisualDefinition& look : _predefinedStyles)
        if (look.UnlockableName == name) return &look;
    return nullptr;
}

void UniversalUnlockPopup::ShowImpl() {
    PopupBase::ShowImpl();
    const ContextPtr context = CurrentContext();
    // Logged ahead of the early returns below, so a context without a usable type still leaves a
    // trace.
    Runtime::PlatformLog::Info(std::string(LogCategory) + ": " + ContextJson(context));
    std::string unlockable;
    const Value* type = context ? context->Find(UnlockableTypeContextKey) : nullptr;
    if (type == nullptr || !type->TryConvert(unlockable)) return;
    const UnlockableVisualDefinition* look = FindDefinition(unlockable);
    if (look == nullptr) {
        // Shown as the template draws it rather than with a half-applied look.
        if (_debug) _debug->LogWarning("no look for the unlockable type: " + unlockable, LogCategory);
        return;
    }
    // The tier is read only once a look is found, because a promotion still needs that look's
    // colours. A tier that does not convert to a string falls through to the plain look.
    std::string tierName;
    const Value* tier = context->Find(LeagueTier);
    if (tier != nullptr && tier->TryConvert(tierName)) {
        ApplyLeaguePromotion(tierName, *look);
        return;
    }
    ApplyDefinition(*look);
    if (auto* breadcrumb = _breadcrumbController.Get()) breadcrumb->SetupBreadcrumb(look->UnlockableName, true);
}

void UniversalUnlockPopup::ApplyDefinition(const UnlockableVisualDefinition& visual) {
    tempVisual = visual;
    // Clearing the tier sends a later language change to the look's own texts; left set, it would
    // bring an earlier promotion's texts back.
    _promotionTier.reset();
    ShowIcon(visual.UnlockDialogSprite);
    if (auto* light = _backgroundLight.Get()) light->SetColor(visual.BackgroundColor);
    for (const auto& spotlight : _spotlights)
        if (auto* image = spotlight.Get()) image->SetColor(visual.SpotlightColor);
    for (const auto& podium : _podiums)
        if (auto* image = podium.Get()) image->SetColor(visual.PodiumColor);
    SetText(_popupTitle, visual.PopupTitle.GetLocalizedString());
    SetText(_subHeader, visual.SubHeader.GetLocalizedString());
    SetText(_description, visual.Description.GetLocalizedString());
}

// Nothing on screen or in the members changes until the tier's display data is found, so a failed
// lookup leaves the popup as it was.
void UniversalUnlockPopup::ApplyLeaguePromotion(const std::string& leagueName,
                                                const UnlockableVisualDefinition& visual) {
    auto gameData = GameSystems::TryGet<IGameData>();
    std::shared_ptr<const EngineDisplayData> row;
    std::shared_ptr<const OfflineLeagueTierDisplayData> display;
    if (gameData && gameData->TryGetData<EngineDisplayData>(leagueName, row))
        display = row->scriptableObject.As<OfflineLeagueTierDisplayData>();
    if (!display) {
        const std::string line = "tier visuals not found? name: " + leagueName + ", visual: " + visual.UnlockableName;
        if (_debug)
            _debug->Log(line, LogCategory);
        else
            Runtime::PlatformLog::Info(line);
        return;
    }
    tempVisual = visual;
    if (auto* icon = _boostIcon.Get()) {
        auto& transform = icon->GetGameObject().GetTransform();
        // On the template's 300-unit icon a scale of 0.7 gives 210 units, and the local height
        // drops from 110 to 70.
        transform.SetLocalScale({PromotionIconScale, PromotionIconScale, PromotionIconScale});
        transform.SetLocalPosition({0, PromotionIconY, 0});
    }
    _promotionTier = display;
    // An increment that is missing or does not convert counts as 0, which hides the badge and
    // picks the sub-header without a level.
    _promotionIncrement = 0;
    if (const ContextPtr context = CurrentContext()) {
        std::int32_t increment = 0;
        const Value* found = context->Find(TierIncrementKey);
        if (found != nullptr && found->TryConvert(increment)) _promotionIncrement = increment;
    }
    if (auto* badge = leagueIncrementalTierBadge.Get()) badge->SetActive(_promotionIncrement > 0);
    if (_promotionIncrement > 0) SetText(leagueIncrementalTierText, std::to_string(_promotionIncrement));
    ShowIcon(display->icon);
    if (auto* light = _backgroundLight.Get()) light->SetColor(visual.BackgroundColor);
    for (const auto& spotlight : _spotlights)
        if (auto* image = spotlight.Get()) image->SetColor(visual.SpotlightColor);
    // Must come after _promotionTier and _promotionIncrement are set, since the texts are built
    // from those two members alone.
    ApplyPromotionTexts();
}

void UniversalUnlockPopup::ApplyPromotionTexts() {
    if (!_promotionTier) return;
    const std::string tierName = LocalizedTierName(*_promotionTier);
    SetText(_popupTitle, leaguePromotionTitle.GetLocalizedString());
    SetText(_description, leaguePromotionDescription.GetLocalizedString());
    // With an increment of 3 the sub-header gets the tier's name and "3"; with 0 it gets the name
    // only. The entry reference goes straight to Localize because these strings need arguments.
    if (_promotionIncrement > 0)
        SetText(_subHeader, LocalizationManager::Localize(leaguesPromotionIncrementalSubDescription.TableEntryReference,
                                                          {tierName, std::to_string(_promotionIncrement)}));
    else
        SetText(_subHeader,
                LocalizationManager::Localize(leaguesPromotionSubDescription.TableEntryReference, {tierName}));
}

void UniversalUnlockPopup::OnLocaleChanged() {
    // A promotion's texts carry the tier's name and level, which the look's own texts do not.
    if (_promotionTier) {
        ApplyPromotionTexts();
        return;
    }
    // An empty name means no look has been applied, so the template's texts stay.
    if (tempVisual.UnlockableName.empty()) return;
    SetText(_popupTitle, tempVisual.PopupTitle.GetLocalizedString());
    SetText(_subHeader, tempVisual.SubHeader.GetLocalizedString());
    SetText(_description, tempVisual.Description.GetLocalizedString());
}

std::string UniversalUnlockPopup::LocalizedTierName(const OfflineLeagueTierDisplayData& tier) {
    // A tier named "gold" without a key of its own is looked up as "gold.displayName".
    const std::string key = tier.displayNameLocKey.empty() ? tier.name + ".displayName" : tier.displayNameLocKey;
    std::string text = LocalizationManager::Localize(key);
    // An empty result or the key itself counts as untranslated. The fallback is the plain display
    // name, then the tier's internal name, so a raw key is not shown.
    if (text.empty() || text == key) return tier.displayName.empty() ? tier.name : tier.displayName;
    return text;
}

void UniversalUnlockPopup::ShowIcon(const std::shared_ptr<const Runtime::Sprite>& sprite) {
    Runtime::Image* icon = _boostIcon.Get();
    // Without a sprite the template's tint and placeholder glyph stay, so the icon is not left
    // blank.
    if (icon == nullptr || !sprite) return;
    // A picture shows as drawn, without the template's tint and the placeholder drawn over it.
    icon->SetSprite(sprite);
    icon->SetColor(Runtime::Color::White());
    // This hides every direct child of the icon, so anything that must stay visible, such as a
    // count badge, has to hang elsewhere.
    for (Runtime::GameObject* child : icon->GetGameObject().Children()) child->SetActive(false);
}

void UniversalUnlockPopup::SetText(const Runtime::Ref<Runtime::Text>& text, const std::string& value) {
    if (auto* target = text.Get()) target->SetText(value);
}

}  // namespace Tarnwick::Spades
