/*
 * Runs the picker from opening to commit. Showing it builds a data source from the popup's context
 * and fills the texts, the preview and the grid from that source. A choice is then only held in
 * _selectedItem until ClosePopup writes it back through the source and posts the notification. A
 * random unlock runs as a coroutine beside this: video first, then the grant, the popup of the won
 * item and the refresh of its cell, with _unlockUnderWay set meanwhile.
 */
#include "meta/cosmetics/picker/GameCosmeticsPickerPopup.h"

#include <exception>
#include <string>

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "hud/effects/ButtonAttentionVfx.h"
#include "meta/cosmetics/picker/PickerDataSources.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "services/ads/IAdManager.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Spades::GameCosmetics {

void GameCosmeticsPickerPopup::Awake() {
    GameSystems::TryGet(_debug);
    _popupManager = Runtime::Ref<PopupManager>(PopupManager::Resolve());
    GameSystems::TryGet(_assetInstantiator);
    GameSystems::TryGet(_gameAssetDataHolder);
    if (auto* button = randomItemButton.Get()) button->OnClick().Subscribe(*this, [this] { TryUnlockRandomItem(); });
    if (auto* button = saveButton.Get()) button->OnClick().Subscribe(*this, [this] { ClosePopup(); });
    if (auto* button = closeButton.Get()) button->OnClick().Subscribe(*this, [this] { ClosePopupWithoutSave(); });
}

void GameCosmeticsPickerPopup::ShowImpl() {
    PopupBase::ShowImpl();
    // The source has to exist before ReloadView, which reads it without a null check. A cosmetics
    // kind outside the known three throws here, before ReloadView changes anything.
    _dataSource = DataSources::GameCosmeticsDataSourceFactory::CreateDataSource(CurrentContext());
    ReloadView();
}

void GameCosmeticsPickerPopup::ReloadView() {
    _itemButtonMap.clear();
    if (Runtime::GameObject* container = itemListContainer.Get()) container->DestroyChildren();
    if (auto* text = headerText.Get()) text->SetText(_dataSource->PopupTitle());
    if (auto* text = bodyText.Get()) text->SetText(_dataSource->PopupSubtitle());
    const GameCosmeticItem current = _dataSource->CurrentItem();
    // Set before the cells are made, so the preview shows the stored choice even when the loop
    // below stops for lack of a widget.
    SetSelectedItem(current);
    RefreshRandomButton();

    GameAsset::ObjectReferencePtr cell;
    if (_gameAssetDataHolder)
        cell = _gameAssetDataHolder->GetAssetReferenceByName(GameAsset::GameAssetType::WidgetAssets, CellWidgetId);
    for (const GameCosmeticItem& item : _dataSource->AllItems()) {
        // Tested inside the loop so that an empty list, such as the error picker's, ends without a
        // warning.
        if (!_assetInstantiator || !cell) {
            Warn("no cell widget to show the items with");
            break;
        }
        if (_itemButtonMap.count(item.AssetName()) > 0) continue;  // one cell per name
        Runtime::GameObject* made = _assetInstantiator->Instantiate(cell, itemListContainer.Get()).Get();
        auto* button = made ? made->GetComponent<CosmeticItemSelectorButton>() : nullptr;
        if (!button) {
            Warn(std::string(CellWidgetId) + " has no CosmeticItemSelectorButton");
            break;
        }
        _itemButtonMap[item.AssetName()] = Runtime::Ref<CosmeticItemSelectorButton>(button);
        button->SetupButton(item, *this);
        // Items without display data share the empty name, so the name test alone would match such
        // an item to a placeholder current choice.
        if (item.DisplayData && item.AssetName() == current.AssetName()) button->SelectItem();
    }
}

void GameCosmeticsPickerPopup::SetSelectedItem(const GameCosmeticItem& item) {
    _selectedItem = item;
    if (Runtime::Image* preview = currentActiveItemImage.Get()) {
        auto icon = item.DisplayData ? item.DisplayData->icon : nullptr;
        // Without an icon the image is switched off; otherwise the previous item's picture would
        // stay on view.
        preview->SetEnabled(icon != nullptr);
        if (icon) preview->SetSprite(std::move(icon));
    }
}

ButtonAttentionVfx* GameCosmeticsPickerPopup::RandomButtonAttentionVfx() const { return randomButtonAttentionVfx.Get(); }

void GameCosmeticsPickerPopup::RefreshRandomButton() {
    if (auto* button = randomItemButton.Get())
        button->GetGameObject().SetActive(_dataSource && _dataSource->IsUnlockRandomItemEnabled());
}

