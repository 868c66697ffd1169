#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/Context.h"
#include "meta/store/StoreInventory.h"
#include "rules/values/InventoryItem.h"
#include "runtime/core/Task.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class GameObject;
}

namespace Tarnwick {
class IGameData;
class ITarnwickStore;
}  // namespace Tarnwick

namespace Tarnwick::Spades {
class GenericDisplayable;
}

namespace Tarnwick::Sample {

// A developer scene for trying out the data-driven store on its own: its own composition root, every
// catalog of the game data with its items (name, description, icon, cost, products and a buy button)
// and the player's inventory, redrawn after every purchase.
//
// The rows are made by the scene's row makers: a catalog row (a GenericDisplayable with a child
// "StoreItemLayoutGroup"), an item row (with "costDisplayable", "ProductsLayoutGroup" and "ButtonBuy")
// and a product or inventory line. A list's existing rows are filled again; new ones are made.
class StoreSampleScene : public Runtime::Component {
public:
    static constexpr const char* NoCatalogs = "No Store Catalogs have been defined!";

    using RowMaker = std::function<Spades::GenericDisplayable&(Runtime::GameObject& parent)>;

    Runtime::Ref<Runtime::GameObject> catalogLayoutGroup;
    Runtime::Ref<Runtime::GameObject> inventoryLayoutGroup;
    Runtime::Color canBuycolor{0, 1, 0, 1};
    Runtime::Color cannotAffordColor{1, 0, 0, 1};
    RowMaker catalogTemplate;
    RowMaker itemTemplate;
    RowMaker lineTemplate;
    std::shared_ptr<IGameData> gameData;
    std::shared_ptr<ITarnwickStore> store;
    ContextPtr context = MakeContext();

    Runtime::Task<> UpdateVisualState();
    bool IsLoaded() const { return _loaded; }
    // Redraws that have ended.
    int Redraws() const { return _redraws; }

protected:
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    void PopulateCatalog(std::size_t index, const std::string& catalogName, const std::vector<StoreInventory>& items);
    void PopulateStoreItems(Runtime::GameObject& layoutGroupTransform, const std::vector<StoreInventory>& items);
    void PopulateInventoryItems(Runtime::GameObject& layoutGroupTransform, const std::vector<InventoryItem>& items);

    std::shared_ptr<int> _observer = std::make_shared<int>(0);
    bool _loaded = false;
    int _redraws = 0;
};

}  // namespace Tarnwick::Sample
