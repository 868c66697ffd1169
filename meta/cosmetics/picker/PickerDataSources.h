#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Context.h"
#include "meta/cosmetics/IAvatarManager.h"
#include "meta/cosmetics/ICardAestheticsManager.h"
#include "meta/cosmetics/ITableAestheticsManager.h"
#include "meta/cosmetics/picker/IGameCosmeticsPickerDataSource.h"

namespace Tarnwick::Spades {

// What every source posts when the player commits a choice.
inline constexpr std::string_view PlayerProfileChangeNotification = "PlayerProfileChange";

// The two cosmetics with one choice for the whole table differ to the picker only in their manager's
// calls and their texts; each kind below names them.
struct CardBackPickerKind {
    using Manager = ICardAestheticsManager;
    static constexpr std::string_view Name = "CardBacksPickerDataSource";
    static constexpr std::string_view TitleKey = "CardBackSelector_title";
    static constexpr std::string_view SubtitleKey = "CardBackSelector_subtitle";
    static constexpr std::string_view UnlockedTitleKey = "CardBackSelector_unlocked_title";
    static constexpr std::string_view UnlockedSubtitleKey = "CardBackSelector_unlocked_subtitle";
    static constexpr std::string_view ProfileChangeType = "card back";
    static Manager::DisplayDataPtr Current(Manager& manager) { return manager.GetCard(); }
    static std::vector<Manager::DisplayDataPtr> All(Manager& manager) { return manager.GetAllCards(); }
    static Manager::DisplayDataPtr UnlockRandom(Manager& manager) { return manager.RandomlyUnlockNewCard(); }
    static void Choose(Manager& manager, const std::string& name) { manager.SetCard(name); }
};

struct TableBackPickerKind {
    using Manager = ITableAestheticsManager;
    static constexpr std::string_view Name = "TableBacksPickerDataSource";
    static constexpr std::string_view TitleKey = "TableTopSelector_title";
    static constexpr std::string_view SubtitleKey = "TableTopSelector_subtitle";
    static constexpr std::string_view UnlockedTitleKey = "TableTopSelector_unlocked_title";
    static constexpr std::string_view UnlockedSubtitleKey = "TableTopSelector_unlocked_subtitle";
    static constexpr std::string_view ProfileChangeType = "table";
    static Manager::DisplayDataPtr Current(Manager& manager) { return manager.GetTable(); }
    static std::vector<Manager::DisplayDataPtr> All(Manager& manager) { return manager.GetAllTables(); }
    static Manager::DisplayDataPtr UnlockRandom(Manager& manager) { return manager.RandomlyUnlockNewTable(); }
    static void Choose(Manager& manager, const std::string& name) { manager.SetTable(name); }
};

// One kind of table-wide cosmetic as the picker sees it. Takes its manager from the service locator.
template <class Kind>
class TablewidePickerDataSource : public IGameCosmeticsPickerDataSource {
public:
    TablewidePickerDataSource();

    GameCosmeticItem CurrentItem() override;
    std::vector<GameCosmeticItem> AllItems() override;
    bool IsUnlockRandomItemEnabled() override;
    std::string PopupTitle() override;
    std::string PopupSubtitle() override;
    std::string UnlockPopupTitle() override;
    std::string UnlockPopupSubtitle() override;
    GameCosmeticItem UnlockRandomItem() override;
    void SetCurrentItem(const GameCosmeticItem& item) override;

private:
    std::shared_ptr<typename Kind::Manager> _manager;
};

class CardBacksPickerDataSource final : public TablewidePickerDataSource<CardBackPickerKind> {};
class TableBacksPickerDataSource final : public TablewidePickerDataSource<TableBackPickerKind> {};

}  // namespace Tarnwick::Spades

namespace Tarnwick::Spades::GameCosmetics::DataSources {

// The avatar of one seat. The list, the locks and the unlock are the player seat's for every seat; the
// choice is the seat's own, and only the player's own choice is reported as a profile change.
class AvatarsPickerDataSource final : public IGameCosmeticsPickerDataSource {
public:
    static constexpr std::string_view UnlockedTitleKey = "avatarSelector_avatarUnlocked";
    static constexpr std::string_view UnlockedSubtitleKey = "avatarSelector_newAvatar";
    static constexpr std::string_view ProfileChangeType = "avatar";

    // Takes the avatar manager from the service locator. A seat outside the four is refused by the two
    // per-seat texts (std::out_of_range).
    explicit AvatarsPickerDataSource(IAvatarManager::AvatarType type);

    IAvatarManager::AvatarType Type() const { return _type; }

    GameCosmeticItem CurrentItem() override;
    std::vector<GameCosmeticItem> AllItems() override;
    bool IsUnlockRandomItemEnabled() override;
    std::string PopupTitle() override;
    std::string PopupSubtitle() override;
    std::string UnlockPopupTitle() override;
    std::string UnlockPopupSubtitle() override;
    GameCosmeticItem UnlockRandomItem() override;
    void SetCurrentItem(const GameCosmeticItem& item) override;

private:
    const IAvatarManager::AvatarType _type;
    std::shared_ptr<IAvatarManager> _avatarManager;
};

// What a picker opened without a kind shows: nothing to choose, every text "Error".
class DummyCosmeticsDataSource final : public IGameCosmeticsPickerDataSource {
public:
    GameCosmeticItem CurrentItem() override { return {}; }
    std::vector<GameCosmeticItem> AllItems() override { return {}; }
    bool IsUnlockRandomItemEnabled() override { return false; }
    std::string PopupTitle() override { return "Error"; }
    std::string PopupSubtitle() override { return "Error"; }
    std::string UnlockPopupTitle() override { return "Error"; }
    std::string UnlockPopupSubtitle() override { return "Error"; }
    GameCosmeticItem UnlockRandomItem() override { return {}; }
    void SetCurrentItem(const GameCosmeticItem&) override {}
};

class GameCosmeticsDataSourceFactory {
public:
    static constexpr std::string_view LogCategory = "GameCosmeticsDataSourceFactory";
    static constexpr std::string_view CosmeticsTypeKey = "cosmeticsType";
    static constexpr std::string_view PlayerSeatKey = "playerSeat";

    // The source for the context's "cosmeticsType" (a GameCosmeticsType, or its number) and, for
    // avatars, "playerSeat" (0 when absent). Without a kind the error is logged and the dummy source
    // returned; a kind outside the three throws std::out_of_range.
    static std::shared_ptr<IGameCosmeticsPickerDataSource> CreateDataSource(const ContextPtr& context);
};

}  // namespace Tarnwick::Spades::GameCosmetics::DataSources
