/*
 * Loads the game services, then fills a tree of reusable rows: catalogs, the items of each
 * catalog, and the products, cost and buy button of each item. Start installs the services and
 * registers for purchase notifications, and both Start and each notification run
 * UpdateVisualState, which fetches the items and hands them down through the Populate methods.
 * Rows are matched to data by position, so a redraw overwrites what a row showed before. The
 * methods share gameData, store and context, and the Populate methods rely on UpdateVisualState
 * having checked the first two.
 */
#include "devtools/samples/StoreSampleScene.h"

#include <exception>

#include "devtools/samples/CoreGameSystems.h"
#include "devtools/samples/display/GenericDisplayable.h"
#include "foundation/assets/UIExtensions.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "meta/store/ITarnwickStore.h"
#include "rules/data/IGameData.h"
#include "rules/data/StoreItemData.h"
#include "rules/display/EngineDisplayData.h"
#include "rules/values/IInventory.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"

namespace Tarnwick::Sample {

namespace {

// The row's child `index`, or a new row made under it.
Spades::GenericDisplayable* RowAt(Runtime::GameObject& parent, std::size_t index, const StoreSampleScene::RowMaker& make) {
    // A child at this position without a GenericDisplayable is not reused: control falls through
    // to the maker. With no maker set the result is null, which callers must handle by skipping
    // the entry.
    if (index < parent.ChildCount())
        if (auto* row = parent.GetChild(index)->GetComponent<Spades::GenericDisplayable>()) return row;
    return make ? &make(parent) : nullptr;
}

}  // namespace

Runtime::Task<> StoreSampleScene::Start() {
    try {
        auto load = CoreGameSystems::LoadAndInstall(nullptr);
        co_await load;
        gameData = GameSystems::Get<IGameData>();
        store = GameSystems::Get<ITarnwickStore>();
    } catch (const std::exception& e) {
        // After a failed load no observer is registered and _loaded stays false, so the scene
        // remains without rows.
        Runtime::PlatformLog::Error(std::string("The store sample could not load its services: ") + e.what());
        co_return;
    }
    // The observer is identified by the _observer token, and OnDestroy removes it by that same
    // token, so the token must live as long as the component. The callback checks its reference
    // before it redraws.
    NotificationManager::AddObserver("StorePurchase", std::weak_ptr<int>(_observer),
                                     [self = Runtime::Ref<StoreSampleScene>(this)](const NotificationPtr&) {
                                         if (self) self->UpdateVisualState().Forget();
                                     });
    // Set before the first redraw is started, and that redraw is not awaited: IsLoaded means the
    // services are ready, while Redraws tells when rows have been filled.
    _loaded = true;
    UpdateVisualState().Forget();
}

void StoreSampleScene::OnDestroy() { NotificationManager::RemoveObserver(_observer); }

Runtime::Task<> StoreSampleScene::UpdateVisualState() {
    if (!gameData || !store) co_return;
    const auto catalogs = gameData->GetAllOfType<StoreCatalogData>();
    if (catalogs.empty()) {
        UIExtensions::GetEngineDisplayData<GenericDisplayData>(*gameData, NoCatalogs);
        // The message takes the place of a catalog name in row 0, and the empty item list removes
        // item rows left there. The loop below then has nothing to do, but the inventory is still
        // drawn.
        PopulateCatalog(0, NoCatalogs, {});
    }
    for (std::size_t i = 0; i < catalogs.size(); ++i) {
        const std::string name = catalogs[i]->name;
        std::vector<StoreInventory> items;
        // Tells a catalog that is really empty from one whose fetch threw. An empty one clears its
        // item rows; a failed one is logged, its row is left alone and the next catalog is tried.
        bool fetched = false;
        try {
            auto fetch = store->GetInventoryForCatalog(name, context);
            items = co_await fetch;
            fetched = true;
        } catch (const std::exception& e) {
            if (auto debug = GameSystems::TryGet<IDebug>()) debug->LogException(e);
        }
        if (fetched) PopulateCatalog(i, name, items);
    }
    if (auto inventory = GameSystems::TryGet<IInventory>(); inventory && inventoryLayoutGroup)
        PopulateInventoryItems(*inventoryLayoutGroup, inventory->GetAll());
    // Counts redraws that got past the service check, including those in which a fetch failed or
    // no inventory was found.
    ++_redraws;
}

void StoreSampleScene::PopulateCatalog(std::size_t index, const std::string& catalogName,
                                       const std::vector<StoreInventory>& items) {
    if (!catalogLayoutGroup) return;
    auto* row = RowAt(*catalogLayoutGroup, index, catalogTemplate);
    if (!row) return;
    auto display = UIExtensions::GetEngineDisplayData<GenericDisplayData>(*gameData, catalogName);
    // Without display data the raw catalog name is shown, and the null sprite hides an icon left
    // from an earlier redraw.
    if (display)
        row->Set(display->displayName, display->description, display->icon);
    else
        row->Set(catalogName, "", nullptr);
    if (auto* itemList = row->GetGameObject().FindChild("StoreItemLayoutGroup")) PopulateStoreItems(*itemList, items);
}

void StoreSampleScene::PopulateStoreItems(Runtime::GameObject& layoutGroupTransform,
                                          const std::vector<StoreInventory>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const StoreInventory& item = items[i];
        auto* row = RowAt(layoutGroupTransform, i, itemTemplate);
        if (!row) continue;
        auto display = UIExtensions::GetEngineDisplayData<GenericDisplayData>(*gameData, item.name);
        if (display)
            row->Set(display->displayName, display->description, display->icon);
        else
            row->Set(item.name, "", nullptr);
        Runtime::GameObject& object = row->GetGameObject();
        // The cost row carries the amount in its name line and the currency's display name, or
        // else the raw cost type, in its description line.
        if (auto* costObject = object.FindChild("costDisplayable"))
            if (auto* cost = costObject->GetComponent<Spades::GenericDisplayable>()) {
                auto costDisplay = UIExtensions::GetEngineDisplayData<GenericDisplayData>(*gameData, item.costType);
                if (costDisplay)
                    cost->Set(item.visualCostAmount, costDisplay->displayName, costDisplay->icon);
                else
                    cost->Set(item.visualCostAmount, item.costType, nullptr);
            }
        if (auto* products = object.FindChild("ProductsLayoutGroup")) PopulateInventoryItems(*products, item.products);
        if (auto* buyObject = object.FindChild("ButtonBuy")) {
            auto* button = buyObject->GetComponent<Runtime::Button>();
            auto* image = buyObject->GetComponent<Runtime::Image>();
            if (button) {
                // Rows are reused, so the old handler must go first. Otherwise a second redraw
                // would leave two subscriptions, and one click would ask for two purchases.
                button->OnClick().Clear();
                const bool affordable = store->CanAfford(item.name, context);
                if (image) image->SetColor(affordable ? canBuycolor : cannotAffordColor);
                // An item that cannot be afforded keeps a button without a handler. The handler
                // copies the item name because `item` refers to a list that does not outlive the
                // redraw, while the click comes later.
                if (affordable)
                    button->OnClick().Subscribe(button->DestroyCancellationToken(),
                                                [self = Runtime::Ref<StoreSampleScene>(this), name = item.name] {
                                                    if (self && self->store)
                                                        self->store->TryMakePurchase(name, self->context).Forget();
                                                });
            }
        }
    }
    // Surplus rows go from the end, so the remaining indexes stay valid. With 5 children and 3
    // items, i is 5 and then 4, which removes children 4 and 3. As i stays above items.size(), i -
    // 1 cannot wrap below zero.
    for (std::size_t i = layoutGroupTransform.ChildCount(); i > items.size(); --i)
        Runtime::Destroy(*layoutGroupTransform.GetChild(i - 1));
}

void StoreSampleScene::PopulateInventoryItems(Runtime::GameObject& layoutGroupTransform,
                                              const std::vector<InventoryItem>& items) {
    std::size_t shown = 0;
    for (const InventoryItem& entry : items) {
        if (entry.amount <= 0) continue;
        auto* line = RowAt(layoutGroupTransform, shown, lineTemplate);
        if (!line) continue;
        auto display = entry.type.empty() ? nullptr : UIExtensions::GetEngineDisplayData<GenericDisplayData>(*gameData, entry.type);
        line->Set(std::to_string(entry.amount), "", display ? display->icon : nullptr);
        line->GetGameObject().SetActive(true);
        ++shown;
    }
    // The first line stays, hidden, for the next redraw; the others go.
    for (std::size_t i = layoutGroupTransform.ChildCount(); i > shown; --i) {
        // With 4 children and none shown, children 3, 2 and 1 are destroyed and child 0 is hidden.
        // With 2 shown, only 3 and 2 go and this branch is not reached.
        if (i - 1 == 0)
            layoutGroupTransform.GetChild(0)->SetActive(false);
        else
            Runtime::Destroy(*layoutGroupTransform.GetChild(i - 1));
    }
}

}  // namespace Tarnwick::Sample