CosmeticItemSelectorButton* GameCosmeticsPickerPopup::CellOf(const std::string& assetName) const {
    auto found = _itemButtonMap.find(assetName);
    return found == _itemButtonMap.end() ? nullptr : found->second.Get();
}

void GameCosmeticsPickerPopup::UnselectAllItems() {
    for (auto& [name, cell] : _itemButtonMap)
        if (CosmeticItemSelectorButton* shown = cell.Get()) shown->UnselectItem();
}

void GameCosmeticsPickerPopup::ClosePopup() {
    // A second tap during the close would otherwise commit and post the choice twice.
    if (IsClosing()) return;
    SaveChanges();
    CloseAsVoid();
}

void GameCosmeticsPickerPopup::ClosePopupWithoutSave() {
    if (!IsClosing()) CloseAsVoid();
}

void GameCosmeticsPickerPopup::SaveChanges() {
    if (!_dataSource) return;
    // Stored before the post, so a listener that asks the source for the current item gets the new
    // one.
    _dataSource->SetCurrentItem(_selectedItem);
    NotificationManager::Post(this, std::string(ChoiceUpdatedNotification),
                              MakeContext({{"DataSource", _dataSource}, {"CosmeticItem", _selectedItem}}));
}

void GameCosmeticsPickerPopup::TryUnlockRandomItem() {
    // One unlock at a time: a second tap while the video or the unlock popup is up would grant a
    // second item for one video.
    if (_unlockUnderWay || IsClosing() || !_dataSource) return;
    RunRandomUnlock().Forget();
}

// Ends in one of two ways. A watched video leads to Unlock and leaves the picker open; a failed
// one, or no ad manager at all, leaves watched false, logs a warning, then commits the current
// selection and closes.
Runtime::Task<> GameCosmeticsPickerPopup::RunRandomUnlock() {
    _unlockUnderWay = true;
    bool watched = false;
    if (auto ads = GameSystems::TryGet<Ads::IAdManager>()) {
        // Whether it arrived in time is not asked: showing a video that did not arrive fails anyway.
        auto loading = ads->LoadRewardedVideoAndWait(ads->RvTimeout(), true);
        // Suppressed so that a cancelled load still goes on to the show, whose result alone
        // decides.
        co_await Runtime::SuppressCancellationThrow(loading);
        auto showing = ads->ShowRewardedVideo();
        watched = co_await showing;
    }
    if (watched) {
        auto unlocking = Unlock();
        co_await unlocking;
        _unlockUnderWay = false;
        co_return;
    }
    Warn(VideoFailedWarning);
    _unlockUnderWay = false;
    ClosePopup();
}

Runtime::Task<> GameCosmeticsPickerPopup::Unlock() {
    // The grant comes before the popup, so the item is won even if no popup can be shown.
    const GameCosmeticItem unlocked = _dataSource->UnlockRandomItem();
    // Winning the last locked item takes the locked count from 1 to 0, so the random button
    // disappears here.
    RefreshRandomButton();
    if (!unlocked.DisplayData) co_return;  // nothing was left to unlock; the manager logged it
    PopupManager* manager = _popupManager.Get();
    if (!manager) manager = PopupManager::Resolve();
    if (manager) {
        ContextPtr context = MakeContext({{"displayData", unlocked.DisplayData},
                                          {"title", _dataSource->UnlockPopupTitle()},
                                          {"subtitle", _dataSource->UnlockPopupSubtitle()}});
        auto shown = manager->ShowPopupAndWaitForClose(PopupType::PriorityPopup, std::string(UnlockPopupId),
                                                       std::move(context), 1.0f);
        co_await shown;
    } else {
        Warn("no popup manager to show " + std::string(UnlockPopupId));
    }
    // Only this cell is set up again; a full ReloadView would replace the uncommitted selection
    // with the stored choice.
    if (CosmeticItemSelectorButton* cell = CellOf(unlocked.AssetName()))
        cell->SetupButton(unlocked, *this);
    else
        Warn("no cell for the unlocked item " + unlocked.AssetName());
}

void GameCosmeticsPickerPopup::Warn(std::string_view text) const {
    if (_debug)
        _debug->LogWarning(text, LogCategory);
    else
        Runtime::PlatformLog::Warning(std::string(LogCategory) + ": " + std::string(text));
}

}  // namespace Tarnwick::Spades::GameCosmetics
