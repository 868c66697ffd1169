/*
 * Builds a screen with a scrolling list and fills it with one row per generic display asset.
 * BuildScene lays out the frame, the list and a template row, then adds the component and wires
 * both references into it. Start later loads the provider into a local game data and creates the
 * rows under the list.
 */
#include "devtools/samples/display/GenericDisplayDataSampleScene.h"

#include <exception>
#include <memory>
#include <utility>

#include "foundation/core/DebugEngine.h"
#include "rules/data/GameData.h"
#include "devtools/samples/SampleScreen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades {

namespace {
constexpr const char* LogCategory = "GenericDisplayDataSample";
}

Runtime::Task<> GenericDisplayDataSampleScene::Start() {
    // A logger and a game data of the scene's own: the process-wide locator is not used.
    auto debug = std::make_shared<DebugEngine>();
    // Local to this coroutine, so it is gone once Start ends; the rows must take what they show
    // from it in the loop below.
    GameData gameData(debug);
    auto load = GenericDisplayDataProvider::LoadFromResource(resourcePath);
    std::shared_ptr<GenericDisplayDataProvider> provider = co_await load;
    auto filing = gameData.Load({provider});
    const GameDataLoadResult result = co_await filing;
    // The failure return comes before the template is hidden, so the template row stays as it was.
    // _finished is still set, so that whoever polls Finished does not wait forever.
    if (!result.Succeeded()) {
        debug->LogError("The display data at [" + resourcePath + "] could not be loaded: no rows shown", LogCategory);
        _finished = true;
        co_return;
    }

    if (GenericDisplayable* row = displayableTemplate.Get()) row->GetGameObject().SetActive(false);
    Runtime::GameObject* parent = layoutGroup.Get();
    if (parent == nullptr) {
        _finished = true;
        co_return;
    }
    // The template is not cloned; it only decides whether the new rows get an icon. Without a
    // template they are built with texts only.
    const bool withIcon = displayableTemplate && displayableTemplate->icon;
    for (const auto& displayRow : gameData.GetAllOfType<EngineDisplayData>()) {
        auto data = displayRow->scriptableObject.As<GenericDisplayData>();
        if (!data) continue;  // the generic provider serves nothing else
        auto& object = Runtime::GameObject::Create(displayRow->name, parent);
        auto& row = GenericDisplayable::Build(object, withIcon);
        row.Set(*data);
        object.SetActive(true);
        _rows.emplace_back(&row);
    }
    _finished = true;
}

Runtime::GameObject& GenericDisplayDataSampleScene::BuildRowList(Runtime::GameObject& parent) {
    // Inside the rounded corners of the panel it lies on.
    return TemplateParts::ScrollColumn(parent, "Rows", {6, 10}, 12, {12, 12, 12, 12});
}

void GenericDisplayDataSampleScene::BuildScene(Runtime::Scene&) {
    // Stays in scope to the end of the function, and so covers the component's creation as well as
    // the two references assigned after it, which Start reads.
    Runtime::SceneManager::AwakeDeferral deferral;
    // The samples' frame: its "Back to the game" button runs the launch again.
    const Sample::SampleScreen screen = Sample::SampleScreen::Build("Generic display data");
    auto& root = *screen.root;
    auto& board = Runtime::GameObject::Create("Board", screen.content);
    board.GetTransform().StretchToParent();
    board.GetTransform().SetOffsetMin({30, 30});
    board.GetTransform().SetOffsetMax({-30, -30});
    TemplateParts::Rounded(board, UiPalette::PanelRadius, UiPalette::PanelLight).SetRaycastTarget(true);
    auto& rows = BuildRowList(board);
    // Created before any data row, which makes it the list's first child.
    auto& templateRow = Runtime::GameObject::Create("DisplayableTemplate", &rows);
    // Built with the default icon, so Start gives the data rows icons too.
    auto& displayable = GenericDisplayable::Build(templateRow);
    displayable.Set("Display name", "Description");

    auto& scene = root.AddComponent<GenericDisplayDataSampleScene>();
    scene.layoutGroup = Runtime::Ref<Runtime::GameObject>(&rows);
    scene.displayableTemplate = Runtime::Ref<GenericDisplayable>(&displayable);
}

}  // namespace Tarnwick::Spades
