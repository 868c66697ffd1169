/*
 * Adapts the three cosmetics managers to the one interface the picker talks to. CreateDataSource
 * reads the popup's context and picks the source, which passes choices and locks straight through
 * to its manager and keeps no copy of them. Card backs and table backs share one template that
 * takes the manager's calls and the text keys from a Kind struct, while avatars have their own
 * class because the choice and the titles depend on the seat. A committed choice goes to the
 * manager before any profile change is posted.
 */
#include "meta/cosmetics/picker/PickerDataSources.h"

#include <cstdint>
#include <stdexcept>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "meta/cosmetics/picker/GameCosmeticsDataSourceUtils.h"
#include "meta/cosmetics/picker/GameCosmeticsType.h"
#include "runtime/platform/PlatformLog.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades {

namespace {

std::string Text(std::string_view key) { return LocalizationManager::Localize(key); }

// A choice without display data has no name: storing it would overwrite the player's choice with an
// empty one, so it is dropped with a log line.
bool Nameless(const GameCosmeticItem& item, std::string_view source) {
    if (item.DisplayData) return false;
    Runtime::PlatformLog::Error(std::string(source) + ": a cosmetic without display data cannot be chosen");
    return true;
}

// The change type tells listeners which cosmetic changed ("card back", "table" or "avatar") and
// the name which asset was chosen; the sender is the data source, not the popup.
void PostProfileChange(const void* sender, std::string_view changeType, const std::string& name) {
    NotificationManager::Post(sender, std::string(PlayerProfileChangeNotification),
                              MakeContext({{"profileChangeType", std::string(changeType)}, {"profileChangeId", name}}));
}

}  // namespace

template <class Kind>
TablewidePickerDataSource<Kind>::TablewidePickerDataSource()
    : _manager(GameSystems::Get<typename Kind::Manager>()) {}

template <class Kind>
GameCosmeticItem TablewidePickerDataSource<Kind>::CurrentItem() {
    // Marked unlocked without asking the manager: the current choice counts as available. A null
    // asset passes through and gives an item without display data.
    return GameCosmeticItem::WrapToUnlocked(Kind::Current(*_manager));
}
template <class Kind>
std::vector<GameCosmeticItem> TablewidePickerDataSource<Kind>::AllItems() {
    auto manager = _manager;
    return GameCosmeticsDataSourceUtils::CombineIntoCosmeticItems(
        Kind::All(*manager), [manager](const std::string& name) { return manager->IsUnlocked(name); });
}
template <class Kind>
bool TablewidePickerDataSource<Kind>::IsUnlockRandomItemEnabled() {
    // Both must hold: with 3 locked but the button off, or the button on and 0 locked, the picker
    // hides its random button.
    return _manager->IsUnlockButtonEnabled() && _manager->GetNumLocked() > 0;
}
template <class Kind>
std::string TablewidePickerDataSource<Kind>::PopupTitle() { return Text(Kind::TitleKey); }
template <class Kind>
std::string TablewidePickerDataSource<Kind>::PopupSubtitle() { return Text(Kind::SubtitleKey); }
template <class Kind>
std::string TablewidePickerDataSource<Kind>::UnlockPopupTitle() { return Text(Kind::UnlockedTitleKey); }
template <class Kind>
std::string TablewidePickerDataSource<Kind>::UnlockPopupSubtitle() { return Text(Kind::UnlockedSubtitleKey); }
template <class Kind>
GameCosmeticItem TablewidePickerDataSource<Kind>::UnlockRandomItem() {
    // If the manager returns null, the item still says unlocked, so callers must test DisplayData
    // and not IsUnlocked.
    return GameCosmeticItem::WrapToUnlocked(Kind::UnlockRandom(*_manager));
}
template <class Kind>
void TablewidePickerDataSource<Kind>::SetCurrentItem(const GameCosmeticItem& item) {
    if (Nameless(item, Kind::Name)) return;
    Kind::Choose(*_manager, item.AssetName());
    PostProfileChange(this, Kind::ProfileChangeType, item.AssetName());
}

// The member bodies are in this file only, so other files link against these two instantiations; a
// new Kind needs its own line here.
template class TablewidePickerDataSource<CardBackPickerKind>;
template class TablewidePickerDataSource<TableBackPickerKind>;

}  // namespace Tarnwick::Spades

