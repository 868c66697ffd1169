#pragma once

#include <memory>

#include "meta/cosmetics/ITableAestheticsManager.h"
#include "runtime/core/Subscription.h"
#include "ui/cosmetics/CosmeticImageView.h"

namespace Tarnwick::Spades::UIHelpers {

// The current table back. A temporary picture (a daily deal's own table) stays until the chosen table
// changes or the view is made anew; the stored choice is not touched.
class TableImageController final : public CosmeticImageView {
public:
    void UpdateSprite();
    void OnTableChanged(const ITableAestheticsManager::DisplayDataPtr& displayData);
    void ChangeBackgroundTemporarily(std::shared_ptr<const Runtime::Sprite> newSprite);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<ITableAestheticsManager> _tableAestheticsManager;
    Runtime::Subscription _subscription;
};

}  // namespace Tarnwick::Spades::UIHelpers
