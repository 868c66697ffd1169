#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "meta/cosmetics/picker/CosmeticItemSelectorButton.h"
#include "meta/cosmetics/picker/GameCosmeticItem.h"
#include "meta/cosmetics/picker/IGameCosmeticsPickerDataSource.h"
#include "runtime/core/Task.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "ui/popups/PopupBase.h"

class IDebug;

namespace Runtime {
class Button;
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick::GameAsset {
class IAssetInstantiator;
class IGameAssetData;
}  // namespace Tarnwick::GameAsset

namespace Tarnwick::Spades {
class ButtonAttentionVfx;
class PopupManager;
}  // namespace Tarnwick::Spades

namespace Tarnwick::Spades::GameCosmetics {

// The cosmetics picker: the avatar of a seat, the card back or the table back, chosen from a grid of
// cells over the preview of the selected item. Locked items can be won at random for a rewarded video.
// Nothing is stored until the choice is committed: by the save button, or when a video fails.
class GameCosmeticsPickerPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.GameCosmeticsPickerPopup";
    static constexpr std::string_view UnlockPopupId = "Popup.CosmeticItemUnlockPopup";
    static constexpr std::string_view CellWidgetId = "Widget.CosmeticItemSelectorButton";
    static constexpr std::string_view ChoiceUpdatedNotification = "CosmeticChoiceUpdated";
    static constexpr std::string_view LogCategory = "GameCosmeticsPickerPopup";
    static constexpr std::string_view VideoFailedWarning = "Random cosmetic item RV completion failed";

    // Template values.
    Runtime::Ref<Runtime::Button> randomItemButton;
    Runtime::Ref<Runtime::GameObject> itemListContainer;
    Runtime::Ref<Runtime::Image> currentActiveItemImage;
    Runtime::Ref<Runtime::Text> headerText;
    Runtime::Ref<Runtime::Text> bodyText;
    Runtime::Ref<ButtonAttentionVfx> randomButtonAttentionVfx;
    Runtime::Ref<Runtime::Button> saveButton;
    Runtime::Ref<Runtime::Button> closeButton;

    // The selected item, shown in the preview; a write puts its picture there.
    const GameCosmeticItem& SelectedItem() const { return _selectedItem; }
    void SetSelectedItem(const GameCosmeticItem& item);
    ButtonAttentionVfx* RandomButtonAttentionVfx() const;
    const std::shared_ptr<IGameCosmeticsPickerDataSource>& DataSource() const { return _dataSource; }

    // Commits the selection, then closes.
    void ClosePopup();
    // Closes and drops the selection.
    void ClosePopupWithoutSave();
    // Starts the random unlock without waiting for it; a tap while one runs is ignored.
    void TryUnlockRandomItem();
    void UnselectAllItems();

    // The cell of an item's name, null when it has none.
    CosmeticItemSelectorButton* CellOf(const std::string& assetName) const;
    bool IsUnlockUnderWay() const { return _unlockUnderWay; }

protected:
    void Awake() override;
    void ShowImpl() override;

private:
    void ReloadView();
    void RefreshRandomButton();
    void SaveChanges();
    Runtime::Task<> RunRandomUnlock();
    Runtime::Task<> Unlock();
    void Warn(std::string_view text) const;

    std::shared_ptr<IDebug> _debug;
    Runtime::Ref<PopupManager> _popupManager;
    std::shared_ptr<GameAsset::IAssetInstantiator> _assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetDataHolder;
    std::map<std::string, Runtime::Ref<CosmeticItemSelectorButton>> _itemButtonMap;
    GameCosmeticItem _selectedItem;
    std::shared_ptr<IGameCosmeticsPickerDataSource> _dataSource;
    bool _unlockUnderWay = false;
};

}  // namespace Tarnwick::Spades::GameCosmetics
