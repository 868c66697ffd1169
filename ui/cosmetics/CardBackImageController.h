/*
 * Declares the view that keeps an image on the current card back, subscribing to the manager in
 * Awake and unsubscribing in OnDestroy.
 */
#pragma once

#include <memory>

#include "meta/cosmetics/ICardAestheticsManager.h"
#include "runtime/core/Subscription.h"
#include "ui/cosmetics/CosmeticImageView.h"

namespace Tarnwick::Spades::UIHelpers {

// The current card back.
class CardBackImageController final : public CosmeticImageView {
public:
    void OnCardChanged(const ICardAestheticsManager::DisplayDataPtr& cardDisplayData);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Stays null when Awake finds no manager; OnDestroy then skips the unsubscribe.
    std::shared_ptr<ICardAestheticsManager> _cardAestheticsManager;
    Runtime::Subscription _subscription;
};

}  // namespace Tarnwick::Spades::UIHelpers
