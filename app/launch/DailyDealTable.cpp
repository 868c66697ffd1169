#include "app/launch/DailyDealTable.h"

#include <memory>

#include "dailydeal/table/DailyDealPopup.h"
#include "dailydeal/table/DailyDealScoreboardManager.h"
#include "dailydeal/table/DailyDealTableTemplates.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "table/GameController.h"
#include "table/layout/TableController.h"
#include "table/scene/GameTableScene.h"
#include "ui/screen/ScreenFit.h"

namespace Tarnwick::SceneManagement::Loading {

namespace {

using Runtime::GameObject;

constexpr float LogoSize = 420;

// A full-window canvas of its own sorting layer.
GameObject& Layer(GameObject& parent, const char* name, const char* sortingLayer) {
    auto& object = GameObject::Create(name, &parent);
    object.GetTransform().StretchToParent();
    auto& canvas = object.AddComponent<Runtime::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName(sortingLayer);
    return object;
}

// The logo a special game shows on the table: in the middle of the felt, under the trick, hidden until
// it is given a picture.
void AddTableLogo(GameObject& root) {
    auto* table = root.GetComponentInChildren<Spades::TableController>(true);
    if (!table || table->_tableLogoImage) return;
    auto& logo = GameObject::Create("TableLogo", &table->GetGameObject());
    logo.GetTransform().SetSizeDelta({LogoSize, LogoSize});
    logo.GetTransform().SetAnchoredPosition({0, 60});
    auto& image = logo.AddComponent<Runtime::Image>();
    image.SetRaycastTarget(false);
    image.SetPreserveAspect(true);
    logo.SetActive(false);
    table->_tableLogoImage = Runtime::Ref<Runtime::Image>(&image);
}

}  // namespace

DailyDealTable DailyDealTable::Build(const Spades::GameTableScene& table) {
    Runtime::SceneManager::AwakeDeferral deferral;
    DailyDealTable built;
    AddTableLogo(*table.root);

    // The scoreboards stand with the team panels' layer, in the portrait column of the table.
    auto& boards = Layer(*table.hudLayer, "DailyDealScoreboards", "ScoreWidgets");
    auto& column = GameObject::Create("Column", &boards);
    column.GetTransform().SetAnchors({0.5f, 0}, {0.5f, 1});
    column.GetTransform().SetSizeDelta({Spades::ScreenFit::ReferenceResolution.x, 0});
    built.scoreboards = &Spades::DailyDealTableTemplates::BuildScoreboardManager(column);

    // The bid screen over the seats and their bid bubbles, as the bidding screen's place in the order.
    auto& bidLayer = Layer(*table.root, "DailyDealBidScreen", "BiddingView");
    auto& screen = GameObject::Create("DailyDealPopup", &bidLayer);
    built.bidScreen = &Spades::DailyDealTableTemplates::BuildDailyDealPopup(screen);
    if (table.controller)
        table.controller->_dailyDealPopupController = std::make_shared<Spades::DailyDealPopup::Link>(*built.bidScreen);
    return built;
}

}  // namespace Tarnwick::SceneManagement::Loading