namespace Tarnwick::Spades::GameCosmetics::DataSources {

namespace {

using AvatarType = IAvatarManager::AvatarType;

// Localization keys, not finished texts. The views point at string literals, so they stay valid
// after TextsOf returns.
struct SeatTexts {
    std::string_view title;
    std::string_view subtitle;
};

// The seat is cast from a number in the context, so a value such as 7 can reach this switch; it
// matches no case and throws, which the picker meets when it asks for its title.
SeatTexts TextsOf(AvatarType type) {
    switch (type) {
        case AvatarType::Player: return {"avatarSelector_myAvatar", "avatarSelector_changeYourAvatar"};
        case AvatarType::LeftOpponent: return {"avatarSelector_opponent1", "avatarSelector_changeLeftAvatar"};
        case AvatarType::Partner: return {"avatarSelector_myPartner", "avatarSelector_changePartnerAvatar"};
        case AvatarType::RightOpponent: return {"avatarSelector_opponent2", "avatarSelector_changeRightAvatar"};
    }
    throw std::out_of_range("AvatarsPickerDataSource: avatar type " + std::to_string(static_cast<std::int32_t>(type)) +
                            " is not one of the four seats");
}

}  // namespace

AvatarsPickerDataSource::AvatarsPickerDataSource(AvatarType type)
    : _type(type), _avatarManager(GameSystems::Get<IAvatarManager>()) {}

GameCosmeticItem AvatarsPickerDataSource::CurrentItem() {
    return GameCosmeticItem::WrapToUnlocked(_avatarManager->GetAvatar(_type));
}
std::vector<GameCosmeticItem> AvatarsPickerDataSource::AllItems() {
    auto manager = _avatarManager;
    return GameCosmeticsDataSourceUtils::CombineIntoCosmeticItems(
        manager->GetAllAvatars(), [manager](const std::string& name) { return manager->IsUnlocked(name); });
}
bool AvatarsPickerDataSource::IsUnlockRandomItemEnabled() {
    return _avatarManager->IsUnlockButtonEnabled() && _avatarManager->GetNumLocked() > 0;
}
std::string AvatarsPickerDataSource::PopupTitle() { return Text(TextsOf(_type).title); }
std::string AvatarsPickerDataSource::PopupSubtitle() { return Text(TextsOf(_type).subtitle); }
std::string AvatarsPickerDataSource::UnlockPopupTitle() { return Text(UnlockedTitleKey); }
std::string AvatarsPickerDataSource::UnlockPopupSubtitle() { return Text(UnlockedSubtitleKey); }
GameCosmeticItem AvatarsPickerDataSource::UnlockRandomItem() {
    return GameCosmeticItem::WrapToUnlocked(_avatarManager->RandomlyUnlockNewAvatar());
}
void AvatarsPickerDataSource::SetCurrentItem(const GameCosmeticItem& item) {
    if (Nameless(item, "AvatarsPickerDataSource")) return;
    _avatarManager->SetAvatar(_type, item.AssetName());
    // Another seat's avatar is stored as well but posts nothing here; the picker's own
    // ChoiceUpdatedNotification still goes out for it.
    if (_type == AvatarType::Player) PostProfileChange(this, ProfileChangeType, item.AssetName());
}

std::shared_ptr<IGameCosmeticsPickerDataSource> GameCosmeticsDataSourceFactory::CreateDataSource(
    const ContextPtr& context) {
    // A null context and one without the key take the same path, so the picker opens with error
    // texts instead of failing.
    const Value* kind = context ? context->Find(CosmeticsTypeKey) : nullptr;
    if (!kind) {
        const std::string message = "cosmeticsType not found in context: " +
                                    (context ? JsonExtensions::ToJsonPretty(*context) : std::string("null"));
        if (auto debug = GameSystems::TryGet<IDebug>())
            debug->LogError(message, LogCategory);
        else
            Runtime::PlatformLog::Error(std::string(LogCategory) + ": " + message);
        return std::make_shared<DummyCosmeticsDataSource>();
    }
    // Callers hand the kind as the enumeration or as its number.
    std::int32_t number = 0;
    // Both forms end as one number, so the switch below is the single place that maps a kind: 2
    // and GameCosmeticsType::CardBack give the same source.
    if (kind->Is<GameCosmeticsType>()) {
        GameCosmeticsType type{};
        context->TryGetAs(CosmeticsTypeKey, type);
        number = static_cast<std::int32_t>(type);
    } else {
        context->TryGetAs(CosmeticsTypeKey, number);
    }
    std::int32_t seat = 0;
    context->TryGetAs(PlayerSeatKey, seat);
    // The enumeration has a fixed underlying type, so casting any number is well defined; 3
    // matches no case and falls to the throw.
    switch (static_cast<GameCosmeticsType>(number)) {
        case GameCosmeticsType::Avatar: return std::make_shared<AvatarsPickerDataSource>(static_cast<AvatarType>(seat));
        case GameCosmeticsType::Table: return std::make_shared<TableBacksPickerDataSource>();
        case GameCosmeticsType::CardBack: return std::make_shared<CardBacksPickerDataSource>();
    }
    throw std::out_of_range("GameCosmeticsDataSourceFactory: cosmeticsType " + std::to_string(number) +
                            " is not a cosmetics kind");
}

}  // namespace Tarnwick::Spades::GameCosmetics::DataSources
