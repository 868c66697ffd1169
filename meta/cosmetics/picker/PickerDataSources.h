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

// The card backs as the picker sees them. Takes the card-back manager from the service locator.
class CardBacksPickerDataSource final : public IGameCosmeticsPickerDataSource {
public:
    static constexpr std::string_view TitleKey = "CardBackSelector_title";
    static constexpr std::string_view SubtitleKey = "CardBackSelector_subtitle";
    static constexpr std::string_view UnlockedTitleKey = "CardBackSelector_unlocked_title";
    static constexpr std::string_view UnlockedSubtitleKey = "CardBackSelector_unlocked_subtitle";
    static constexpr std::string_view ProfileChangeType = "card back";

    CardBacksPickerDataSource();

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
    std::shared_ptr<ICardAestheticsManager> _cardAestheticsManager;
};

// The table backs as the picker sees them. Takes the table-back manager from the service locator.
class TableBacksPickerDataSource final : public IGameCosmeticsPickerDataSource {
public:
    static constexpr std::string_view TitleKey = "TableTopSelector_title";
    static constexpr std::string_view SubtitleKey = "TableTopSelector_subtitle";
    static constexpr std::string_view UnlockedTitleKey = "TableTopSelector_unlocked_title";
    static constexpr std::string_view UnlockedSubtitleKey = "TableTopSelector_unlocked_subtitle";
    static constexpr std::string_view ProfileChangeType = "table";

    TableBacksPickerDataSource();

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
    std::shared_ptr<ITableAestheticsManager> _tableAestheticsManager;
};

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
